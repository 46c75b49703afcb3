#include "platform/backend/network_backend_client.h"

#include <algorithm>
#include <utility>

#include "platform/backend/backend_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/social/social_sdk.h"

namespace Velorin {
namespace {

using BackendAnswers::ErrorsJson;

constexpr double kHealthBackOffSeconds[] = {1, 2, 4, 8, 16, 30};
constexpr double kBackOffFirstSeconds = 1;
constexpr double kBackOffLastSeconds = 300;
// Bounds on the wait an answer's Retry-After asks for, whatever number it names.
constexpr std::int64_t kRetryAfterLeastSeconds = 1;
constexpr std::int64_t kRetryAfterMostSeconds = 3600;
// Failed attempts counted beyond this all wait the last back-off step.
constexpr int kMostAttemptsCounted = 30;
// The longest session lifetime believed from an answer.
constexpr std::int64_t kMostSessionSeconds = std::int64_t{366} * 24 * 3600;

bool Succeeded(const HttpResponse& response) {
  return response.status >= 200 && response.status < 300 && response.transportError.empty();
}

// The backend is there but cannot do it now (busy, too many requests, failing): worth sending
// again after a wait.
bool NotNow(const HttpResponse& response) { return response.status == 429 || response.status >= 500; }

// Statuses that mean the event itself is wrong: sending it again would never succeed, and a
// row that stays would hold every later one back.
bool RefusedForGood(int status) { return status == 400 || status == 413 || status == 415 || status == 422; }

const char* Flag(bool value) { return value ? "true" : "false"; }

// An answer made on the device for a request that was never sent.
HttpResponse LocalFailure(const std::string& code) {
  HttpResponse response;
  response.transportError = code;
  return response;
}

// Reads a successful answer with `read`, or hands on the errors of any other.
template <class AnswerT, class Reader, class Callback>
std::function<void(const HttpResponse&)> Reading(Reader read, Callback callback) {
  return [read, callback = std::move(callback)](const HttpResponse& response) {
    AnswerT answer;
    if (Succeeded(response)) {
      auto got = read(response.body);
      if (got) {
        answer = std::move(got.value());
      } else {
        answer.errorsJson = got.error();
      }
    } else {
      answer.errorsJson = ErrorsJson(response);
    }
    if (callback) callback(answer);
  };
}

}  // namespace

NetworkBackendClient::NetworkBackendClient(BackendUrl url, std::shared_ptr<OnlineStore> store,
                                           NetworkBackendOptions options)
    : url_(std::move(url)),
      store_(store ? std::move(store) : std::make_shared<OnlineStore>()),
      options_(options),
      jitter_(std::random_device{}()),
      session_(store_->Session()),
      timer_(std::make_unique<RealTimeTimer>()),
      lane_(std::make_unique<HttpLane>(url_.ToString(), options_.lane)) {
  CheckHealth();
}

NetworkBackendClient::~NetworkBackendClient() {
  // Answers still queued for the main thread find the facility gone and do nothing.
  alive_.reset();
  lane_.reset();
  timer_.reset();
}

std::int64_t NetworkBackendClient::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::chrono::milliseconds NetworkBackendClient::BackOff(double seconds) {
  std::uniform_real_distribution<double> spread(0.8, 1.2);
  return std::chrono::milliseconds(
      static_cast<std::int64_t>(seconds * 1000 * spread(jitter_) * options_.backOffScale));
}

// The wait before attempt `attempts` + 1: the back-off of 1 s doubling up to 5 min, or the
// answer's Retry-After held to 1 s … 1 h when it asks for longer.
std::chrono::milliseconds NetworkBackendClient::RetryWait(const HttpResponse& response, int attempts) {
  const int step = std::clamp(attempts, 1, kMostAttemptsCounted) - 1;
  const double seconds = std::min(kBackOffLastSeconds, kBackOffFirstSeconds * (1 << std::min(step, 9)));
  std::chrono::milliseconds wait = BackOff(seconds);
  if (response.retryAfterSeconds >= 0) {
    const std::int64_t asked =
        std::clamp<std::int64_t>(response.retryAfterSeconds, kRetryAfterLeastSeconds, kRetryAfterMostSeconds);
    wait = std::max(wait, std::chrono::milliseconds(static_cast<std::int64_t>(static_cast<double>(asked) *
                                                                              1000 * options_.backOffScale)));
  }
  return wait;
}

void NetworkBackendClient::Later(std::function<void()> work) {
  later_.Post([alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
    if (alive.lock()) work();
  });
}

std::function<void(const HttpResponse&)> NetworkBackendClient::Guarded(Answer answer) {
  return [alive = std::weak_ptr<bool>(alive_), answer = std::move(answer)](const HttpResponse& response) {
    if (alive.lock()) answer(response);
  };
}

// ---- Requests, and the second try after a lost session ----

void NetworkBackendClient::Send(Call call, Answer answer, bool resent) {
  if (call.authenticated) {
    if (!session_ && reauthenticating_) {
      waitingForSession_.push_back([this, call, answer](bool signedIn) {
        if (signedIn) {
          Send(call, answer, true);
        } else {
          answer(LocalFailure("not_authenticated"));
        }
      });
      return;
    }
    // While the backend is known to be away a request is dropped unanswered, as the offline
    // form does: an absent server is the normal state of an offline game, not an error for a
    // caller to report. Without a session a request cannot succeed and fails at once.
    if (available_ == false) return;
    if (!session_) {
      Later([answer] { answer(LocalFailure("not_authenticated")); });
      return;
    }
  }
  HttpRequest request;
  request.method = call.method;
  request.path = call.path;
  request.body = call.body;
  std::string token;
  if (call.authenticated) {
    token = session_->token;
    request.headers.emplace_back("Authorization", "Bearer " + token);
  }
  lane_->Send(std::move(request), Guarded([this, call = std::move(call), token, answer = std::move(answer),
                                           resent](const HttpResponse& response) {
                OnAnswer(call, token, answer, resent, response);
              }));
}

void NetworkBackendClient::OnAnswer(const Call& call, const std::string& tokenUsed, const Answer& answer,
                                    bool resent, const HttpResponse& response) {
  SetAvailable(response.status != 0);
  // A 401 to the session's request means the session is gone on the backend (expired, revoked
  // or never known). A refused social token is the token's fault, not the session's.
  if (response.status == 401 && call.authenticated && !resent &&
      BackendAnswers::ErrorCode(response.body) != "invalid_access_token") {
    if (session_ && session_->token != tokenUsed) {
      // Another request signed the device in again meanwhile.
      Send(call, answer, true);
      return;
    }
    if (session_) {
      session_.reset();
      store_->DropSession();
    }
    // A request of a player who has logged out meanwhile is never sent again under the next
    // player's session.
    waitingForSession_.push_back([this, call, answer, response, era = forgotten_](bool signedIn) {
      if (signedIn && era == forgotten_) {
        Send(call, answer, true);
      } else {
        answer(response);
      }
    });
    Reauthenticate();
    return;
  }
  answer(response);
}

// ---- Availability ----

void NetworkBackendClient::CheckHealth() {
  healthPending_ = true;
  HttpRequest request;
  request.path = "/v1/health";
  lane_->Send(std::move(request), Guarded([this](const HttpResponse& response) {
                healthPending_ = false;
                if (response.status == 0) ++healthFailures_;
                SetAvailable(response.status != 0);
              }));
}

void NetworkBackendClient::ScheduleHealth() {
  healthPending_ = true;
  const int last = static_cast<int>(std::size(kHealthBackOffSeconds)) - 1;
  const int step = std::clamp(healthFailures_ - 1, 0, last);
  timer_->PostAfter(BackOff(kHealthBackOffSeconds[step]), [this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) CheckHealth();
  });
}

