#pragma once
// Players' pictures kept on the device, so a leaderboard shown again asks the provider only for
// pictures it has not seen lately, and the player's own picture still shows while the network
// is away. Pictures live in memory for the run and as PNG files in a folder of their own beside
// the preferences; the folder holds at most `maxFiles` pictures, the least recently stored going
// first. A picture stored within `freshFor` is fresh: it is shown without asking again. An older
// one is still shown when asking fails.
//
// Keys are file names, so only letters, digits, '-' and '_' are kept on disk; any other key is
// kept in memory only.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include "platform/engine/texture.h"

namespace Velorin {

class PictureCache {
 public:
  static constexpr std::size_t kMaxFiles = 400;
  static constexpr std::chrono::hours kFreshFor{24};

  // `folder` empty: memory only.
  explicit PictureCache(std::filesystem::path folder, std::size_t maxFiles = kMaxFiles,
                        std::chrono::seconds freshFor = kFreshFor);

  // The folder beside the current preferences file ("pictures"), or empty for a store in memory.
  static std::filesystem::path DefaultFolder();

  struct Found {
    TexturePtr picture;  // none: not kept
    bool fresh = false;
  };
  Found Find(const std::string& key);
  void Store(const std::string& key, const TexturePtr& picture);
  void Forget(const std::string& key);

  std::size_t filesOnDisk() const;

 private:
  std::filesystem::path FileOf(const std::string& key) const;
  void Trim();

  std::filesystem::path folder_;
  std::size_t maxFiles_;
  std::chrono::seconds freshFor_;
  struct Entry {
    TexturePtr picture;
    std::chrono::system_clock::time_point stored;
  };
  std::map<std::string, Entry> memory_;
};

}  // namespace Velorin
