#pragma once
// The language screen: the first screen of the very first start, and reachable later from the
// menu. Choosing a language applies it at once, so every text, this screen's own included,
// follows while the player is still here; continue leads to the home screen.
#include <string>
#include <vector>

#include "screens/screen.h"

namespace Velorin {

class Button;
class GameObject;
class Text;
class Toggle;
class ToggleGroup;

class Screen_LanguageSelection : public Screen {
 public:
  GameObject* coloredBG = nullptr;  // hidden in the first-run form
  ToggleGroup* toggleGroup = nullptr;
  Button* continueButton = nullptr;
  Text* continueButtonText = nullptr;
  // One toggle per language, each object named after its language's tag.
  std::vector<Toggle*> languageButtonToggles;
  std::vector<Text*> translationDisclaimers;
  // The continue caption in each language, set with the scene: the button must read right in
  // the chosen language before the player can read anything else.
  std::string continue_english;
  std::string continue_spanish;
  std::string continue_arabic;
  std::string continue_chinese;
  std::string continue_russian;
  std::string continue_italian;
  std::string continue_french;
  // The request to choose a language over the flags.
  Text* chooseLanguage = nullptr;

  // The first argument true opens the first-run form, without the coloured background.
  void Open(const ScreenArgs& args = {}) override;
  void OnToggleSelected(const std::string& tag);
  void LanguageSelected();
  void Localize();

  void Awake() override;
  void Start() override;
  void Update() override;
  void VisitReferences(ReferenceMap& map) override;

 private:
  void OnToggleChanged(Toggle* toggle, bool on);
  const std::string& CaptionFor(const std::string& tag) const;
  void ShowDisclaimers();
};

}  // namespace Velorin