void NetworkBackendClient::Reconnect() {
  if (!healthPending_) ScheduleHealth();
}

void NetworkBackendClient::SetAvailable(bool available) {
  const bool changed = available_ != available;
  available_ = available;
  if (available) {
    healthFailures_ = 0;
  } else if (!healthPending_) {
    // While the backend is away the facility keeps looking for it.
    if (healthFailures_ == 0) healthFailures_ = 1;
    ScheduleHealth();
  }
  if (changed) {
    Log::Info(available ? "Backend: available at " + url_.ToString()
                        : "Backend: cannot reach " + url_.ToString() + "; trying again later");
    if (handler_) handler_(available);
  }
  if (available) {
    PumpConnect();
    PumpOutbox();
  }
}

void NetworkBackendClient::SetAvailabilityHandler(AvailabilityHandler handler) {
  handler_ = std::move(handler);
  // A handler set after the first finding still hears it, in a later frame.
  if (available_ && handler_) {
    Later([this] {
      if (handler_ && available_) handler_(*available_);
    });
  }
}

// ---- Device authentication ----

void NetworkBackendClient::KeepSession(StoredSession session) {
  store_->SaveSession(session);
  session_ = std::move(session);
}

void NetworkBackendClient::AuthenticateDevice(
    const std::string& displayName,
    std::function<void(const HttpResponse&, const std::string&, std::optional<bool>, bool)> done,
    int attempt) {
  const DeviceCredential& device = store_->Device();
  Call call;
  call.method = "POST";
  call.path = "/v1/auth/device";
  call.authenticated = false;
  call.body = BackendAnswers::DeviceAuthenticationBody(device.id, device.secret, displayName);
  Send(std::move(call), [this, displayName, done = std::move(done), attempt,
                         deviceId = device.id](const HttpResponse& response) {
    // The device was renewed (a logout) while this sign-in was out: its session is the old
    // account's, so the sign-in goes again as the new device.
    if (deviceId != store_->Device().id) return AuthenticateDevice(displayName, done, attempt);
    Result<BackendAnswers::DeviceSession> session = Result<BackendAnswers::DeviceSession>::Fail("");
    if (Succeeded(response)) session = BackendAnswers::ReadDeviceAuthentication(response.body);
    // Busy, failing, or an answer that is no session (a portal's page): signed in again after
    // the back-off; a refusal or no answer at all ends the sign-in here.
    if (NotNow(response) || (Succeeded(response) && !session)) {
      const auto wait = RetryWait(response, attempt);
      Log::Warning(std::string("Backend: the device sign-in ") +
                   (NotNow(response) ? "failed" : "got no session") + " (HTTP " +
                   std::to_string(response.status) + "); trying again in " + std::to_string(wait.count()) +
                   " ms");
      timer_->PostAfter(wait, [this, alive = std::weak_ptr<bool>(alive_), displayName, done, attempt] {
        if (alive.lock()) AuthenticateDevice(displayName, done, attempt + 1);
      });
      return;
    }
    if (!Succeeded(response)) return done(response, {}, std::nullopt, false);
    const std::int64_t lifetime = std::clamp<std::int64_t>(session->expiresIn, 0, kMostSessionSeconds);
    KeepSession({session->userId, session->authToken, NowMs() / 1000 + lifetime});
    done(response, session->redactedJson, session->newPlayer, true);
  });
}

