/*
 * Publishes the component through Instance on Awake, then on Start applies a stored language and
 * fills gameData from the quiz text. Lookups scan that data linearly and hand out pointers into
 * it, so a reload leaves earlier pointers dangling. Without data they return null, false or an
 * empty string. The leaderboard id and tag helpers are static and don't need the catalogue.
 */
#include "content/game_manager.h"

#include "localization/localization_manager.h"
#include "platform/engine/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/player_prefs.h"
#include "platform/text/text_util.h"
#include "platform/ui/sprite.h"

namespace Velorin {

void GameManager::Awake() { Instance = this; }

void GameManager::Start() {
  std::string stored = PlayerPrefs::GetString("LanguageTag", "notset");
  if (stored != "notset") LocalizationManager::ChangeLanguage(stored);
  LoadGameData();
}

void GameManager::LoadGameData() {
  auto resource = Resources::LoadText("QuizData-en");
  // Dropped before the checks below, so a failed load leaves no catalogue; the answer indexes go
  // too because they point into the old one.
  gameData.reset();
  answerIndexes_.clear();
  if (!resource) {
    Log::Error("Could not load QuizData from Resources.");
    return;
  }
  auto parsed = Json::Read<VelorinGameData>(resource->text);
  if (!parsed) {
    Log::Error("Could not read QuizData: " + parsed.error());
    return;
  }
  gameData = std::make_unique<VelorinGameData>(std::move(parsed).value());
  // Raised only once gameData is set, so listeners can query it at once.
  if (FinishedLoadingData.HasListeners()) FinishedLoadingData.Raise();
  Log::Info("Loaded QuizData with " + std::to_string(gameData->categories.size()) +
            " Category definitions and " + std::to_string(gameData->images.size()) + " Image definitions.");
}

const QuizCategory* GameManager::FindCategory(const std::string& name) const {
  if (!gameData) return nullptr;
  for (const auto& c : gameData->categories)
    if (c.name == name) return &c;
  return nullptr;
}

const QuizCategory* GameManager::FindCategoryIgnoringCase(const std::string& name) const {
  if (!gameData) return nullptr;
  const std::string wanted = TextUtil::ToUpperInvariant(name);
  for (const auto& c : gameData->categories)
    if (TextUtil::ToUpperInvariant(c.name) == wanted) return &c;
  return nullptr;
}

// A category without questions counts as absent. Case is ignored here but not in FindCategory, so
// GetNewQuestion still checks that lookup for null.
bool GameManager::CategoryExists(const std::string& categoryName) const {
  const QuizCategory* c = FindCategoryIgnoringCase(categoryName);
  return c && !c->questions.empty();
}

void GameManager::AssignSpriteToCategory(const std::string& categoryName, std::shared_ptr<Sprite> spr) {
  if (!gameData) return;
  for (auto& c : gameData->categories) {
    // No early exit: each category with this exact name gets the sprite.
    if (c.name != categoryName) continue;
    c.CategorySprite = spr;
    Log::Info("Assigned " + (spr ? spr->name : std::string()) + " to " + c.name);
  }
}

std::string GameManager::GetSource(const std::string& imageName) const {
  if (imageName.empty() || !gameData) return {};
  for (const auto& image : gameData->images)
    if (image.imageName == imageName) return image.source;
  return {};
}

std::string GameManager::CategoryToLeaderboardID(const std::string& category) {
  // Drops the first five characters, then the listed words and all spaces: "12345Heart Pathology"
  // gives "Heart"; five characters or fewer give an empty id.
  std::string id = category.size() > 5 ? category.substr(5) : std::string();
  for (const char* word : {"Pathology", "pathology", "PATHOLOGY"})
    id = TextUtil::ReplaceAll(std::move(id), word, "");
  return TextUtil::ReplaceAll(std::move(id), " ", "");
}

// The first matching tag wins; an unknown one comes back unchanged.
std::string GameManager::GetTag(const std::string& tag) {
  if (Instance)
    for (const auto& t : Instance->tags)
      if (t.tag == tag) return t.value;
  return tag;
}

}  // namespace Velorin
