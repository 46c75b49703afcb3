#include "localization/localization_manager.h"

#include <set>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/player_prefs.h"

namespace Velorin {

void LocalizationManager::Awake() {
  // Set first, because LoadLocalization copies the new record into Instance only when there is
  // one.
  Instance = this;
  GameObject::DontDestroyOnLoad(gameObject());
  LoadLocalization();
}

LanguageData* LocalizationManager::CurrentLanguage() {
  if (currentLanguage.get() || !Instance) return currentLanguage;
  for (auto& language : Instance->Languages)
    if (language.tag == "en") {
      // Points into Languages, so that vector must not be resized or reordered while this pointer
      // is in use.
      currentLanguage = &language;
      break;
    }
  return currentLanguage;
}

bool LocalizationManager::isRightToLeftLanguage() {
  const LanguageData* language = CurrentLanguage();
  return language && language->isRightToLeft;
}

namespace {

// The tags already reported as having no texts, so that each is logged once per run.
StaticValue<std::set<std::string>> reportedMissing;

}  // namespace

void LocalizationManager::LoadLocalization() {
  std::string tag = PlayerPrefs::GetString("LanguageTag", "en");
  auto resource = Resources::LoadText("localization/strings-" + tag);
  if (!resource && tag != "en") {
    // A tag stored by another version, or a damaged pack: English labels rather than blank ones,
    // as the quiz content does.
    if (reportedMissing->insert(tag).second)
      Log::Warning("No UI texts for the language " + tag + " (localization/strings-" + tag +
                   "); showing English");
    tag = "en";
    resource = Resources::LoadText("localization/strings-en");
  }
  if (!resource) return;
  auto record = Json::Read<Localization>(resource->text);
  if (!record) {
    Log::Error("Could not read localization/strings-" + tag + ": " + record.error());
    return;
  }
  localization = std::make_shared<Localization>(std::move(record).value());
  if (Instance) Instance->currentLocalization = localization;
  OnLanguageChanged.Raise();
}

void LocalizationManager::ChangeLanguage(const std::string& languageTag) {
  // Stored first, because LoadLocalization takes the tag from here, not from an argument.
  PlayerPrefs::SetString("LanguageTag", languageTag);
  currentLanguage = nullptr;
  if (Instance)
    for (auto& language : Instance->Languages)
      if (language.tag == languageTag) {
        currentLanguage = &language;
        break;
      }
  // The language's font is read now that it is current, not when the list was made.
  LanguageData* language = CurrentLanguage();
  std::shared_ptr<FontAsset> font = language ? language->Font() : nullptr;
  if (!font && Instance) font = Instance->defaultFont;
  if (OnFontChanged.HasListeners()) OnFontChanged.Raise(font);
  LoadLocalization();
}

const Localization& CurrentTexts() {
  static const Localization kEmpty{};
  // Callers should not keep the returned reference across a load, which can free the old record.
  const auto& record = LocalizationManager::localization.get();
  return record ? *record : kEmpty;
}

}  // namespace Velorin
