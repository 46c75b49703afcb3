/*
 * Builds display strings from ready pieces, changing only the order of the pieces and never the
 * text inside them. The overloads without a direction take it from the current language at the
 * time of the call.
 */
#include "localization/label_composer.h"

#include <iterator>

#include "localization/localization_manager.h"

namespace Velorin {

std::string ComposeLabel(std::string_view word, std::string_view value, LabelJoin join, bool rightToLeft) {
  std::string out;
  if (!rightToLeft) {
    out.append(word).append(join == LabelJoin::Colon ? ": " : " ").append(value);
  } else {
    // The colon's space changes sides too: "Score" and "5" give "5 :Score" here, against "Score:
    // 5" above.
    out.append(value).append(join == LabelJoin::Colon ? " :" : " ").append(word);
  }
  return out;
}

std::string ComposeLabel(std::string_view word, std::string_view value, LabelJoin join) {
  return ComposeLabel(word, value, join, LocalizationManager::isRightToLeftLanguage());
}

std::string JoinInReadingOrder(std::initializer_list<std::string_view> pieces, bool rightToLeft) {
  std::string out;
  // Reversed, {"A", " ", "B"} becomes "B A".
  if (rightToLeft)
    for (auto it = std::rbegin(pieces); it != std::rend(pieces); ++it) out.append(*it);
  else
    for (std::string_view piece : pieces) out.append(piece);
  return out;
}

std::string JoinInReadingOrder(std::initializer_list<std::string_view> pieces) {
  return JoinInReadingOrder(pieces, LocalizationManager::isRightToLeftLanguage());
}

}  // namespace Velorin
