#pragma once
// The home screen: the category cards, the bonus headings and the button that only English
// players see. Choosing a category opens the category popup over everything else.
#include <string>
#include <vector>

#include "platform/ui/sprite.h"
#include "screens/screen.h"

namespace Velorin {

class GameObject;
class Text;

class Screen_Home : public Screen {
 public:
  GameObject* whoButton = nullptr;
  Text* bonusECG = nullptr;
  Text* bonusMedicine = nullptr;
  // The faint words behind the cards, each showing the localized name of one category.
  struct CloudWord {
    Text* label = nullptr;
    std::string category;
  };
  std::vector<CloudWord> wordCloud;

  void Awake() override;

  void Start() override;
  // Keeps the English-only button and the bonus headings in step with the language.
  void Update() override;
  void Open(const ScreenArgs& args = {}) override;
  void CategoryButton_CategorySelected(const std::string& category, SpritePtr icon);
  // Writes the categories' names into the word cloud in the current language.
  void LocalizeWordCloud();

  void VisitReferences(ReferenceMap& map) override;
};

}  // namespace Velorin
