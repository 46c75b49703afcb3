#include "screens/screen_search.h"

#include "content/game_manager.h"
#include "platform/engine/log.h"
#include "platform/text/text_culture.h"
#include "platform/text/text_util.h"

namespace Velorin {

void Screen_Search::BuildSearchResults() {
  Log::Info("Building Search Results List!!!");
  searchData.clear();
  if (!GameManager::Instance || !GameManager::Instance->gameData) return;
  for (const auto& category : GameManager::Instance->gameData->categories) {
    if (TextUtil::ToUpperInvariant(category.name).find("MEDICINE") != std::string::npos) continue;
    for (const auto& q : category.questions) searchData.push_back(&q);
  }
  TextCulture::StableSort(
      searchData, [](const QuizQuestion* q) -> const std::string& { return q->ClassificationText(); });
}

}  // namespace Velorin
