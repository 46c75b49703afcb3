#include "screens/hyperlink_handler.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/services/url_opener.h"
#include "platform/ui/rich_text.h"

namespace Velorin {

std::string WithQueryParameter(const std::string& url, const std::string& parameter) {
  const std::size_t fragment = url.find('#');
  std::string base = url.substr(0, fragment);
  const std::string rest = fragment == std::string::npos ? "" : url.substr(fragment);
  base += base.find('?') == std::string::npos ? '?' : '&';
  return base + parameter + rest;
}

void HyperlinkHandler::Start() { label = GetComponent<RichText>(); }

void HyperlinkHandler::OnPointerClick(const PointerEventData& data) {
  if (!label) return;
  if (const TextLink* link = label->FindLink(data.position)) HandleLink(link->id);
}

void HyperlinkHandler::HandleLink(const std::string& url) {
  if (url.empty()) return;
  if (url == androidStoreLink || url == iosStoreLink) {
    Log::Info("Showing Rate App on App Store page");
    UrlOpener::OpenURL(WithQueryParameter(url, "action=write-review"));
    return;
  }
  if (url == profileWebLink) {
    // The network's own link opens its app on a phone; a desktop has nothing that opens it, so
    // there the web page is the way to the same profile.
    const std::string appLink = "instagram://user?username=" + profileAccountName;
    UrlOpener::OpenURL(UrlOpener::IsOpenable(appLink) ? appLink : url);
    return;
  }
  UrlOpener::OpenURL(url);
}

void HyperlinkHandler::VisitReferences(ReferenceMap& map) { map(label); }

}  // namespace Velorin
