/*
 * Runs a device-grant login as a chain of callbacks and serves profile pictures from a small
 * cache. StartLogin sends the authorization request and OnAuthorization shows the code; after that
 * SchedulePoll, Tick, Poll and OnToken follow one another in a circle until the provider gives a
 * token or ends the login. OnMe then asks who the token belongs to, and only there does login_ get
 * set. The state of a running login lives in flow_, whose id travels with each callback so that an
 * answer for a finished login is dropped. Pictures take a separate path from GraphPictureRequest
 * to OnPicture, sharing only the lane and the access token with the login.
 */
#include "platform/social/device_flow_sdk.h"

#include <algorithm>
#include <span>

#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/json/json.h"
#include "platform/net/http_lane.h"
#include "platform/net/real_time_timer.h"
#include "platform/resources/image_decoder.h"
#include "platform/services/url_opener.h"
#include "platform/social/login_panel.h"

namespace Velorin {

namespace {

constexpr const char* kDefaultScope = "public_profile email user_friends";
constexpr const char* kDeviceGrant = "urn:ietf:params:oauth:grant-type:device_code";
constexpr const char* kFormType = "application/x-www-form-urlencoded";
constexpr const char* kOwnPicture = "/me/picture?type=square&height=256&width=256";
constexpr double kDefaultIntervalSeconds = 5;  // RFC 8628 3.2, when the provider names none
constexpr double kSlowDownSeconds = 5;         // RFC 8628 3.5
constexpr std::int64_t kDefaultCodeSeconds = 600;
constexpr std::int64_t kDefaultTokenSeconds = 3600;
// The provider's numbers are held to these before any arithmetic.
constexpr std::int64_t kMostIntervalSeconds = 120;
// Limits how long a code is waited for: an answer of 7200 seconds counts as 3600, one of 1800
// stays as it is.
constexpr std::int64_t kMostCodeSeconds = 3600;
// 366 days, or 31,622,400 seconds. The limit is applied before the lifetime is added to the
// current time, so a huge number from the provider cannot overflow the sum.
constexpr std::int64_t kMostTokenSeconds = std::int64_t{366} * 24 * 3600;
constexpr std::size_t kMaxTokenLength = 2048;
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";

struct AuthorizationAnswer {
  std::string deviceCode;
  std::string userCode;
  std::string verificationUri;
  std::string verificationUriComplete;
  std::int64_t expiresIn = kDefaultCodeSeconds;
  // Zero stands for an interval the provider did not name; the flow then keeps its own default of
  // 5 seconds.
  std::int64_t interval = 0;
  static constexpr auto kFields =
      std::make_tuple(JsonField("device_code", &AuthorizationAnswer::deviceCode),
                      JsonField("user_code", &AuthorizationAnswer::userCode),
                      JsonField("verification_uri", &AuthorizationAnswer::verificationUri),
                      JsonField("verification_uri_complete", &AuthorizationAnswer::verificationUriComplete),
                      JsonField("expires_in", &AuthorizationAnswer::expiresIn),
                      JsonField("interval", &AuthorizationAnswer::interval));
};

struct TokenAnswer {
  std::string accessToken;
  // Stays 0 when the provider names no lifetime, which OnMe turns into one hour.
  std::int64_t expiresIn = 0;
  std::string error;
  static constexpr auto kFields = std::make_tuple(JsonField("access_token", &TokenAnswer::accessToken),
                                                  JsonField("expires_in", &TokenAnswer::expiresIn),
                                                  JsonField("error", &TokenAnswer::error));
};

struct MeAnswer {
  std::string id;
  std::string name;
  static constexpr auto kFields =
      std::make_tuple(JsonField("id", &MeAnswer::id), JsonField("name", &MeAnswer::name));
};

// Why no answer came or the answer is not a success, in a few words without its body.
std::string Failure(const HttpResponse& response) {
  // Status 0 stands for a request that got no HTTP answer, so the transport's own error is the
  // only detail there is.
  if (response.status == 0) return "the provider could not be reached (" + response.transportError + ")";
  return "the provider answered HTTP " + std::to_string(response.status);
}

}  // namespace

// The one login in progress. flow_ is empty when none runs, which is also how StartLogin and Idle
// tell.
struct DeviceFlowSdk::Flow {
  // Compared with the id a callback carries, so an answer to an earlier login cannot act on the
  // one that followed it.
  int id = 0;
  LoginCallback callback;
  std::string scope;
  std::string deviceCode;  // a secret: never logged
  double intervalSeconds = kDefaultIntervalSeconds;
  // Measured on the steady clock, so a change of the system time neither shortens nor prolongs the
  // wait. The expiry of the token uses wall-clock seconds instead, since it has to hold across
  // runs.
  Clock::time_point expiresAt;
  Handle<LoginPanel> panel;
};

DeviceFlowSdk::DeviceFlowSdk(std::string provider, std::shared_ptr<SocialLoginMemory> memory,
                             DeviceFlowSdkKnobs knobs)
    : memory_(std::move(memory)), knobs_(std::move(knobs)), self_(std::make_shared<DeviceFlowSdk*>(this)) {
  while (!provider.empty() && provider.back() == '/') provider.pop_back();
  // Kept without trailing slashes because Init compares it with the provider of the remembered
  // login; the same address written with and without a final slash must match.
  provider_ = provider;
  const std::size_t scheme = provider.find("://");
  // The search starts behind the "://", or its own slashes would be taken for the start of the
  // path. An address ending in host:8470/social/ has lost its last slash by now and splits into a
  // base up to 8470 and the prefix /social; without a path the base is the whole address and the
  // prefix is empty.
  const std::size_t path = provider.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  base_ = provider.substr(0, path);
  prefix_ = path == std::string::npos ? std::string() : provider.substr(path);
  HttpLaneOptions options;
  options.threads = kDownloadThreads;
  options.connectTimeoutSeconds = knobs_.connectTimeoutSeconds;
  options.readWriteTimeoutSeconds = knobs_.readWriteTimeoutSeconds;
  lane_ = std::make_unique<HttpLane>(base_, options);
  timer_ = std::make_unique<RealTimeTimer>();
}

DeviceFlowSdk::~DeviceFlowSdk() {
  // Dropped before the panel, the timer and the lane are taken down, so a callback arriving during
  // those steps already fails to lock its weak copy. A login still running ends here without its
  // callback being called.
  self_.reset();
  if (flow_ && flow_->panel) flow_->panel->Close();
  timer_.reset();
  lane_.reset();
}

std::int64_t DeviceFlowSdk::Now() const {
  if (knobs_.clock) return knobs_.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void DeviceFlowSdk::Later(std::function<void()> work) { posted_.Post(std::move(work)); }

void DeviceFlowSdk::Init(std::function<void()> onInitComplete) {
  // The remembered login is in place before the completion callback is posted, so the callback can
  // already ask IsLoggedIn.
  login_ = memory_ ? memory_->Load() : std::nullopt;
  // A login at another provider is no login here.
  if (login_ && login_->provider != provider_) login_.reset();
  if (onInitComplete) Later(std::move(onInitComplete));
}

bool DeviceFlowSdk::IsLoggedIn() const {
  // A login whose expiry equals the current second no longer counts. The check runs on each call,
  // so a login lapses by itself during play without anything clearing login_.
  return login_ && !login_->accessToken.empty() && login_->expiresAt > Now();
}

std::string DeviceFlowSdk::AccessToken() const { return IsLoggedIn() ? login_->accessToken : std::string(); }

// All three are needed: between two polls the lane is quiet and nothing is posted, and only flow_
// shows that a login is still going on.
bool DeviceFlowSdk::Idle() const { return !flow_ && !lane_->Busy() && !posted_.Any(); }

void DeviceFlowSdk::LogInWithReadPermissions(std::vector<std::string> permissions, LoginCallback callback) {
  StartLogin(std::move(permissions), std::move(callback));
}

void DeviceFlowSdk::LogInWithPublishPermissions(std::vector<std::string> permissions,
                                                LoginCallback callback) {
  // The provider knows one kind of grant; both ask for the same thing.
  StartLogin(std::move(permissions), std::move(callback));
}

// Starts the one login allowed at a time. The callback is stored in the flow and is called from
// EndLogin, whichever way the login ends.
void DeviceFlowSdk::StartLogin(std::vector<std::string> permissions, LoginCallback callback) {
  if (flow_) {
    Log::Info("Social login: a login is already waiting for the player");
    Later([callback = std::move(callback)] {
      if (callback) callback(SocialLoginResult{"a login is already running"});
    });
    return;
  }
  flow_ = std::make_unique<Flow>();
  flow_->id = nextFlowId_++;
  flow_->callback = std::move(callback);
  // Joins the permissions with single spaces, as OAuth writes a scope: "email" and "user_friends"
  // become "email user_friends". An empty list leaves the scope empty and gets the default below.
  for (const std::string& permission : permissions)
    flow_->scope += (flow_->scope.empty() ? "" : " ") + permission;
  if (flow_->scope.empty()) flow_->scope = kDefaultScope;

  HttpRequest request;
  request.method = "POST";
  request.path = prefix_ + "/oauth/device_authorization";
  request.contentType = kFormType;
  request.body = "client_id=" + PercentEncode(kClientId) + "&scope=" + PercentEncode(flow_->scope);
  std::weak_ptr<DeviceFlowSdk*> weak = self_;
  lane_->Send(std::move(request), [weak, id = flow_->id](const HttpResponse& response) {
    if (auto self = weak.lock()) (*self)->OnAuthorization(id, response);
  });
}

// Takes the provider's answer to the first request, shows the code and starts the polling. The
// flow must still be the one that asked, as it is used without further checks from there on.
void DeviceFlowSdk::OnAuthorization(int flowId, const HttpResponse& response) {
  if (!flow_ || flow_->id != flowId) return;
  if (response.status != 200) return EndLogin(Failure(response));
  Result<AuthorizationAnswer> answer = Json::Read<AuthorizationAnswer>(response.body);
  if (!answer || answer->deviceCode.empty() || answer->userCode.empty() || answer->verificationUri.empty())
    return EndLogin(std::string("the provider's answer has no code"));
  flow_->deviceCode = answer->deviceCode;
  // Clamped while still an integer: 300 becomes 120, and zero or a negative number leaves the
  // default of 5 in place.
  if (answer->interval > 0)
    flow_->intervalSeconds = static_cast<double>(std::min(answer->interval, kMostIntervalSeconds));
  const std::int64_t lifetime =
      answer->expiresIn > 0 ? std::min(answer->expiresIn, kMostCodeSeconds) : kDefaultCodeSeconds;
  // The lifetime is scaled like the polling interval, so the number of polls that fit into it
  // stays about the same. With a scale of 0.01, a code good for 600 seconds expires after 6 and a
  // 5-second interval takes 50 milliseconds.
  flow_->expiresAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                        static_cast<double>(lifetime) * knobs_.pollTimeScale));

