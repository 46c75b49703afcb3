#include "online/gs_manager.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/backend/backend_client.h"
#include "platform/engine/log.h"
#include "platform/social/social_sdk.h"

namespace Velorin {

namespace {

// The backend counts in 64 bits, the records in 32: a value out of range is held at the nearest
// end instead of wrapping into a wrong sign.
std::int32_t ToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

LeaderboardEntry ToEntry(const BackendLeaderboardLine& line, const std::string& scoreColumn) {
  LeaderboardEntry entry;
  entry.userId = line.userId;
  entry.userName = line.userName;
  entry.externalIds = line.externalIds;
  entry.rank = ToInt32(line.rank.value_or(0));
  entry.when = line.when;
  entry.city = line.city;
  entry.country = line.country;
  auto column = line.numbers.find(scoreColumn);
  entry.score = column == line.numbers.end() ? 0 : ToInt32(column->second);
  return entry;
}

}  // namespace

void GSManager::GetLeaderboard(bool friendsOnly, LeaderboardCallback callback) {
  GetLeaderboard(friendsOnly, kTotalLeaderboard, std::move(callback));
}

void GSManager::GetLeaderboard(bool friendsOnly, const std::string& leaderboardID, LeaderboardCallback callback) {
  BackendClient& client = BackendClient::Current();
  if (!callback || !client.HasAuthenticatedPlayer() || !client.Available()) return;
  Log::Info("Getting leaderboard: " + leaderboardID);

  LeaderboardDataRequest request;
  request.shortCode = leaderboardID;
  request.social = friendsOnly;
  request.entryCount = kLeaderboardEntryCount;
  request.dontErrorOnNotSocial = true;
  client.SendLeaderboardData(std::move(request), [leaderboardID, callback](const LeaderboardDataAnswer& answer) {
    if (!answer.errorsJson.empty()) {
      Log::Error("Leaderboard Error: \n" + answer.errorsJson);
      callback({});
      return;
    }
    Log::Warning("<color=Yellow>" + answer.dataJson + "</color>");
    Log::Info("TRIED GETTING: " + leaderboardID + " and received data for: " + answer.shortCode);

    // Only the total board keeps its score in the column "totalScore"; the id is compared
    // exactly, so a differently cased one reads "score".
    const std::string scoreColumn = leaderboardID == kTotalLeaderboard ? "totalScore" : "score";
    // A line without a rank has no place on the board: it goes after every ranked line.
    std::vector<const BackendLeaderboardLine*> lines;
    lines.reserve(answer.lines.size());
    for (const auto& line : answer.lines) lines.push_back(&line);
    std::stable_sort(lines.begin(), lines.end(), [](const BackendLeaderboardLine* a, const BackendLeaderboardLine* b) {
      if (a->rank.has_value() != b->rank.has_value()) return a->rank.has_value();
      return a->rank.value_or(0) < b->rank.value_or(0);
    });
    std::vector<LeaderboardEntry> entries;
    entries.reserve(lines.size());
    for (const auto* line : lines) entries.push_back(ToEntry(*line, scoreColumn));
    callback(std::move(entries));
  });
}

void GSManager::SubmitScore(std::int32_t score, const std::string& leaderboardID) {
  if (!SocialSdk::Current().IsLoggedIn()) return;
  LogEventRequest request;
  request.eventKey = kSubmitScoreEvent;
  request.attributes = {{"score", std::int64_t{score}}, {"totalScore", std::int64_t{score}}, {"category", leaderboardID}};
  request.durable = true;
  BackendClient::Current().SendLogEvent(std::move(request), [](const LogEventAnswer& answer) {
    if (!answer.errorsJson.empty())
      Log::Error(answer.errorsJson);
    else
      Log::Warning("Score submitted to server.");
  });
}

}  // namespace Velorin
