#pragma once
// The game-backend client facility over HTTP: the routes of velorin-server (server/README.md)
// on one worker lane ("api", one thread, first in first out), answers handed to the main thread.
//
// Availability: GET /v1/health at construction; any answer marks the backend available, a
// failure to reach it unavailable. While it is unavailable the facility asks again after
// back-offs of 1, 2, 4, 8, 16 and then 30 s (each ±20 %), reset by a success; Reconnect() asks
// again after the current back-off. Each change (and the first finding) calls the handler once
// and writes one info line.
//
// Sessions: the device credential and the session live in the online store, so a player
// signed in on an earlier run is still signed in. An answer 401 to a request that carried the
// session drops it, signs the device in again with its stored credential (the same player) and
// sends that request once more. A sign-in answered "not now" (429, 5xx) or with something that
// is no session is sent again after the back-off below; its caller hears only how it ended.
//
// Waits: a request worth sending again waits 1 s, doubling up to 5 min (each ±20 %), or the
// answer's Retry-After when that is longer, held to 1 s … 1 h whatever number it names. Every
// number that comes from outside (an answer, a row kept on disk) is held to a sane range
// before any arithmetic, and no answer is read past the lane's cap.
//
// The social connect is held, its token in memory only, until the backend is available and a
// session exists; then it is sent. Durable events are rows of the store's outbox, written before
// SendLogEvent returns, and sent oldest first, one at a time, while a session exists and, while
// the social SDK is logged in, only after this run's connect has been answered. Only the
// backend's own answer for the event ({"counted":true|false}) ends a row. Secrets never
// reach the log: no body of an auth route, no Authorization header, no token.
//
// A score counts for the player who earned it: each row notes the social identity logged in
// when it was kept, and goes out only under a session this run's connect has given to that
// identity. Rows of another identity (a player who logged out before they were delivered) wait
// for that identity's next connect on this device. A logout renews the device credential, so the
// device then plays as a new anonymous player and never again under the logged-out account. A connect the
// backend refuses because the identity is in use connects nobody: the rows of its identity wait.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/backend/backend_client.h"
#include "platform/backend/backend_config.h"
#include "platform/backend/online_store.h"
#include "platform/net/http_lane.h"
#include "platform/net/real_time_timer.h"

namespace Velorin {

struct NetworkBackendOptions {
  // Multiplies every wait (back-offs and Retry-After); tests make the waits short.
  double backOffScale = 1.0;
  HttpLaneOptions lane;
};

class NetworkBackendClient final : public BackendClient {
 public:
  NetworkBackendClient(BackendUrl url, std::shared_ptr<OnlineStore> store,
                       NetworkBackendOptions options = {});
  ~NetworkBackendClient() override;
  NetworkBackendClient(const NetworkBackendClient&) = delete;
  NetworkBackendClient& operator=(const NetworkBackendClient&) = delete;

  bool Available() const override { return available_.value_or(false); }
  bool HasAuthenticatedPlayer() const override { return session_.has_value(); }
  std::string AuthenticatedPlayerId() const override { return session_ ? session_->playerId : std::string(); }

  void SetAvailabilityHandler(AvailabilityHandler handler) override;
  void Reconnect() override;

  void SendDeviceAuthentication(DeviceAuthenticationRequest request,
                                DeviceAuthenticationCallback callback) override;
  void ForgetPlayer() override;
  void SendSocialConnect(SocialConnectRequest request, SocialConnectCallback callback) override;
  void SendAccountDetails(AccountDetailsCallback callback) override;
  void SendLeaderboardData(LeaderboardDataRequest request, LeaderboardDataCallback callback) override;
  void SendPlayerEntries(PlayerEntriesRequest request, PlayerEntriesCallback callback) override;
  void SendListGameFriends(GameFriendsCallback callback) override;
  void SendLogEvent(LogEventRequest request, LogEventCallback callback) override;

  bool Idle() const override;

 private:
  using Answer = std::function<void(const HttpResponse&)>;

  struct Call {
    std::string method = "GET";
    std::string path;
    std::string body;
    bool authenticated = true;  // carries the session and is sent again after a 401

    static Call Get(std::string path) { return {"GET", std::move(path), {}, true}; }
    static Call Post(std::string path, std::string body) {
      return {"POST", std::move(path), std::move(body), true};
    }
  };
  struct HeldConnect {
    SocialConnectRequest request;
    SocialConnectCallback callback;
    std::string identity;  // who was logged in to the social SDK when it was asked for
  };

  // Runs `work` on the main thread in a later frame, never inside the caller, unless the
  // facility is gone by then.
  void Later(std::function<void()> work);
  std::function<void(const HttpResponse&)> Guarded(Answer answer);
  void Send(Call call, Answer answer, bool resent = false);
  void OnAnswer(const Call& call, const std::string& tokenUsed, const Answer& answer, bool resent,
                const HttpResponse& response);

  void CheckHealth();
  void ScheduleHealth();
  void SetAvailable(bool available);

  void AuthenticateDevice(const std::string& displayName,
                          std::function<void(const HttpResponse&, const std::string& redactedJson,
                                             std::optional<bool> newPlayer, bool signedIn)>
                              done,
                          int attempt = 1);
  void Reauthenticate();
  void KeepSession(StoredSession session);

  void PumpConnect();
  bool OutboxMayDeliver() const;
  // The identity logged in to the social SDK, as the remembered login names it; empty when none.
  std::string LoggedInIdentity() const;
  // The oldest row that may go out under the session as it is.
  std::optional<OutboxRow> NextDeliverableRow() const;
  void PumpOutbox();
  void WakeOutboxAt(std::int64_t atMs);
  void OnEventAnswer(const OutboxRow& row, const HttpResponse& response);

  std::chrono::milliseconds BackOff(double seconds);
  std::chrono::milliseconds RetryWait(const HttpResponse& response, int attempts);
  static std::int64_t NowMs();

  BackendUrl url_;
  std::shared_ptr<OnlineStore> store_;
  NetworkBackendOptions options_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  PendingWork later_;
  std::minstd_rand jitter_;

  AvailabilityHandler handler_;
  std::optional<bool> available_;
  int healthFailures_ = 0;
  bool healthPending_ = false;  // a check is scheduled or in flight

  std::optional<StoredSession> session_;
  bool reauthenticating_ = false;
  std::vector<std::function<void(bool signedIn)>> waitingForSession_;

  std::deque<HeldConnect> heldConnects_;
  // Counts ForgetPlayer calls: a connect answered after one is the forgotten player's.
  int forgotten_ = 0;
  bool connectInFlight_ = false;
  bool connectAnswered_ = false;  // this run's social connect has been answered
  // The identity this run's last successful connect gave the session to.
  std::optional<std::string> connectedIdentity_;
  int connectFailures_ = 0;  // answers "not now" in a row

  bool eventInFlight_ = false;
  std::optional<std::int64_t> outboxWakeAt_;
  std::map<std::string, LogEventCallback, std::less<>> eventCallbacks_;  // this run's events by id

  // Last, so that they stop (and join) before anything their work refers to goes.
  std::unique_ptr<RealTimeTimer> timer_;
  std::unique_ptr<HttpLane> lane_;
};

}  // namespace Velorin
