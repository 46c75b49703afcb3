#include "platform/services/url_opener.h"

#include "platform/engine/log.h"
#include "platform/engine/statics.h"

namespace Velorin {

namespace {

// The opener in use; reset to the recording opener with the rest of the static state, so a
// test never inherits another's desktop opener.
std::unique_ptr<UrlOpener>& CurrentOpener() {
  static std::unique_ptr<UrlOpener> opener = [] {
    Statics::OnReset([] { CurrentOpener() = std::make_unique<RecordingUrlOpener>(); });
    return std::make_unique<RecordingUrlOpener>();
  }();
  return opener;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The address as a log line can show it: control characters become '?', so a refused address
// cannot forge lines of its own.
std::string Printable(std::string_view url) {
  std::string out(url);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
  std::size_t schemeLength = 0;
  if (StartsWithIgnoringCase(url, "https://"))
    schemeLength = 8;
  else if (StartsWithIgnoringCase(url, "http://"))
    schemeLength = 7;
  else
    return false;
  if (url.size() == schemeLength) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

void UrlOpener::OpenURL(const std::string& url) {
  if (!IsOpenable(url)) {
    Log::Error("Refusing to open URL (only http and https addresses are opened): " + Printable(url));
    return;
  }
  Current().OpenChecked(url);
}

void UrlOpener::Use(std::unique_ptr<UrlOpener> opener) {
  CurrentOpener() = opener ? std::move(opener) : std::make_unique<RecordingUrlOpener>();
}

UrlOpener& UrlOpener::Current() { return *CurrentOpener(); }

void RecordingUrlOpener::OpenChecked(const std::string& url) {
  opened.push_back(url);
  Log::Info("Opening URL: " + url);
}

}  // namespace Velorin
