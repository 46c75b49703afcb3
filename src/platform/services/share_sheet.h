#pragma once
// The share sheet: hands a picture with a subject and a message to wherever the player shares
// things. A phone build puts its native sheet in place; the desktop form keeps the picture as a
// PNG file under the data folder and logs where it went. One sheet is current for the process;
// tearing a world down puts the default form back.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/texture.h"

namespace Velorin {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // Returns at once. `targetApp` empty: the player chooses where the picture goes.
  virtual void Share(const TexturePtr& image, const std::string& subject, const std::string& message,
                     const std::string& targetApp) = 0;

  static ShareSheet& Current();
  // Makes `sheet` current; none puts the default form back.
  static void Use(std::unique_ptr<ShareSheet> sheet);
};

// The form a process starts with: the desktop's (below); in the browser, the browser's share
// sheet with the picture as a PNG file, or a download of it where the browser has no share.
std::unique_ptr<ShareSheet> DefaultShareSheet();

// Saves the picture as brag/brag-<timestamp>.png under a data folder and logs the path at
// information level. A picture that cannot be saved is logged as an error and counts as not
// shared: nothing claims otherwise.
class DesktopShareSheet : public ShareSheet {
 public:
  // Empty: the folder that holds the preferences file, found at each share (a store in memory
  // has none, and then nothing is saved).
  explicit DesktopShareSheet(std::filesystem::path dataFolder = {}) : dataFolder_(std::move(dataFolder)) {}

  void Share(const TexturePtr& image, const std::string& subject, const std::string& message,
             const std::string& targetApp) override;

  // Every file saved so far, oldest first.
  const std::vector<std::filesystem::path>& saved() const { return saved_; }
  // The file name for a picture shared at `millisecondsSinceEpoch`, local time:
  // "brag-YYYYMMDD-HHMMSS-mmm.png".
  static std::string FileNameAt(long long millisecondsSinceEpoch);

 private:
  std::filesystem::path Folder() const;
  std::filesystem::path dataFolder_;
  std::vector<std::filesystem::path> saved_;
};

}  // namespace Velorin
