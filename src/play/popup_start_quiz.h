#pragma once
// The category popup: the category's title and icon, its animated preview, up to four progress
// stars and, for a player signed in to the social network, the top entries of the category's
// leaderboard. Its start button opens the difficulty popup over it.
#include <string>
#include <vector>

#include "online/user.h"
#include "platform/engine/texture.h"
#include "screens/popup_window.h"

namespace Velorin {

class Button;
class CanvasGroup;
class GameObject;
class Image;
class Popup_QuizSelection;
class RectTransform;
class Text;

class Popup_StartQuiz : public PopupWindow {
 public:
  // The height the leaderboard section grows to once entries have arrived.
  static constexpr float kRankSectionHeight = 140;
  static constexpr int kRankNameFontSize = 17;
  static constexpr std::size_t kRankNameMaxLength = 17;
  static constexpr std::size_t kRankNameShortLength = 15;

  std::string category;
  Text* title = nullptr;
  Image* categoryIcon = nullptr;
  GameObject* star1 = nullptr;
  GameObject* star2 = nullptr;
  GameObject* star3 = nullptr;
  GameObject* star4 = nullptr;
  Button* startQuizButton = nullptr;
  Popup_QuizSelection* difficultyPopup = nullptr;
  GameObject* GifPlayer = nullptr;  // carries the preview's player
  RectTransform* friendRankSection = nullptr;
  CanvasGroup* friendRankCanvasGroup = nullptr;
  // Each slot has the children "Name" and "Score" (labels) and "RawImage" (the avatar).
  std::vector<GameObject*> friendRankObjects;
  bool gotFriendRanks = false;
  TexturePtr defaultAvatar;

  void Init(const std::string& newCategory, SpritePtr icon) override;
  // Enter starts, as the start button does, while no difficulty popup is open over this one.
  void Update() override;
  // The share of the category's questions answered right at least once, its pathology
  // companion's included; NaN for a category without questions.
  float GetProgress(const std::string& forCategory) const;
  void UpdateStars(float userProgress);
  // Collapses the leaderboard section and, when the player can see one, asks for it.
  void ShowRanks(const std::string& forCategory);

  void VisitReferences(ReferenceMap& map) override;

 private:
  void ShowEntries(const std::string& requested, std::vector<LeaderboardEntry> entries);
};

}  // namespace Velorin
