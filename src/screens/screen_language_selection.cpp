#include "screens/screen_language_selection.h"

#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/storage/player_prefs.h"
#include "platform/text/text_util.h"
#include "platform/ui/button.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"

namespace Velorin {

namespace {

bool IsFirstRun(const ScreenArgs& args) {
  if (args.empty()) return false;
  const bool* first = std::any_cast<bool>(&args.front());
  return first && *first;
}

// The toggle of the current language: the first whose object is named exactly after its tag.
Toggle* ToggleOf(const std::vector<Toggle*>& toggles, const LanguageData* language) {
  if (!language) return nullptr;
  for (Toggle* toggle : toggles)
    if (toggle && toggle->gameObject()->name == language->tag) return toggle;
  return nullptr;
}

}  // namespace

void Screen_LanguageSelection::Awake() {
  Listen(LocalizationManager::OnLanguageChanged, &Screen_LanguageSelection::Localize);
  // A toggle tells the screen only when the player switches it on: a toggle going off, as the
  // previous choice does when another is chosen, asks for nothing.
  for (Toggle* toggle : languageButtonToggles) {
    if (!toggle) continue;
    toggle->onValueChanged.RemoveAllListeners();
    Handle<Screen_LanguageSelection> self(this);
    Handle<Toggle> source(toggle);
    toggle->onValueChanged.AddListener([self, source](bool on) {
      if (self && source) self->OnToggleChanged(source.get(), on);
    });
  }
}

void Screen_LanguageSelection::Start() { Localize(); }

void Screen_LanguageSelection::Update() {
  // On a desktop the return key confirms the language, as the continue button does.
  if (current.get() == this && Input::GetKeyDown(Key::Enter)) LanguageSelected();
}

void Screen_LanguageSelection::Open(const ScreenArgs& args) {
  Screen::Open(args);

  if (continueButton) {
    continueButton->onClick.RemoveAllListeners();
    Handle<Screen_LanguageSelection> self(this);
    continueButton->onClick.AddListener([self] {
      if (self) self->LanguageSelected();
    });
  }
  if (LocalizationManager::localization.get()) ShowDisclaimers();
  if (coloredBG) coloredBG->SetActive(!IsFirstRun(args));

  // The current language's toggle goes on without telling its listener (nor those of the others
  // going off): showing the choice is not making it, and would store a language nobody chose.
  Toggle* active = ToggleOf(languageButtonToggles, LocalizationManager::CurrentLanguage());
  if (active) {
    active->SetIsOnWithoutNotify(true);
    if (toggleGroup) toggleGroup->NotifyToggleOn(active, false);
    Log::Info("Toggled the button for the active language: " + active->gameObject()->name);
  }
}

void Screen_LanguageSelection::OnToggleChanged(Toggle* toggle, bool on) {
  if (on) OnToggleSelected(toggle->gameObject()->name);
}

void Screen_LanguageSelection::OnToggleSelected(const std::string& tag) {
  LocalizationManager::ChangeLanguage(tag);

  // The continue caption is written in the chosen language, so its label needs that
  // language's font even though it has no font listener of its own.
  Text* label = nullptr;
  if (continueButton)
    for (Text* text : continueButton->gameObject()->GetComponentsInChildren<Text>(true))
      if (!dynamic_cast<RichText*>(text)) {
        label = text;
        break;
      }
  if (label && LocalizationManager::Instance) {
    const std::string wanted = TextUtil::ToUpperInvariant(tag);
    for (LanguageData& language : LocalizationManager::Instance->Languages)
      if (TextUtil::ToUpperInvariant(language.tag) == wanted) {
        std::shared_ptr<FontAsset> font = language.Font();
        label->font = font ? font : LocalizationManager::Instance->defaultFont;
        break;
      }
  }

  ShowDisclaimers();
  if (continueButtonText) {
    continueButtonText->text = CaptionFor(tag);
    if (continueButtonText->text.empty()) continueButtonText->text = "Continue";
  }
}

const std::string& Screen_LanguageSelection::CaptionFor(const std::string& tag) const {
  if (tag == "es") return continue_spanish;
  if (tag == "ru") return continue_russian;
  if (tag == "it") return continue_italian;
  if (tag == "zh-Hans") return continue_chinese;
  if (tag == "ar") return continue_arabic;
  if (tag == "fr") return continue_french;
  return continue_english;
}

void Screen_LanguageSelection::LanguageSelected() {
  // Continuing with the language shown chooses it: without this the first-run screen came back at
  // every start for a player happy with the language it offered.
  if (!PlayerPrefs::HasKey("LanguageTag"))
    if (const LanguageData* shown = LocalizationManager::CurrentLanguage())
      PlayerPrefs::SetString("LanguageTag", shown->tag);
  if (Screen* home = Find("Home")) home->Open({});
}

void Screen_LanguageSelection::ShowDisclaimers() {
  const std::string& notice = CurrentTexts().TranslationDisclaimer;
  for (Text* label : translationDisclaimers)
    if (label) label->text = notice;
}

void Screen_LanguageSelection::Localize() {
  if (!LocalizationManager::localization.get()) return;
  if (chooseLanguage) chooseLanguage->text = CurrentTexts().chooseLanguage;
  ShowDisclaimers();
  // The screen's own texts are in the current language, also when it was already current
  // before the screen first showed, so they take its font here rather than at the next change.
  LanguageData* language = LocalizationManager::CurrentLanguage();
  std::shared_ptr<FontAsset> font = language ? language->Font() : nullptr;
  if (!font && LocalizationManager::Instance) font = LocalizationManager::Instance->defaultFont;
  if (!font) return;
  if (chooseLanguage) chooseLanguage->font = font;
  for (Text* label : translationDisclaimers)
    if (label) label->font = font;
}

void Screen_LanguageSelection::VisitReferences(ReferenceMap& map) {
  Screen::VisitReferences(map);
  map(coloredBG);
  map(toggleGroup);
  map(continueButton);
  map(continueButtonText);
  for (auto*& toggle : languageButtonToggles) map(toggle);
  for (auto*& label : translationDisclaimers) map(label);
  map(chooseLanguage);
}

}  // namespace Velorin
