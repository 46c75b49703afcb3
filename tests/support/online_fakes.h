/*
 * Replaces the backend client and the social SDK with objects whose request calls just move their
 * arguments into vectors. A test then picks an entry by its index and runs the stored callback
 * with an answer of its choosing. Answered entries stay in place, so an index keeps meaning the
 * order of arrival for the whole test. What the state queries report comes from public fields that
 * the test sets directly.
 */
#pragma once
// Fakes of the online facilities: they record every request and answer only when a test tells
// them to, the way the real ones answer later on the main thread. Install one with
// InstallFakeBackend / InstallFakeSocial; tearing the world down puts the offline forms back.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/backend_client.h"
#include "platform/social/social_sdk.h"

namespace Velorin::Testing {

// A request the fake holds until the test answers it.
template <class Request, class Callback>
struct Pending {
  // Owned by the entry, so a test can still inspect it long after the sending call has returned.
  Request request;
  Callback callback;
};

// Fills the request slot for calls that carry only a callback, so that they can use Pending too.
struct NoRequest {};

class FakeBackendClient : public BackendClient {
 public:
  bool available = true;
  std::string playerId = "player-1";  // empty: no authenticated player
  // Not derived from the held requests: a test that wants the client to look busy has to set this
  // to false itself.
  bool idle = true;

  // Changing `available` does not call this. A test that wants to announce the change must invoke
  // the handler too.
  AvailabilityHandler availabilityHandler;
  int reconnects = 0;
  int forgets = 0;
  // Neither sending nor answering a request touches `playerId`; a test that plays out a login sets
  // the id itself.
  std::vector<Pending<DeviceAuthenticationRequest, DeviceAuthenticationCallback>> deviceRequests;
  std::vector<Pending<SocialConnectRequest, SocialConnectCallback>> connectRequests;
  std::vector<Pending<NoRequest, AccountDetailsCallback>> accountRequests;
  std::vector<Pending<LeaderboardDataRequest, LeaderboardDataCallback>> leaderboardRequests;
  std::vector<Pending<PlayerEntriesRequest, PlayerEntriesCallback>> playerEntriesRequests;
  std::vector<Pending<NoRequest, GameFriendsCallback>> friendsRequests;
  std::vector<Pending<LogEventRequest, LogEventCallback>> eventRequests;

  bool Available() const override { return available; }
  bool HasAuthenticatedPlayer() const override { return !playerId.empty(); }
  std::string AuthenticatedPlayerId() const override { return playerId; }
  void SetAvailabilityHandler(AvailabilityHandler handler) override {
    // One handler is kept, so a later call replaces the earlier one.
    availabilityHandler = std::move(handler);
  }
  void Reconnect() override { ++reconnects; }

  void SendDeviceAuthentication(DeviceAuthenticationRequest request,
                                DeviceAuthenticationCallback callback) override {
    deviceRequests.push_back({std::move(request), std::move(callback)});
  }
  void ForgetPlayer() override {
    ++forgets;
    // An empty id is how this fake says there is no player, so HasAuthenticatedPlayer turns false
    // at once.
    playerId.clear();
  }
  void SendSocialConnect(SocialConnectRequest request, SocialConnectCallback callback) override {
    connectRequests.push_back({std::move(request), std::move(callback)});
  }
  void SendAccountDetails(AccountDetailsCallback callback) override {
    // The inner braces build the empty NoRequest.
    accountRequests.push_back({{}, std::move(callback)});
  }
  void SendLeaderboardData(LeaderboardDataRequest request, LeaderboardDataCallback callback) override {
    leaderboardRequests.push_back({std::move(request), std::move(callback)});
  }
  void SendPlayerEntries(PlayerEntriesRequest request, PlayerEntriesCallback callback) override {
    playerEntriesRequests.push_back({std::move(request), std::move(callback)});
  }
  void SendListGameFriends(GameFriendsCallback callback) override {
    friendsRequests.push_back({{}, std::move(callback)});
  }
  void SendLogEvent(LogEventRequest request, LogEventCallback callback) override {
    eventRequests.push_back({std::move(request), std::move(callback)});
  }
  bool Idle() const override { return idle; }

  // Answers the leaderboard request with that index.
  void AnswerLeaderboard(std::size_t index, const LeaderboardDataAnswer& answer) {
    // If fewer requests were sent than the test expects, at() throws instead of reading past the
    // end. Answering the same index twice runs its callback twice.
    leaderboardRequests.at(index).callback(answer);
  }
  void AnswerEvent(std::size_t index, const LogEventAnswer& answer) {
    eventRequests.at(index).callback(answer);
  }
};

class FakeSocialSdk : public SocialSdk {
 public:
  // Starts logged in. The login calls do not change this, so a test that grants a login sets it
  // before running the callback.
  bool loggedIn = true;
  std::string accessToken = "access-token";
  bool idle = true;

  // Initialization stays unfinished until the test runs the callback held here.
  std::vector<std::function<void()>> initCallbacks;
  struct PendingLogin {
    std::vector<std::string> permissions;
    // Tells the two kinds of login apart, since both go into one list in the order they were made.
    bool publish = false;
    LoginCallback callback;
  };
  std::vector<PendingLogin> loginRequests;
  int logouts = 0;
  struct PendingPicture {
    std::string path;
    GraphPictureCallback callback;
  };
  std::vector<PendingPicture> pictureRequests;

  void Init(std::function<void()> onInitComplete) override {
    initCallbacks.push_back(std::move(onInitComplete));
  }
  bool IsLoggedIn() const override { return loggedIn; }
  void LogInWithReadPermissions(std::vector<std::string> permissions, LoginCallback callback) override {
    loginRequests.push_back({std::move(permissions), false, std::move(callback)});
  }
  void LogInWithPublishPermissions(std::vector<std::string> permissions, LoginCallback callback) override {
    loginRequests.push_back({std::move(permissions), true, std::move(callback)});
  }
  void LogOut() override {
    ++logouts;
    // This also empties what AccessToken returns, although the `accessToken` text is kept and
    // comes back once `loggedIn` is true again.
    loggedIn = false;
  }
  std::string AccessToken() const override { return loggedIn ? accessToken : std::string(); }
  void GraphPictureRequest(std::string path, GraphPictureCallback callback) override {
    pictureRequests.push_back({std::move(path), std::move(callback)});
  }
  bool Idle() const override { return idle; }

  void AnswerPicture(std::size_t index, const GraphPictureAnswer& answer) {
    pictureRequests.at(index).callback(answer);
  }
};

inline std::shared_ptr<FakeBackendClient> InstallFakeBackend() {
  auto fake = std::make_shared<FakeBackendClient>();
  // The test and the current client share the same object, so the test can set fields and read
  // requests while the code under test uses it.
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
  // Must come before the next line, which moves the name away. Line("Ann", 3, 120) gets the id
  // "id-Ann", rank 3 and 120 under "score".
  line.userId = "id-" + userName;
  line.userName = std::move(userName);
  line.rank = rank;
  // The score goes under the column's name, while the rank has a field of its own.
  line.numbers[column] = score;
  return line;
}

}  // namespace Velorin::Testing
