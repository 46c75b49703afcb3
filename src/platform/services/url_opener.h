#pragma once
// Opens outside pages with the system's URL opener. Only web addresses (http:// and https://)
// without control characters are handed on; anything else is refused and logged, so a link in a
// text can never start a program or reach a file of the player's.
//
// The frontend chooses the opener: a window hands addresses to the desktop, while the headless
// frontend and the tests keep the recording opener, which only notes and logs them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace Velorin {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Hands a checked address on; returns at once.
  virtual void OpenChecked(const std::string& url) = 0;

  // True for an http:// or https:// address (scheme in any case) with something after the
  // scheme and no control character.
  static bool IsOpenable(std::string_view url);
  // Checks the address and hands it to the current opener, or logs why it is refused.
  static void OpenURL(const std::string& url);
  // Makes `opener` the current one; none puts the recording opener back.
  static void Use(std::unique_ptr<UrlOpener> opener);
  static UrlOpener& Current();
};

// Notes every address and logs "Opening URL: " with it, for headless runs and tests.
class RecordingUrlOpener : public UrlOpener {
 public:
  void OpenChecked(const std::string& url) override;
  std::vector<std::string> opened;
};

// Starts the desktop's opener program with the address as its one argument (an argument vector,
// never a shell) and does not wait for it; a helper thread reaps the child when it ends.
class DesktopUrlOpener : public UrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  void OpenChecked(const std::string& url) override;
  // The started child, or -1 when it could not be started (logged).
  pid_t Spawn(const std::string& url);

 private:
  std::string program_;
};

}  // namespace Velorin
