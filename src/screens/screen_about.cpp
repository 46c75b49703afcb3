/*
 * Builds the body by copying one template per paragraph. Localize runs in Start and again on each
 * language change: it removes the former copies, splits the text at blank lines and makes a copy
 * for each non-empty piece, coloured by WithLinkColor.
 */
#include "screens/screen_about.h"

#include "content/game_manager.h"
#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/text/text_util.h"
#include "platform/ui/rich_text.h"

namespace Velorin {

std::string WithLinkColor(const std::string& text) {
  static const std::string kPlaceholder = "$LINKCOLOR";
  const std::string color = GameManager::GetTag(kPlaceholder);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(kPlaceholder, from)) != std::string::npos;
       from = at + kPlaceholder.size())
    out += text.substr(from, at - from) + color;
  return out + text.substr(from);
}

void Screen_About::Start() {
  Localize();
  Listen(LocalizationManager::OnLanguageChanged, &Screen_About::Localize);
}

GameObject* Screen_About::Template() const {
  if (!body) return nullptr;
  // Climbs from the label to the direct child of the container that holds it; when the label lies
  // outside the container the climb ends at null and the label's own object is used.
  GameObject* object = body->gameObject();
  while (object && object->parent() != bodyContainer) object = object->parent();
  return object ? object : body->gameObject();
}

void Screen_About::Localize() {
  const Localization& texts = CurrentTexts();
  if (aboutTitle) aboutTitle->text = TextUtil::ToUpperInvariant(texts.About);
  if (version) version->text = texts.version + "\n" + texts.copyright;
  if (!body || !bodyContainer) return;
  GameObject* original = Template();
  for (std::size_t i = 0; i < bodyContainer->childCount(); ++i) {
    GameObject* child = bodyContainer->GetChild(i);
    // The template must survive, as the new copies are made from it.
    if (child != original && !child->destroyPending()) GameObject::Destroy(child);
  }
  const std::string& about = texts.aboutBody;
  std::size_t from = 0;
  while (from <= about.size()) {
    std::size_t end = about.find("\n\n", from);
    if (end == std::string::npos) end = about.size();
    // Empty pieces make no copy: "A", four line breaks and "B" give "A", an empty piece at 3, and
    // "B".
    if (end > from) {
      GameObject* copy = GameObject::Instantiate(original, bodyContainer);
      copy->rectTransform()->localScale = {1, 1};
      auto* label = copy->GetComponentInChildren<RichText>(true);
      if (label) {
        label->text = WithLinkColor(about.substr(from, end - from));
        label->enabled = true;
      }
      // The template is hidden after the first run, so each copy is switched on explicitly.
      copy->SetActive(true);
    }
    from = end + 2;
  }
  original->SetActive(false);
}

void Screen_About::VisitReferences(ReferenceMap& map) {
  Screen::VisitReferences(map);
  map(version);
  map(aboutTitle);
  map(body);
  map(bodyContainer);
}

}  // namespace Velorin