  std::weak_ptr<DeviceFlowSdk*> weak = self_;
  // The closing callback checks the flow id too, so a panel left from an earlier login cannot end
  // a newer one. EndLogin closes the panel again, which does nothing because the panel notes that
  // it is closing.
  LoginPanel* panel = LoginPanel::Show(answer->userCode, answer->verificationUri, [weak, flowId] {
    auto self = weak.lock();
    if (!self) return;
    DeviceFlowSdk& sdk = **self;
    if (!sdk.flow_ || sdk.flow_->id != flowId) return;
    Log::Info("Social login: the player closed the login panel");
    sdk.EndLogin(std::string("the player closed the login"));
  });
  flow_->panel = panel;
  // The code is for the player's eyes and worth nothing without the device code; the log may
  // carry it, so a player can find it again.
  Log::Info("Social login: enter the code " + answer->userCode + " at " + answer->verificationUri);
  // The complete address, when the provider sends one, carries the code with it and spares the
  // player the typing. The panel shows the plain address either way, so the login can go on by
  // hand if no page opens.
  UrlOpener::OpenURL(answer->verificationUriComplete.empty() ? answer->verificationUri
                                                             : answer->verificationUriComplete);
  SchedulePoll(flow_->intervalSeconds);
}

// The next poll after `providerSeconds` of the provider's time, waited in real time: frames may
// run faster than real time (headless), the provider's interval does not.
void DeviceFlowSdk::SchedulePoll(double providerSeconds) {
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::duration<double>(providerSeconds * knobs_.pollTimeScale));
  std::weak_ptr<DeviceFlowSdk*> weak = self_;
  // Posted once per answer, from OnAuthorization or OnToken, so there is never more than one wait
  // or poll out for a login.
  timer_->PostAfter(wait, [weak, id = flow_->id] {
    if (auto self = weak.lock()) (*self)->Tick(id);
  });
}

