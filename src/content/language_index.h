#pragma once
// The seven content languages in the order their fields follow in the data file, and the
// constant-time mapping from a language tag to that order.
#include <string_view>

namespace Velorin {

enum class ContentLanguage { English, Spanish, French, Italian, Arabic, Chinese, Russian };
inline constexpr int kContentLanguageCount = 7;

// Exact, case-sensitive: "zh-Hans" with its hyphen and capital H. Any other tag is English.
constexpr ContentLanguage ContentLanguageOf(std::string_view tag) {
  if (tag.size() == 2) {
    if (tag == "es") return ContentLanguage::Spanish;
    if (tag == "fr") return ContentLanguage::French;
    if (tag == "it") return ContentLanguage::Italian;
    if (tag == "ar") return ContentLanguage::Arabic;
    if (tag == "ru") return ContentLanguage::Russian;
  } else if (tag == "zh-Hans") {
    return ContentLanguage::Chinese;
  }
  return ContentLanguage::English;
}

// The language whose texts the content accessors choose now.
ContentLanguage CurrentContentLanguage();

}  // namespace Velorin
