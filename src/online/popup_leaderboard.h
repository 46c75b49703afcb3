#pragma once
// The panel of the leaderboard screen: each time it is shown it empties both lists, asks for
// the player's own line and for the global and the friends list of the total board, and fills
// each list one line per frame once the player is logged in to the social network.
#include <string>
#include <vector>

#include "online/user.h"
#include "platform/engine/component.h"
#include "platform/engine/sequence.h"
#include "platform/engine/statics.h"
#include "platform/engine/texture.h"

namespace Velorin {

class GameObject;
class Text;

class Popup_leaderboard : public Component {
 public:
  static inline StaticInstance<Popup_leaderboard> Instance;

  static constexpr const char* kGlobalBoard = "Global";
  static constexpr const char* kFriendsBoard = "Friends";
  // Names holding this word, in any case, belong to accounts never connected to the network.
  static constexpr const char* kAnonymousWord = "ANONYMOUS";

  GameObject* GlobalContent = nullptr;
  GameObject* FriendsContent = nullptr;
  // One list line, kept hidden: children "Rank", "Name", "Score" (labels) and "Avatar" (a raw
  // image).
  GameObject* EntryObject = nullptr;
  Text* btn_FriendRanking = nullptr;
  Text* btn_GlobalRanking = nullptr;
  Text* areYouNumber1 = nullptr;
  TexturePtr defaultAvatar;
  Text* myScore = nullptr;
  // The line of the login window that says what logging in is for; optional.
  Text* loginHint = nullptr;
  // The line over the lists while the game backend cannot be reached; shown only then.
  Text* offlineNote = nullptr;

  void Awake() override { Instance = this; }
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void Localize();
  void GetLeaderboards();
  // Fills the list named "Global" or "Friends", one line per frame, after the social login.
  Sequence FillLeaderboard(std::string BoardToFill, std::vector<LeaderboardEntry> LeaderboardData);
  // Removes every child of the container.
  static void ClearChild(GameObject* tr);

  void VisitReferences(ReferenceMap& map) override;

 private:
  void StartFill(const std::string& board, std::vector<LeaderboardEntry> entries);
  void AddLine(GameObject* container, const LeaderboardEntry& entry);

  long showing_ = 0;  // counts the showings, so an answer knows whether its own is still on
};

}  // namespace Velorin