// When a poll comes due: closes an expired login, or sends the poll.
void DeviceFlowSdk::Tick(int flowId) {
  if (!flow_ || flow_->id != flowId) return;
  // Checked before the poll goes out, so a code past its time costs no further request.
  if (Clock::now() >= flow_->expiresAt) {
    Log::Info("Social login: the code expired before the player used it");
    return EndLogin(std::string("the login code expired"));
  }
  Poll();
}

// Needs a running flow and does not check for one; Tick calls it right after its own check.
void DeviceFlowSdk::Poll() {
  HttpRequest request;
  request.method = "POST";
  request.path = prefix_ + "/oauth/token";
  request.contentType = kFormType;
  request.body = "grant_type=" + PercentEncode(kDeviceGrant) +
                 "&device_code=" + PercentEncode(flow_->deviceCode) +
                 "&client_id=" + PercentEncode(kClientId);
  std::weak_ptr<DeviceFlowSdk*> weak = self_;
  lane_->Send(std::move(request), [weak, id = flow_->id](const HttpResponse& response) {
    if (auto self = weak.lock()) (*self)->OnToken(id, response);
  });
}

// Decides what a poll's answer means: go on to ask who logged in, wait and poll again, or end the
// login.
void DeviceFlowSdk::OnToken(int flowId, const HttpResponse& response) {
  if (!flow_ || flow_->id != flowId) return;
  if (response.status == 0) {
    Log::Warning("Social login failed: " + Failure(response));
    return EndLogin(Failure(response));
  }
  // Read whatever the status, because OAuth reports a pending or refused grant as an error body
  // with a status such as 400.
  Result<TokenAnswer> answer = Json::Read<TokenAnswer>(response.body);
  // An empty or overlong token is not accepted even with status 200; it falls through to the error
  // handling below and ends the login there unless the body names a waiting state.
  if (response.status == 200 && answer && !answer->accessToken.empty() &&
      answer->accessToken.size() <= kMaxTokenLength) {
    HttpRequest me;
    me.path = prefix_ + "/me";
    me.headers.emplace_back("Authorization", "Bearer " + answer->accessToken);
    std::weak_ptr<DeviceFlowSdk*> weak = self_;
    // The token travels inside the callback and is not stored yet, so IsLoggedIn does not change
    // until OnMe knows the user. No further poll is scheduled on this path.
    lane_->Send(std::move(me), [weak, flowId, token = answer->accessToken,
                                expiresIn = answer->expiresIn](const HttpResponse& meResponse) {
      if (auto self = weak.lock()) (*self)->OnMe(flowId, token, expiresIn, meResponse);
    });
    return;
  }
  const std::string error = answer ? answer->error : std::string();
  if (error == "authorization_pending") return SchedulePoll(flow_->intervalSeconds);
  if (error == "slow_down") {
    // The longer interval is kept in the flow and applies to all later polls: 5 becomes 10, then
    // 15, and the sum stops at 120.
    flow_->intervalSeconds =
        std::min(flow_->intervalSeconds + kSlowDownSeconds, static_cast<double>(kMostIntervalSeconds));
    return SchedulePoll(flow_->intervalSeconds);
  }
  if (error == "access_denied" || error == "expired_token") {
    Log::Info("Social login: the provider ended the login (" + error + ")");
    return EndLogin(error);
  }
  // Reached by an error not handled above or by an answer without one; the status is then the best
  // description available.
  const std::string failure =
      error.empty() ? Failure(response) : "the provider refused the login (" + error + ")";
  Log::Warning("Social login failed: " + failure);
  EndLogin(failure);
}

