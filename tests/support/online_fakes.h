#pragma once
// Fakes of the online facilities: they record every request and answer only when a test tells
// them to, the way the real ones answer later on the main thread. Install one with
// InstallFakeBackend / InstallFakeSocial; tearing the world down puts the offline forms back.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/backend_client.h"
#include "platform/social/social_sdk.h"

namespace Velorin::Testing {

class FakeBackendClient : public BackendClient {
 public:
  bool available = true;
  std::string playerId = "player-1";  // empty: no authenticated player

  struct PendingLeaderboard {
    LeaderboardDataRequest request;
    LeaderboardDataCallback callback;
  };
  struct PendingEvent {
    LogEventRequest request;
    LogEventCallback callback;
  };
  std::vector<PendingLeaderboard> leaderboardRequests;
  std::vector<PendingEvent> eventRequests;

  bool Available() const override { return available; }
  bool HasAuthenticatedPlayer() const override { return !playerId.empty(); }
  std::string AuthenticatedPlayerId() const override { return playerId; }

  void SendLeaderboardData(LeaderboardDataRequest request, LeaderboardDataCallback callback) override {
    leaderboardRequests.push_back({std::move(request), std::move(callback)});
  }
  void SendLogEvent(LogEventRequest request, LogEventCallback callback) override {
    eventRequests.push_back({std::move(request), std::move(callback)});
  }

  // Answers the leaderboard request with that index.
  void AnswerLeaderboard(std::size_t index, const LeaderboardDataAnswer& answer) {
    leaderboardRequests.at(index).callback(answer);
  }
  void AnswerEvent(std::size_t index, const LogEventAnswer& answer) { eventRequests.at(index).callback(answer); }
};

class FakeSocialSdk : public SocialSdk {
 public:
  bool loggedIn = true;

  struct PendingPicture {
    std::string path;
    GraphPictureCallback callback;
  };
  std::vector<PendingPicture> pictureRequests;

  bool IsLoggedIn() const override { return loggedIn; }
  void GraphPictureRequest(std::string path, GraphPictureCallback callback) override {
    pictureRequests.push_back({std::move(path), std::move(callback)});
  }
  void AnswerPicture(std::size_t index, const GraphPictureAnswer& answer) { pictureRequests.at(index).callback(answer); }
};

inline std::shared_ptr<FakeBackendClient> InstallFakeBackend() {
  auto fake = std::make_shared<FakeBackendClient>();
  BackendClient::SetCurrent(fake);
  return fake;
}

inline std::shared_ptr<FakeSocialSdk> InstallFakeSocial() {
  auto fake = std::make_shared<FakeSocialSdk>();
  SocialSdk::SetCurrent(fake);
  return fake;
}

// A leaderboard line with a rank and a score in the column `column`.
inline BackendLeaderboardLine Line(std::string userName, std::int64_t rank, std::int64_t score,
                                   const std::string& column = "score") {
  BackendLeaderboardLine line;
  line.userId = "id-" + userName;
  line.userName = std::move(userName);
  line.rank = rank;
  line.numbers[column] = score;
  return line;
}

}  // namespace Velorin::Testing
