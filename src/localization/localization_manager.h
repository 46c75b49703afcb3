#pragma once
// Owns the language list, the current language and the current UI text record, and tells the
// rest of the game when the language or its font changes.
#include <memory>
#include <string>
#include <vector>

#include "localization/language_data.h"
#include "localization/localization.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/statics.h"

namespace Velorin {

class LocalizationManager : public Component {
 public:
  static inline StaticEvent<> OnLanguageChanged;
  static inline StaticEvent<std::shared_ptr<FontAsset>> OnFontChanged;
  // The current record; none until the first successful load.
  static inline StaticValue<std::shared_ptr<Localization>> localization;
  static inline StaticValue<LanguageData*> currentLanguage{nullptr};
  static inline StaticInstance<LocalizationManager> Instance;

  // Always the same record as `localization`.
  std::shared_ptr<Localization> currentLocalization;
  std::vector<LanguageData> Languages;
  std::shared_ptr<FontAsset> defaultFont;

  // The current entry; when none is set, the "en" entry becomes current.
  static LanguageData* CurrentLanguage();
  static void SetCurrentLanguage(LanguageData* language) { currentLanguage = language; }
  static bool isRightToLeftLanguage();
  static void LoadLocalization();
  static void ChangeLanguage(const std::string& languageTag);

  void English() { ChangeLanguage("en"); }
  void Spanish() { ChangeLanguage("es"); }

  void Awake() override;
};

// The current record, or a record of defaults while none has loaded yet.
const Localization& CurrentTexts();

}  // namespace Velorin
