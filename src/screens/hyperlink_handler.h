#pragma once
// Opens the links of a rich-text label: a tap on a link hands its id, an address, to the URL
// opener. The app's store pages open on their review form, and the author's profile opens in
// the social network's app where the system can open its links, else as the web page.
#include <string>

#include "platform/engine/component.h"
#include "platform/ui/pointer_event.h"

namespace Velorin {

class RichText;

inline constexpr const char* kAndroidStoreLink = "https://velorin.example/store/android";
inline constexpr const char* kIosStoreLink = "https://velorin.example/store/ios";
inline constexpr const char* kProfileWebLink = "https://www.instagram.com/velorin.quiz";
inline constexpr const char* kProfileAccountName = "velorin.quiz";

class HyperlinkHandler : public Component, public PointerClickHandler {
 public:
  RichText* label = nullptr;
  // Fixed settings of the scene, compared exactly.
  std::string androidStoreLink = kAndroidStoreLink;
  std::string iosStoreLink = kIosStoreLink;
  std::string profileWebLink = kProfileWebLink;
  std::string profileAccountName = kProfileAccountName;

  void Start() override;
  void OnPointerClick(const PointerEventData& data) override;
  void HandleLink(const std::string& url);

  void VisitReferences(ReferenceMap& map) override;
};

// `url` with a query parameter added: after "&" when it already has a query, else after "?".
std::string WithQueryParameter(const std::string& url, const std::string& parameter);

}  // namespace Velorin