void DeviceFlowSdk::OnMe(int flowId, const std::string& token, std::int64_t expiresIn,
                         const HttpResponse& response) {
  if (!flow_ || flow_->id != flowId) return;
  // A status other than 200 becomes a failed result without reading the body, so one test below
  // covers a bad status, unreadable JSON and a missing id.
  Result<MeAnswer> me =
      response.status == 200 ? Json::Read<MeAnswer>(response.body) : Result<MeAnswer>::Fail("");
  if (!me || me->id.empty()) {
    const std::string failure =
        response.status == 200 ? "the provider did not say who logged in" : Failure(response);
    Log::Warning("Social login failed: " + failure);
    return EndLogin(failure);
  }
  RememberedSocialLogin login;
  login.provider = provider_;
  login.accessToken = token;
  login.userId = me->id;
  login.name = me->name;
  // A lifetime of 0 or less counts as 3600 seconds, and a very long one is cut to 366 days before
  // the addition.
  login.expiresAt = Now() + (expiresIn > 0 ? std::min(expiresIn, kMostTokenSeconds) : kDefaultTokenSeconds);
  // Without a place to keep it the login still holds for this run.
  if (memory_ && !memory_->Save(login))
    Log::Warning("Social login: the login could not be remembered for the next run");
  // Set before EndLogin runs the login callback, so the callback finds the player logged in. A
  // failed save does not prevent it.
  login_ = std::move(login);
  // Pictures of another player's "me" must not be shown as this one's.
  ForgetPictures();
  Log::Info("Social login: logged in");
  EndLogin(std::nullopt);
}

