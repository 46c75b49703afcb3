#pragma once
// One category card of the home screen: hands its icon to the catalogue once the content has
// loaded, shows the category's name in the current language, and announces a tap.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/ui/sprite.h"

namespace Velorin {

class Image;
class Text;

class CategoryButton : public Component {
 public:
  static inline StaticEvent<std::string, SpritePtr> CategorySelected;

  // The category's name in the quiz data; empty: the card stands for no category.
  std::string category;
  // The card's own picture, the category's icon; the image of its own object when not set.
  Image* image = nullptr;
  // Shows the category's localized name; may be absent.
  Text* label = nullptr;

  void Awake() override;
  void OnSelected();
  void SpriteData();
  void Localize();

  void VisitReferences(ReferenceMap& map) override;

 private:
  SpritePtr Icon();
};

}  // namespace Velorin