void NetworkBackendClient::Reauthenticate() {
  if (reauthenticating_) return;
  reauthenticating_ = true;
  AuthenticateDevice("Anonymous",
                     [this](const HttpResponse&, const std::string&, std::optional<bool>, bool signedIn) {
                       reauthenticating_ = false;
                       auto waiting = std::move(waitingForSession_);
                       waitingForSession_.clear();
                       for (auto& resend : waiting) resend(signedIn);
                       PumpConnect();
                       PumpOutbox();
                     });
}

void NetworkBackendClient::SendDeviceAuthentication(DeviceAuthenticationRequest request,
                                                    DeviceAuthenticationCallback callback) {
  AuthenticateDevice(request.displayName, [this, callback = std::move(callback)](
                                              const HttpResponse& response, const std::string& redacted,
                                              std::optional<bool> newPlayer, bool signedIn) {
    DeviceAuthenticationAnswer answer;
    if (signedIn) {
      answer.redactedAnswerJson = redacted;
      answer.newPlayer = newPlayer;
    } else {
      answer.errorsJson = ErrorsJson(response);
    }
    if (callback) callback(answer);
    if (signedIn) {
      PumpConnect();
      PumpOutbox();
    }
  });
}

void NetworkBackendClient::ForgetPlayer() {
  store_->RenewDevice();
  session_.reset();
  // The logged-out player's connect, held or in flight, is theirs: nothing of it may reach the
  // new anonymous player's session.
  ++forgotten_;
  heldConnects_.clear();
  connectAnswered_ = false;
  connectedIdentity_.reset();
  Log::Info("Backend: the player logged out; the device signs in as a new anonymous player");
}

// ---- The held social connect ----

void NetworkBackendClient::SendSocialConnect(SocialConnectRequest request, SocialConnectCallback callback) {
  heldConnects_.push_back({std::move(request), std::move(callback), LoggedInIdentity()});
  PumpConnect();
}

