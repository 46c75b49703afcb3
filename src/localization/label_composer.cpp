/*
 * Joins a word and a value in display order, asking the localization manager for the direction
 * when the caller gives none.
 */
#include "localization/label_composer.h"

#include "localization/localization_manager.h"

namespace Velorin {

std::string ComposeLabel(std::string_view word, std::string_view value, LabelJoin join, bool rightToLeft) {
  std::string out;
  if (!rightToLeft) {
    out.append(word).append(join == LabelJoin::Colon ? ": " : " ").append(value);
  } else {
    // "Score" and "5" with Colon give "5 :Score" instead of "Score: 5".
    out.append(value).append(join == LabelJoin::Colon ? " :" : " ").append(word);
  }
  return out;
}

std::string ComposeLabel(std::string_view word, std::string_view value, LabelJoin join) {
  return ComposeLabel(word, value, join, LocalizationManager::isRightToLeftLanguage());
}

}  // namespace Velorin
