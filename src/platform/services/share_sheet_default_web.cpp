// The browser's share sheet. The picture goes as a PNG file through the Web Share API where the
// browser can share files (phones' browsers); elsewhere, or when the share fails for another
// reason than the player's cancelling it, the page downloads the picture. The outcome is
// reported on the console ("Share: ..."), since the browser answers after the game has moved on.
#include <emscripten.h>

#include <chrono>

#include "platform/engine/log.h"
#include "platform/render/png_writer.h"
#include "platform/services/share_sheet.h"

namespace Velorin {
namespace {

// Takes the PNG at `path` out of the page's file system and hands it on.
// clang-format off
EM_JS(void, HandToBrowser, (const char* path, const char* name, const char* subject, const char* message), {
  const file = UTF8ToString(path);
  const fileName = UTF8ToString(name);
  const title = UTF8ToString(subject);
  const text = UTF8ToString(message);
  const bytes = FS.readFile(file);
  FS.unlink(file);
  const blob = new Blob([bytes], {type: "image/png"});
  const download = () => {
    const url = URL.createObjectURL(blob);
    const a = document.createElement("a");
    a.href = url;
    a.download = fileName;
    a.rel = "noopener";
    a.style.display = "none";
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    console.log("Share: downloaded the picture as " + fileName);
  };
  let shared = null;
  try {
    const files = [new File([blob], fileName, {type: "image/png"})];
    if (navigator.share && navigator.canShare && navigator.canShare({files})) {
      shared = navigator.share({files, title, text});
    }
  } catch (e) {
    shared = null;
  }
  if (!shared) {
    download();
    return;
  }
  shared.then(() => console.log("Share: the browser's share sheet took " + fileName), (e) => {
    if (e && e.name === "AbortError") {
      console.log("Share: the player closed the share sheet");
    } else {
      console.warn("Share: the share sheet failed (" + e + "); downloading instead");
      download();
    }
  });
});
// clang-format on

class BrowserShareSheet : public ShareSheet {
 public:
  void Share(const TexturePtr& image, const std::string& subject, const std::string& message,
             const std::string&) override {
    if (!image || image->width() <= 0 || image->height() <= 0) {
      Log::Error("Share: there is no picture to share");
      return;
    }
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const std::string name = DesktopShareSheet::FileNameAt(now);
    const std::string path = "/tmp/" + name;
    if (!SavePng(*image, path)) {
      Log::Error("Share: the picture could not be made ready for the browser");
      return;
    }
    Log::Info("Share: handing the picture of \"" + subject + "\" to the browser as " + name);
    HandToBrowser(path.c_str(), name.c_str(), subject.c_str(), message.c_str());
  }
};

}  // namespace

std::unique_ptr<ShareSheet> DefaultShareSheet() { return std::make_unique<BrowserShareSheet>(); }

}  // namespace Velorin
