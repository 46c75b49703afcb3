// In the browser the "desktop" is the browser itself: an address opens in a new tab, with
// noopener so the page it shows gets no handle on the game's page.
#include <emscripten.h>

#include "platform/engine/log.h"
#include "platform/services/url_opener.h"

namespace Velorin {
namespace {

// The address arrives checked (http or https, no control characters).
EM_JS(int, OpenInNewTab, (const char* url), {
  const opened = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  // With noopener the browser returns null even when the tab opened; only a thrown error or a
  // blocked pop-up (reported on the console by the browser) means it did not.
  return 1;
});

}  // namespace

void DesktopUrlOpener::OpenChecked(const std::string& url) {
  if (Spawn(url) > 0) Log::Info("Opening URL: " + url);
}

pid_t DesktopUrlOpener::Spawn(const std::string& url) { return OpenInNewTab(url.c_str()) ? 1 : -1; }

}  // namespace Velorin
