#pragma once
// The game's only contact with the hosted game backend, through the current BackendClient. It
// signs the device in anonymously once the backend is reachable, connects the social-network
// account after a social login, keeps User::current in step with the backend's account details,
// reads leaderboards and the player's own ranking, lists game friends and submits a finished
// quiz's score. Nothing polls the backend: everything follows the facility's availability and
// answers. Only the operations tied to the scene object belong to the instance; the rest are
// static and work without one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/user.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/statics.h"

namespace Velorin {

class GSManager : public Component {
 public:
  using LeaderboardCallback = std::function<void(std::vector<LeaderboardEntry>)>;
  using PersonalRankingCallback = std::function<void(LeaderboardEntry)>;

  // Raised after User::current has been replaced from fresh account details.
  static inline StaticEvent<> OnAccountDetailsReceived;
  static inline StaticInstance<GSManager> Instance;

  static constexpr const char* kAnonymousName = "Anonymous";
  static constexpr const char* kTotalLeaderboard = "quizRankingsTotal";
  static constexpr const char* kTotalScoreColumn = "totalScore";
  static constexpr const char* kScoreColumn = "score";
  static constexpr int kLeaderboardEntryCount = 100;
  static constexpr const char* kSubmitScoreEvent = "SubmitScoreForCategory";
  static constexpr const char* kCategoryAttribute = "category";

  // A copy of User::current, taken each frame; nothing else reads it.
  std::shared_ptr<User> currentUser;

  void Awake() override { Instance = this; }
  void Start() override { RegisterListeners(); }
  void Update() override;
  void OnDestroy() override;

  // Hands the availability handler to the facility and follows the social login.
  void RegisterListeners();
  // Reachable: sign the device in. Unreachable: ask the facility to try again.
  void OnAvailabilityChanged(bool available);
  // Anonymous sign-in, or a refresh of the account when the facility already holds a player.
  void AuthenticateWithDevice();
  void SocialManager_FBLoginSuccess(std::string accessToken);
  // After a logout the device plays as a new anonymous player: the logged-out player's record
  // goes at once, and the device signs in again.
  void SocialManager_FBLogoutDone();

  // Links the social-network account to the account the device is signed in with. The facility
  // holds the request until the backend is there and the device is signed in.
  static void AuthenticateWithFacebook(const std::string& accessToken);
  // Replaces User::current with a new record built from the backend's account details.
  static void GetUserAccountDetails();

  // The total board "quizRankingsTotal".
  static void GetLeaderboard(bool friendsOnly, LeaderboardCallback callback);
  // Asks for the first 100 entries of a board. Without a callback, without an authenticated
  // player or while the backend is unavailable nothing is sent and the callback never runs.
  // Otherwise the callback gets the ranked entries ordered by rank (ties in the answer's order),
  // or an empty list when the backend reports errors.
  static void GetLeaderboard(bool friendsOnly, const std::string& leaderboardID,
                             LeaderboardCallback callback);
  // The player's own line on the total board. The callback runs only for an answer without
  // errors that holds such a line and that the JSON mapper reads whole.
  static void GetPersonalRanking(PersonalRankingCallback callback);
  // Fills User::current's friends; each friend's picture follows when it arrives.
  static void GetGameFriends();
  // Sends a finished quiz's score as the durable event "SubmitScoreForCategory" for a category's
  // leaderboard id, only while the player is logged in to the social network. The facility keeps
  // a durable event until the backend takes it, so availability is not checked here.
  static void SubmitScore(std::int32_t score, const std::string& category);
};

}  // namespace Velorin
