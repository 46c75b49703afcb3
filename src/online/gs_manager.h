#pragma once
// The game's contact with the hosted game backend, through the current BackendClient. The
// operations the quiz needs are static and work without an instance: reading a leaderboard and
// submitting a finished quiz's score.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "online/user.h"
#include "platform/engine/component.h"
#include "platform/engine/statics.h"

namespace Velorin {

class GSManager : public Component {
 public:
  using LeaderboardCallback = std::function<void(std::vector<LeaderboardEntry>)>;

  static inline StaticInstance<GSManager> Instance;

  static constexpr const char* kTotalLeaderboard = "quizRankingsTotal";
  static constexpr int kLeaderboardEntryCount = 100;
  static constexpr const char* kSubmitScoreEvent = "SubmitScoreForCategory";

  // The total board "quizRankingsTotal".
  static void GetLeaderboard(bool friendsOnly, LeaderboardCallback callback);
  // Asks for the first 100 entries of a board. Without a callback, without an authenticated
  // player or while the backend is unavailable nothing is sent and the callback never runs.
  // Otherwise the callback gets the entries ordered by rank (ties in the answer's order), or an
  // empty list when the backend reports errors.
  static void GetLeaderboard(bool friendsOnly, const std::string& leaderboardID, LeaderboardCallback callback);
  // Sends a finished quiz's score as the durable event "SubmitScoreForCategory" for a category's
  // leaderboard id, only while the player is logged in to the social network. The facility keeps
  // a durable event until the backend takes it, so availability is not checked here.
  static void SubmitScore(std::int32_t score, const std::string& leaderboardID);

  void Awake() override { Instance = this; }
};

}  // namespace Velorin
