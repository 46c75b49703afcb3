#include "play/popup_start_quiz.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/game_manager.h"
#include "localization/localization_manager.h"
#include "online/gs_manager.h"
#include "online/social_manager.h"
#include "platform/backend/backend_client.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/tween.h"
#include "platform/storage/player_prefs.h"
#include "platform/text/text_culture.h"
#include "platform/text/text_util.h"
#include "platform/text/utf8.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "play/gif_player.h"
#include "play/popup_quiz_selection.h"

namespace Velorin {

namespace {

// A name longer than the slot holds: its first characters and "..". Counted in characters, not
// bytes, so a name is never cut inside one.
std::string ShortName(const std::string& name) {
  if (Utf8::CodePointCount(name) <= Popup_StartQuiz::kRankNameMaxLength) return name;
  return std::string(Utf8::FirstCodePoints(name, Popup_StartQuiz::kRankNameShortLength)) + "..";
}

}  // namespace

void Popup_StartQuiz::Init(const std::string& newCategory, SpritePtr icon) {
  PopupWindow::Init(newCategory, icon);
  category = newCategory;
  Log::Info(category);
  gotFriendRanks = false;

  if (GifPlayer)
    if (auto* player = GifPlayer->GetComponent<Velorin::GifPlayer>()) player->gifs = GifClass::Load(category);

  const QuizCategory* found =
      GameManager::Instance ? GameManager::Instance->FindCategoryIgnoringCase(category) : nullptr;
  if (!found) {
    Log::Error("Category \"" + category + "\" not found.");
    // The last category's quiz must not start under this one's title.
    if (startQuizButton) startQuizButton->onClick.RemoveAllListeners();
    return;
  }
  if (title) title->text = found->GetLocalizedName();
  if (icon && categoryIcon) categoryIcon->sprite = icon;

  if (startQuizButton) {
    if (Text* label = startQuizButton->gameObject()->GetComponentInChildren<Text>(true))
      label->text = CurrentTexts().startQuiz;
    startQuizButton->onClick.RemoveAllListeners();
    Popup_QuizSelection* difficulties = difficultyPopup;
    const std::string chosen = category;
    startQuizButton->onClick.AddListener([difficulties, chosen] {
      if (!difficulties) return;
      difficulties->Init(chosen, nullptr);
      difficulties->Open();
    });
  }

  UpdateStars(GetProgress(category));
  ShowRanks(category);
}

void Popup_StartQuiz::Update() {
  if (!Input::GetKeyDown(Key::Enter) || !startQuizButton) return;
  if (difficultyPopup && difficultyPopup->gameObject()->activeSelf()) return;
  startQuizButton->Press();
}

float Popup_StartQuiz::GetProgress(const std::string& forCategory) const {
  if (!GameManager::Instance || !GameManager::Instance->gameData)
    return std::numeric_limits<float>::quiet_NaN();
  const std::string wanted = TextUtil::ToUpperInvariant(forCategory);
  int counted = 0;
  int done = 0;
  for (const QuizCategory& c : GameManager::Instance->gameData->categories) {
    if (TextUtil::ReplaceAll(TextUtil::ToUpperInvariant(c.name), " PATHOLOGY", "") != wanted) continue;
    for (const QuizQuestion& q : c.questions) {
      ++counted;
      if (PlayerPrefs::GetString(q.ClassificationText(), "false") == "true") ++done;
    }
  }
  // No questions: nothing to divide, and no star to show.
  if (counted == 0) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(done) / static_cast<float>(counted);
}

void Popup_StartQuiz::UpdateStars(float userProgress) {
  GameObject* stars[] = {star1, star2, star3, star4};
  const float thresholds[] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (GameObject* star : stars)
    if (star) star->SetActive(false);
  // NaN compares false with every threshold, so a category without questions shows none.
  for (int i = 0; i < 4; ++i)
    if (stars[i] && userProgress >= thresholds[i]) stars[i]->SetActive(true);
}

void Popup_StartQuiz::ShowRanks(const std::string& forCategory) {
  // The section of the last category may still be growing: it starts over collapsed.
  if (friendRankCanvasGroup) {
    Tweens::Kill(friendRankCanvasGroup);
    friendRankCanvasGroup->alpha = 0;
  }
  if (friendRankSection) {
    Tweens::Kill(friendRankSection);
    friendRankSection->sizeDelta.y = 0;
  }
  const std::string board =
      "CategoryLeaderboard.category." + GameManager::CategoryToLeaderboardID(forCategory);
  BackendClient& backend = BackendClient::Current();
  if (!SocialManager::IsLoggedIn() || !backend.Available() || !backend.HasAuthenticatedPlayer() ||
      gotFriendRanks)
    return;
  // The reply may come after the popup is gone with its scene: it asks the handle first.
  Handle<Popup_StartQuiz> self(this);
  const std::string requested = forCategory;
  GSManager::GetLeaderboard(false, board, [self, requested](std::vector<LeaderboardEntry> entries) {
    if (self) self->ShowEntries(requested, std::move(entries));
  });
}

void Popup_StartQuiz::ShowEntries(const std::string& requested, std::vector<LeaderboardEntry> entries) {
  if (category != requested) return;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.rank < b.rank; });
  std::erase_if(entries, [](const LeaderboardEntry& e) {
    return TextUtil::ToUpperInvariant(e.userName) == "ANONYMOUS";
  });
  if (entries.empty()) return;

  for (std::size_t i = 0; i < friendRankObjects.size(); ++i) {
    GameObject* slot = friendRankObjects[i];
    if (!slot) continue;
    if (i >= entries.size()) {
      slot->SetActive(false);
      continue;
    }
    slot->SetActive(true);
    const LeaderboardEntry& entry = entries[i];
    if (GameObject* nameObject = slot->Find("Name"))
      if (auto* name = nameObject->GetComponent<Text>()) {
        name->resizeTextForBestFit = false;
        name->fontSize = kRankNameFontSize;
        // A player's name is shown as typed: tags in it are letters, not markup.
        name->supportRichText = false;
        name->text = TextUtil::ToVisualOrder(ShortName(entry.userName));
      }
    if (GameObject* scoreObject = slot->Find("Score"))
      if (auto* score = scoreObject->GetComponent<Text>()) score->text = TextCulture::FormatN0(entry.score);
    RawImage* avatar = nullptr;
    if (GameObject* avatarObject = slot->Find("RawImage")) avatar = avatarObject->GetComponent<RawImage>();
    // Every slot starts from the default avatar: a slot that showed another player before must
    // not keep that player's picture while this one's is on its way, or when it never comes.
    if (avatar) avatar->texture = defaultAvatar;
    auto facebookId = entry.externalIds.find(kFacebookIdKey);
    if (facebookId != entry.externalIds.end() && SocialManager::Instance)
      SocialManager::Instance->GetFacebookProfileImage(facebookId->second, Handle<RawImage>(avatar), nullptr);
  }

  gotFriendRanks = true;
  if (friendRankCanvasGroup) Tweens::Fade(friendRankCanvasGroup, 1, 0.1f);
  if (friendRankSection)
    Tweens::Size(friendRankSection, {friendRankSection->sizeDelta.x, kRankSectionHeight}, 1.5f);
}

void Popup_StartQuiz::VisitReferences(ReferenceMap& map) {
  PopupWindow::VisitReferences(map);
  map(title);
  map(categoryIcon);
  map(star1);
  map(star2);
  map(star3);
  map(star4);
  map(startQuizButton);
  map(difficultyPopup);
  map(GifPlayer);
  map(friendRankSection);
  map(friendRankCanvasGroup);
  for (auto*& slot : friendRankObjects) map(slot);
}

}  // namespace Velorin