// The single way a login ends while the SDK lives; no error means success.
void DeviceFlowSdk::EndLogin(std::optional<std::string> error) {
  // Moved out before anything else, so the callback may start a new login at once and a nested
  // call finds nothing to end.
  std::unique_ptr<Flow> flow = std::move(flow_);
  if (!flow) return;
  if (flow->panel) flow->panel->Close();
  if (flow->callback) flow->callback(SocialLoginResult{std::move(error)});
}

void DeviceFlowSdk::LogOut() {
  if (!login_) return;
  // Copied before login_ is cleared, since the revoke request at the end still needs it.
  const std::string token = login_->accessToken;
  login_.reset();
  if (memory_) memory_->Forget();
  ForgetPictures();
  Log::Info("Social login: logged out");
  // Best effort: a token the provider keeps expires on its own.
  HttpRequest revoke;
  revoke.method = "POST";
  revoke.path = prefix_ + "/oauth/revoke";
  revoke.contentType = kFormType;
  revoke.body = "token=" + PercentEncode(token) + "&client_id=" + PercentEncode(kClientId);
  // No callback is given, so the result of the revocation changes nothing here; the player is
  // already logged out locally.
  lane_->Send(std::move(revoke), nullptr);
}

bool DeviceFlowSdk::IsAllowedGraphPath(std::string_view path) {
  if (path == kOwnPicture) return true;
  if (!path.starts_with('/')) return false;
  // Searching from 1 skips the leading slash. For "/123/picture?type=square&height=128&width=128"
  // it finds position 4, so the id is "123" and the rest starts at "/picture".
  const std::size_t end = path.find('/', 1);
  if (end == std::string_view::npos) return false;
  const std::string_view id = path.substr(1, end - 1);
  if (!IsGraphUserId(id)) return false;
  const std::string_view rest = path.substr(end);
  // The rest is compared as a whole, so other sizes, another order of parameters or anything
  // appended is refused.
  return rest == "/picture?type=square&height=128&width=128" ||
         rest == "/picture?type=square&height=256&width=256";
}

