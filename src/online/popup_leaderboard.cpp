#include "online/popup_leaderboard.h"

#include "localization/localization_manager.h"
#include "online/gs_manager.h"
#include "online/social_manager.h"
#include "platform/backend/backend_client.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"
#include "platform/text/text_culture.h"
#include "platform/text/text_util.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace Velorin {

namespace {

Text* LabelOf(GameObject* line, std::string_view child) {
  GameObject* object = line->Find(child);
  return object ? object->GetComponent<Text>() : nullptr;
}

}  // namespace

void Popup_leaderboard::OnEnable() {
  // Every showing starts afresh; answers meant for an earlier showing are let go.
  ++showing_;
  ClearChild(GlobalContent);
  ClearChild(FriendsContent);
  Handle<Popup_leaderboard> self(this);
  GSManager::GetPersonalRanking([self](LeaderboardEntry own) {
    if (self && self->myScore)
      self->myScore->text =
          TextCulture::FormatN0(own.totalScore) + " (#" + TextCulture::FormatN0(own.rank) + ")";
  });
  GetLeaderboards();
}

void Popup_leaderboard::Start() {
  Localize();
  Listen(LocalizationManager::OnLanguageChanged, &Popup_leaderboard::Localize);
}

void Popup_leaderboard::Localize() {
  const Localization& texts = CurrentTexts();
  if (btn_FriendRanking) btn_FriendRanking->text = texts.btn_FriendRanking;
  if (btn_GlobalRanking) btn_GlobalRanking->text = texts.btn_GlobalRanking;
  if (areYouNumber1) areYouNumber1->text = texts.areYouNumber1;
  if (loginHint) loginHint->text = texts.leaderboardLogin;
  if (offlineNote) offlineNote->text = texts.leaderboardOffline;
}

// An empty board says why while the backend is away, and nothing once it is back.
void Popup_leaderboard::Update() {
  if (!offlineNote) return;
  const bool offline = !BackendClient::Current().Available();
  if (offlineNote->gameObject()->activeSelf() != offline) offlineNote->gameObject()->SetActive(offline);
}

void Popup_leaderboard::GetLeaderboards() {
  Handle<Popup_leaderboard> self(this);
  const long showing = showing_;
  // Both go out at once; each list fills when its own answer comes, in either order.
  GSManager::GetLeaderboard(false, [self, showing](std::vector<LeaderboardEntry> entries) {
    if (self && self->showing_ == showing) self->StartFill(kGlobalBoard, std::move(entries));
  });
  GSManager::GetLeaderboard(true, [self, showing](std::vector<LeaderboardEntry> entries) {
    if (self && self->showing_ == showing) self->StartFill(kFriendsBoard, std::move(entries));
  });
}

void Popup_leaderboard::StartFill(const std::string& board, std::vector<LeaderboardEntry> entries) {
  // The fills belong to the panel: one that would start while it is hidden never starts.
  if (!gameObject()->activeInHierarchy()) return;
  StartSequence(FillLeaderboard(board, std::move(entries)));
}

Sequence Popup_leaderboard::FillLeaderboard(std::string BoardToFill,
                                            std::vector<LeaderboardEntry> LeaderboardData) {
  while (!SocialManager::IsLoggedIn()) co_await NextFrame();
  GameObject* container = BoardToFill == kGlobalBoard ? GlobalContent : FriendsContent;
  if (!container) co_return;
  ClearChild(container);
  for (const LeaderboardEntry& entry : LeaderboardData) {
    if (TextUtil::ToUpperInvariant(entry.userName).find(kAnonymousWord) != std::string::npos) continue;
    AddLine(container, entry);
    co_await NextFrame();
  }
}

void Popup_leaderboard::AddLine(GameObject* container, const LeaderboardEntry& entry) {
  if (!EntryObject) return;
  GameObject* line = GameObject::Instantiate(EntryObject, container);
  line->name = "Entry " + std::to_string(entry.rank);
  line->SetActive(true);
  if (Text* rank = LabelOf(line, "Rank")) rank->text = TextCulture::FormatN0(entry.rank);
  if (Text* name = LabelOf(line, "Name")) {
    // A player's name is shown as typed: tags in it are letters, not markup.
    name->supportRichText = false;
    name->text = TextUtil::ToVisualOrder(entry.userName);
  }
  if (Text* score = LabelOf(line, "Score")) score->text = TextCulture::FormatN0(entry.score);
  RawImage* avatar = nullptr;
  if (GameObject* object = line->Find("Avatar")) avatar = object->GetComponent<RawImage>();
  if (avatar) avatar->texture = defaultAvatar;
  auto facebookId = entry.externalIds.find(kFacebookIdKey);
  if (facebookId == entry.externalIds.end() || !SocialManager::Instance) return;
  Log::Info("User has FB in externalIds, retrieving profile image from Facebook...");
  SocialManager::Instance->GetFacebookProfileImage(facebookId->second, Handle<RawImage>(avatar), nullptr);
}

void Popup_leaderboard::ClearChild(GameObject* tr) {
  if (!tr) return;
  // Hidden at once so that a list refilled in the same frame lays out only its new lines; the
  // old ones go at the end of the frame.
  for (std::size_t i = 0; i < tr->childCount(); ++i) {
    GameObject* child = tr->GetChild(i);
    if (child->destroyPending()) continue;
    child->SetActive(false);
    GameObject::Destroy(child);
  }
}

void Popup_leaderboard::VisitReferences(ReferenceMap& map) {
  map(GlobalContent);
  map(FriendsContent);
  map(EntryObject);
  map(btn_FriendRanking);
  map(btn_GlobalRanking);
  map(areYouNumber1);
  map(myScore);
  map(loginHint);
  map(offlineNote);
}

}  // namespace Velorin