void NetworkBackendClient::PumpConnect() {
  if (connectInFlight_ || heldConnects_.empty() || available_ != true || !session_ || reauthenticating_)
    return;
  connectInFlight_ = true;
  const SocialConnectRequest& request = heldConnects_.front().request;
  Call call;
  call.method = "POST";
  call.path = "/v1/auth/social";
  call.body = BackendAnswers::SocialConnectBody(request);
  Send(std::move(call), [this, era = forgotten_](const HttpResponse& response) {
    connectInFlight_ = false;
    if (era != forgotten_) return PumpConnect();
    // Not answered by the backend (no answer, busy, too many requests): the connect is held
    // again and sent when the backend is back, or after a wait.
    if (response.status == 0 || NotNow(response)) {
      if (response.status != 0) {
        connectInFlight_ = true;  // nothing else goes out before the wait is over
        timer_->PostAfter(RetryWait(response, ++connectFailures_),
                          [this, alive = std::weak_ptr<bool>(alive_)] {
                            if (!alive.lock()) return;
                            connectInFlight_ = false;
                            PumpConnect();
                          });
      }
      return;
    }
    connectFailures_ = 0;
    HeldConnect held = std::move(heldConnects_.front());
    heldConnects_.pop_front();
    // Refused because the identity belongs elsewhere: the session is still another player's,
    // so nothing may go out as if this identity were connected.
    if (BackendAnswers::ErrorCode(response.body) != "identity_in_use") connectAnswered_ = true;
    SocialConnectAnswer answer;
    if (Succeeded(response)) {
      connectedIdentity_ = held.identity;
      auto connection = BackendAnswers::ReadSocialConnect(response.body);
      if (connection) {
        answer.newPlayer = connection->newPlayer;
        // The backend may move this device to the player the identity belongs to; the session
        // then belongs to that player.
        if (session_ && !connection->userId.empty() && connection->userId != session_->playerId) {
          StoredSession moved = *session_;
          moved.playerId = connection->userId;
          KeepSession(std::move(moved));
        }
      } else {
        answer.errorsJson = connection.error();
      }
    } else {
      answer.errorsJson = ErrorsJson(response);
    }
    if (held.callback) held.callback(answer);
    PumpConnect();
    PumpOutbox();
  });
}

// ---- Reading requests ----

void NetworkBackendClient::SendAccountDetails(AccountDetailsCallback callback) {
  Send(Call::Get("/v1/account"),
       Reading<AccountDetailsAnswer>(BackendAnswers::ReadAccountDetails, std::move(callback)));
}

void NetworkBackendClient::SendLeaderboardData(LeaderboardDataRequest request,
                                               LeaderboardDataCallback callback) {
  std::string path = "/v1/leaderboards/" + PercentEncode(request.shortCode) +
                     "?social=" + Flag(request.social) +
                     "&dontErrorOnNotSocial=" + Flag(request.dontErrorOnNotSocial);
  if (request.entryCount > 0) path += "&entryCount=" + std::to_string(request.entryCount);
  Send(Call::Get(std::move(path)),
       Reading<LeaderboardDataAnswer>(BackendAnswers::ReadLeaderboardData, std::move(callback)));
}

void NetworkBackendClient::SendPlayerEntries(PlayerEntriesRequest request, PlayerEntriesCallback callback) {
  std::string path = "/v1/leaderboards/me";
  for (std::size_t i = 0; i < request.boards.size(); ++i)
    path += (i == 0 ? "?boards=" : ",") + PercentEncode(request.boards[i]);
  Send(Call::Get(std::move(path)),
       Reading<PlayerEntriesAnswer>(BackendAnswers::ReadPlayerEntries, std::move(callback)));
}

void NetworkBackendClient::SendListGameFriends(GameFriendsCallback callback) {
  Send(Call::Get("/v1/friends"),
       Reading<GameFriendsAnswer>(BackendAnswers::ReadGameFriends, std::move(callback)));
}

// ---- Events and the outbox ----

void NetworkBackendClient::SendLogEvent(LogEventRequest request, LogEventCallback callback) {
  const std::string eventId = NewEventId();
  const std::string body = BackendAnswers::EventBody(request, eventId);
  if (request.durable && store_->AddOutboxRow(eventId, body, NowMs(), LoggedInIdentity())) {
    eventCallbacks_.emplace(eventId, std::move(callback));
    // Sent from a later frame, so the callback never runs inside this call.
    Later([this] { PumpOutbox(); });
    return;
  }
  // A plain event, or one the store could not keep: sent once, as it is.
  Send(Call::Post("/v1/events", body), [callback = std::move(callback)](const HttpResponse& response) {
    LogEventAnswer answer;
    if (!Succeeded(response)) answer.errorsJson = ErrorsJson(response);
    if (callback) callback(answer);
  });
}

