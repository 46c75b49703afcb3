/*
 * Forwards each static preference call to one process-wide store, which Current creates in memory
 * whenever the slot is empty. OpenDefault works out the path, creates its folder and puts a
 * file-backed store in the slot; without a usable folder it empties the slot instead. A world
 * reset empties it too, so file-backed use needs another OpenDefault afterwards.
 */
#include "platform/storage/player_prefs.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/statics.h"

namespace Velorin {
namespace {

namespace fs = std::filesystem;

// The current store, dropped at every world tear-down; the next call makes a memory store.
std::unique_ptr<PreferencesStore>& Slot() {
  static std::unique_ptr<PreferencesStore>* slot = [] {
    static std::unique_ptr<PreferencesStore> store;
    Statics::OnReset([] { store.reset(); });
    return &store;
  }();
  return *slot;
}

// Relative values do not count, as the XDG base directory rules say.
std::string AbsoluteFromEnv(const char* name) {
  // An unset variable gives null and an empty one starts with the terminator, so both yield an
  // empty string, as a relative path does.
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return {};
  return value;
}

}  // namespace

PreferencesStore& PlayerPrefs::Current() {
  auto& store = Slot();
  if (!store) store = std::make_unique<PreferencesStore>(PreferencesStore::kMemory);
  return *store;
}

// Replacing the store destroys the previous one, so a reference taken from Current must not be
// kept across this call.
void PlayerPrefs::Use(std::unique_ptr<PreferencesStore> store) { Slot() = std::move(store); }

void PlayerPrefs::UseMemory() { Use(nullptr); }

std::string PlayerPrefs::DefaultPath() {
  fs::path folder;
  // An unusable XDG_DATA_HOME falls through to HOME: with HOME=/home/p the result is
  // /home/p/.local/share/velorin/preferences.db.
  if (std::string xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) {
    folder = xdg;
  } else if (std::string home = AbsoluteFromEnv("HOME"); !home.empty()) {
    folder = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return (folder / "velorin" / "preferences.db").string();
}

void PlayerPrefs::OpenDefault() {
  std::string path = DefaultPath();
  if (path.empty()) {
    Log::Error(
        "Preferences: neither XDG_DATA_HOME nor HOME names a folder; keeping preferences "
        "in memory for this session");
    UseMemory();
    return;
  }
  std::error_code ec;
  // SQLite creates a missing file but not its folders, so they must exist before the store opens.
  // Folders already there are no error.
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (ec) {
    Log::Error("Preferences: could not create the folder of " + path + " (" + ec.message() +
               "); keeping preferences in memory for this session");
    UseMemory();
    return;
  }
  // The store handles a failed open itself by falling back to memory, so nothing is checked here.
  Use(std::make_unique<PreferencesStore>(path));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Current().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return Current().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Current().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Current().DeleteKey(key); }

}  // namespace Velorin
