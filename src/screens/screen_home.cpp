/*
 * Ties the home screen to the rest of the game through events and a per-frame check. The word
 * cloud is rewritten on the load and language events, while the button and the bonus headings are
 * refreshed in Update and need no listener. A tapped card arrives as CategorySelected and leaves
 * as a popup request carrying the same category and icon.
 */
#include "screens/screen_home.h"

#include "content/game_manager.h"
#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/text.h"
#include "screens/category_button.h"
#include "screens/screen_manager.h"
#include "sound/music_manager.h"

namespace Velorin {

void Screen_Home::Awake() {
  // The names come with the quiz data and change with the language, like the cards' own.
  Listen(GameManager::FinishedLoadingData, &Screen_Home::LocalizeWordCloud);
  Listen(LocalizationManager::OnLanguageChanged, &Screen_Home::LocalizeWordCloud);
  LocalizeWordCloud();
}

void Screen_Home::LocalizeWordCloud() {
  if (!GameManager::Instance) return;
  // A word whose category is not found keeps the text it has, so a call before the content is
  // there does no harm.
  for (const CloudWord& word : wordCloud)
    if (word.label)
      if (const QuizCategory* found = GameManager::Instance->FindCategory(word.category))
        word.label->text = found->GetLocalizedName();
}

void Screen_Home::Start() {
  Listen(CategoryButton::CategorySelected, &Screen_Home::CategoryButton_CategorySelected);
}

void Screen_Home::Update() {
  const LanguageData* language = LocalizationManager::CurrentLanguage();
  if (!language) return;
  // The tag is compared exactly: "en" shows the button, and a longer tag such as "en-GB" would
  // hide it.
  if (whoButton) whoButton->SetActive(language->tag == "en");
  const std::string& heading = CurrentTexts().bonusSection;
  if (bonusECG) bonusECG->text = heading;
  if (bonusMedicine) bonusMedicine->text = heading;
}

void Screen_Home::Open(const ScreenArgs& args) {
  Screen::Open(args);
  if (MusicManager::Instance) MusicManager::Instance->PlayMusic("menu_music");
}

void Screen_Home::CategoryButton_CategorySelected(const std::string& category, SpritePtr icon) {
  Log::Info("Category selected");
  if (ScreenManager::Instance)
    ScreenManager::Instance->OpenPopupWindow("Popup - StartQuiz", category, std::move(icon), true);
}

void Screen_Home::VisitReferences(ReferenceMap& map) {
  Screen::VisitReferences(map);
  map(whoButton);
  map(bonusECG);
  map(bonusMedicine);
  for (CloudWord& word : wordCloud) map(word.label);
}

}  // namespace Velorin
