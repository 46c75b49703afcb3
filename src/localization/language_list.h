#pragma once
// The seven UI languages as the game offers them, in menu order: each one's own name, its tag
// and its writing direction. Scenes add the icons and fonts.
#include <array>
#include <string_view>
#include <vector>

#include "localization/language_data.h"

namespace Velorin {

struct LanguageEntry {
  std::string_view name;
  std::string_view tag;
  bool rightToLeft;
};

inline constexpr std::array<LanguageEntry, 7> kLanguageList{{{"English", "en", false},
                                                             {"Español", "es", false},
                                                             {"Français", "fr", false},
                                                             {"Italiano", "it", false},
                                                             {"العربية", "ar", true},
                                                             {"简体中文", "zh-Hans", false},
                                                             {"Русский", "ru", false}}};

// The list as language entries without icons or fonts.
inline std::vector<LanguageData> DefaultLanguages() {
  std::vector<LanguageData> out;
  for (const auto& l : kLanguageList)
    out.push_back(
        LanguageData{.name = std::string(l.name), .tag = std::string(l.tag), .isRightToLeft = l.rightToLeft});
  return out;
}

}  // namespace Velorin
