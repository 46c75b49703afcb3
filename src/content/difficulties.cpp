// The ways to play a category: four fixed lengths, pathology only, one per sub-category.
#include <algorithm>

#include "content/game_manager.h"
#include "localization/localization_manager.h"
#include "platform/engine/log.h"
#include "platform/text/text_culture.h"

namespace Velorin {
namespace {
// Used for each sub-category, however many questions it holds.
constexpr int kSubCategoryQuestionCount = 25;
}

// Builds the list in display order: the four fixed lengths, then pathology only, then the
// sub-categories. The last field stays empty for entries not tied to a sub-category.
std::vector<GameManager::QuizDifficulty> GameManager::GenerateDifficulties(
    const std::string& Category) const {
  const Localization& texts = CurrentTexts();
  std::vector<QuizDifficulty> entries{
      {texts.btn_EasyCategory, 10, Category, ""},
      {texts.btn_MediumCategory, 50, Category, ""},
      {texts.btn_HardCategory, 100, Category, ""},
      {texts.btn_ExpertCategory, 150, Category, ""},
  };
  const std::string companion = Category + " Pathology";
  // CategoryExists uses the same search that ignores case and also wants at least one question, so
  // the lookup below cannot return null. The entry takes the name as the data spells it, because
  // FindCategory matches exactly.
  if (CategoryExists(companion)) {
    const QuizCategory* c = FindCategoryIgnoringCase(companion);
    entries.push_back({texts.btn_PathologyOnly, static_cast<int>(c->questions.size()), c->name, ""});
  }
  if (auto subs = GetSubCategories(Category)) entries.insert(entries.end(), subs->begin(), subs->end());
  return entries;
}

std::optional<std::vector<GameManager::QuizDifficulty>> GameManager::GetSubCategories(
    const std::string& Category) const {
  const QuizCategory* category = FindCategory(Category);
  if (!category) return std::nullopt;
  std::vector<QuizDifficulty> entries;
  for (const auto& q : category->questions) {
    // The language is read for every question, as a switch in between would show.
    const LanguageData* language = LocalizationManager::CurrentLanguage();
    const std::string tag = language ? language->tag : std::string();
    const std::string& shown = q.SubCategoryTextIn(ContentLanguageOf(tag));
    if (shown.empty()) continue;
    // Entries are unique by the name shown in the current language. The first question with that
    // name supplies the subCategory stored with it.
    if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.name == shown; })) continue;
    entries.push_back({shown, kSubCategoryQuestionCount, Category, q.subCategory});
    if (tag == "zh-Hans") Log::Info("Added subcategory: " + shown);
  }
  // Sorted by the shown name, so the order can change with the language.
  TextCulture::StableSort(entries, [](const QuizDifficulty& d) -> const std::string& { return d.name; });
  return entries;
}

}  // namespace Velorin