// The index holds iterators into the list, so both must be emptied together.
void DeviceFlowSdk::ForgetPictures() {
  pictures_.clear();
  pictureIndex_.clear();
  // A download already out answers its callers but is not kept.
  ++pictureGeneration_;
}

void DeviceFlowSdk::GraphPictureRequest(std::string path, GraphPictureCallback callback) {
  // Holds the callback by reference, which is fine because it runs only within this method; the
  // posted work owns the moved callback. Answering through Later means a caller is never called
  // back before its own request returns, even for a cached picture.
  auto answerLater = [this, &callback](GraphPictureAnswer answer) {
    Later([callback = std::move(callback), answer = std::move(answer)] {
      if (callback) callback(answer);
    });
  };
  if (!IsAllowedGraphPath(path))
    return answerLater({"the Graph path is not one of the allowed picture paths", {}});
  if (!IsLoggedIn()) return answerLater({"not logged in to the social network", {}});
  if (auto cached = pictureIndex_.find(path); cached != pictureIndex_.end()) {
    // Splicing moves the entry to the front without invalidating its iterator, so the index needs
    // no change and the iterator can still be read on the next line.
    pictures_.splice(pictures_.begin(), pictures_, cached->second);
    return answerLater({std::nullopt, cached->second->second});
  }
  // The first request for a path creates the entry and sends the download; later ones only add
  // their callback to it.
  auto [waiting, first] = downloads_.try_emplace(path);
  waiting->second.push_back(std::move(callback));
  if (!first) return;  // the download already out answers this one too

  HttpRequest request;
  request.path = prefix_ + "/graph" + path;
  request.headers.emplace_back("Authorization", "Bearer " + login_->accessToken);
  request.maxAnswerBytes = ImageDecoder::kMaxMemoryBytes;  // read no further than a picture may be
  std::weak_ptr<DeviceFlowSdk*> weak = self_;
  lane_->Send(std::move(request),
              [weak, path, generation = pictureGeneration_](const HttpResponse& response) {
                if (auto self = weak.lock()) (*self)->OnPicture(path, generation, response);
              });
}

void DeviceFlowSdk::OnPicture(const std::string& path, int generation, const HttpResponse& response) {
  GraphPictureAnswer answer;
  // The checks run from cheap to costly, and only a body of allowed size with a PNG signature
  // reaches the decoder.
  if (response.status != 200) {
    answer.error = Failure(response);
  } else if (response.transportError == "answer_too_large" ||
             response.body.size() > ImageDecoder::kMaxMemoryBytes) {
    answer.error = "the picture is larger than 1 MiB";
  } else if (!std::string_view(response.body).starts_with(kPngSignature)) {
    answer.error = "the answer is not a PNG picture";
  } else {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(response.body.data());
    answer.texture =
        ImageDecoder::DecodeImageFromMemory(std::span(bytes, response.body.size()), "graph" + path);
    if (!answer.texture) answer.error = "the picture could not be decoded";
  }
  // Failures are not kept, so the next request for that path tries again.
  if (answer.texture && generation == pictureGeneration_) {
    pictures_.emplace_front(path, answer.texture);
    pictureIndex_[path] = pictures_.begin();
    // At most one entry is over the limit, since each download adds one: the 257th picture pushes
    // out the least recently used. The index entry goes first because its key is read from the
    // list entry.
    if (pictures_.size() > kPictureCacheSize) {
      pictureIndex_.erase(pictures_.back().first);
      pictures_.pop_back();
    }
  }
  // The waiting callbacks are taken out and their entry erased before any of them runs, so a
  // callback may ask for the same path again: it gets the kept picture or starts a new download.
  std::vector<GraphPictureCallback> callbacks;
  if (auto waiting = downloads_.find(path); waiting != downloads_.end()) {
    callbacks = std::move(waiting->second);
    downloads_.erase(waiting);
  }
  for (const GraphPictureCallback& callback : callbacks)
    if (callback) callback(answer);
}

}  // namespace Velorin