bool NetworkBackendClient::OutboxMayDeliver() const {
  if (available_ != true || !session_ || reauthenticating_) return false;
  // A logged-in player's scores count for the connected account, so they wait for the connect.
  if (SocialSdk::Current().IsLoggedIn() &&
      (!connectAnswered_ || connectInFlight_ || !heldConnects_.empty())) {
    return false;
  }
  return true;
}

std::string NetworkBackendClient::LoggedInIdentity() const {
  if (!SocialSdk::Current().IsLoggedIn()) return {};
  auto login = store_->SocialLogin();
  return login ? login->userId : std::string();
}

std::optional<OutboxRow> NetworkBackendClient::NextDeliverableRow() const {
  // Rows kept before rows noted their owner go as they always did: once this run's connect has
  // been answered, or at once while nobody is logged in.
  const bool unowned = !SocialSdk::Current().IsLoggedIn() || connectAnswered_;
  return store_->NextOutboxRowOf(connectedIdentity_, unowned);
}

void NetworkBackendClient::PumpOutbox() {
  if (eventInFlight_ || !OutboxMayDeliver()) return;
  auto row = NextDeliverableRow();
  if (!row) return;
  const std::int64_t now = NowMs();
  // A row kept with a wait beyond any this facility sets (a clock set back, a damaged file)
  // waits the longest wait from now instead.
  const std::int64_t latest = now + kRetryAfterMostSeconds * 1000;
  if (row->nextAttemptAtMs > latest) {
    store_->PostponeOutboxRow(row->seq, std::clamp(row->attempts, 0, kMostAttemptsCounted), latest);
    return WakeOutboxAt(latest);
  }
  if (row->nextAttemptAtMs > now) return WakeOutboxAt(row->nextAttemptAtMs);
  eventInFlight_ = true;
  Send(Call::Post("/v1/events", row->body), [this, row = *row](const HttpResponse& response) {
    eventInFlight_ = false;
    OnEventAnswer(row, response);
    PumpOutbox();
  });
}

void NetworkBackendClient::WakeOutboxAt(std::int64_t atMs) {
  if (outboxWakeAt_ && *outboxWakeAt_ <= atMs) return;
  outboxWakeAt_ = atMs;
  timer_->PostAfter(std::chrono::milliseconds(std::max<std::int64_t>(0, atMs - NowMs())),
                    [this, atMs, alive = std::weak_ptr<bool>(alive_)] {
                      if (!alive.lock()) return;
                      if (outboxWakeAt_ == atMs) outboxWakeAt_.reset();
                      PumpOutbox();
                    });
}

void NetworkBackendClient::OnEventAnswer(const OutboxRow& row, const HttpResponse& response) {
  auto finish = [&](const std::string& errors) {
    store_->DeleteOutboxRow(row.seq);
    auto found = eventCallbacks_.find(row.eventId);
    if (found != eventCallbacks_.end()) {
      LogEventCallback callback = std::move(found->second);
      eventCallbacks_.erase(found);
      if (callback) callback({errors});
    } else if (errors.empty()) {
      Log::Info("Backend: delivered an event kept from an earlier run (" + row.eventId + ")");
    }
  };
  // Only the backend's own answer for this event ends the row: a page of a captive portal, an
  // empty or a foreign body is no proof that the score was counted.
  if (Succeeded(response)) {
    if (BackendAnswers::ReadEventCounted(response.body, row.eventId)) return finish({});
    Log::Warning("Backend: the answer to event " + row.eventId +
                 " is not the backend's; the event is kept and sent again later");
  } else if (RefusedForGood(response.status)) {
    const std::string errors = ErrorsJson(response);
    Log::Error("Backend: the backend refused event " + row.eventId + " for good; it is dropped: " + errors);
    return finish(errors);
  }
  // Anything else may succeed later: the row stays and waits.
  const int attempts = std::clamp(row.attempts, 0, kMostAttemptsCounted - 1) + 1;
  store_->PostponeOutboxRow(row.seq, attempts, NowMs() + RetryWait(response, attempts).count());
}

bool NetworkBackendClient::Idle() const {
  if (lane_->Busy() || timer_->Posted() || later_.Any()) return false;
  if (available_ != true) return true;
  // While the backend is there, a held connect or a row due now will go out: not idle yet.
  if (!heldConnects_.empty() || connectInFlight_ || eventInFlight_) return false;
  auto row = NextDeliverableRow();
  return !row || row->nextAttemptAtMs > NowMs();
}

}  // namespace Velorin
