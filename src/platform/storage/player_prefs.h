#pragma once
// The game's preferences: static calls over one current store. Until a store is chosen, and again
// after every world tear-down, the current store is a fresh one in memory, so tests start clean
// and never touch the player's file. The game calls OpenDefault once at start.
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/preferences_store.h"

namespace Velorin {

class PlayerPrefs {
 public:
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  // Makes `store` the current one; a null store means a fresh memory store.
  static void Use(std::unique_ptr<PreferencesStore> store);
  // Opens the file in the user's data folder, creating the folders on the way.
  static void OpenDefault();
  static void UseMemory();
  static PreferencesStore& Current();

  // $XDG_DATA_HOME/velorin/preferences.db, else $HOME/.local/share/velorin/preferences.db;
  // empty when neither variable gives an absolute folder.
  static std::string DefaultPath();
};

}  // namespace Velorin
