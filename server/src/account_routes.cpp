// Device authentication, social connect, account details and game friends.
#include "server_routes.h"
#include "token_check.h"
#include "tokens.h"

namespace Velorin::Server {
namespace {

// Registers four routes: device login, social login, account details and friends. The two login
// handlers check the body's format first, then ask the store or the provider who the player is,
// and only after that issue a session through NewSession. The account and friends handlers take
// the player from the caller's session, never from the request. Every early return follows a
// refusal, so a handler must stop there and not write a second answer.
struct DeviceAuthRequest {
  std::string deviceId;
  std::string deviceSecret;
  std::string displayName = "Anonymous";
  static constexpr auto kFields = std::make_tuple(JsonField("deviceId", &DeviceAuthRequest::deviceId),
                                                  JsonField("deviceSecret", &DeviceAuthRequest::deviceSecret),
                                                  JsonField("displayName", &DeviceAuthRequest::displayName));
};

struct SocialAuthRequest {
  std::string accessToken;
  bool doNotLinkToCurrentPlayer = false;
  bool switchIfPossible = false;
  bool syncDisplayName = true;
  static constexpr auto kFields =
      std::make_tuple(JsonField("accessToken", &SocialAuthRequest::accessToken),
                      JsonField("doNotLinkToCurrentPlayer", &SocialAuthRequest::doNotLinkToCurrentPlayer),
                      JsonField("switchIfPossible", &SocialAuthRequest::switchIfPossible),
                      JsonField("syncDisplayName", &SocialAuthRequest::syncDisplayName));
};

// An external provider's token: 1-2,048 visible ASCII characters, so it can go into a header.
bool IsExternalToken(const std::string& token) {
  // Both ends matter: an empty token and one of 2,049 characters fail, one of 2,048 passes.
  if (token.empty() || token.size() > 2048) return false;
  for (char c : token) {
    // Space (0x20), DEL (0x7F) and control characters such as CR and LF are refused. Bytes of 0x80
    // and up fail whether char is signed (negative, below 0x21) or unsigned (above 0x7E).
    if (c < 0x21 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace

void ServerApp::RouteAccounts() {
  Serve("POST", "/v1/auth/device", {Access::Open, &Limiters::deviceAuthPerAddress},
        [this](const httplib::Request& req, httplib::Response& res, const Caller&) {
          DeviceAuthRequest body;
          if (!ReadJsonBody(req, res, body)) return;
          if (!IsDeviceId(body.deviceId)) {
            return SendError(res, 422, "invalid_device_id", "deviceId must be a UUID", "deviceId");
          }
          if (!IsSecretToken(body.deviceSecret)) {
            return SendError(res, 422, "invalid_device_secret",
                             "deviceSecret must be 43 base64url characters", "deviceSecret");
          }
          auto name = CleanDisplayName(body.displayName);
          if (!name) {
            return SendError(res, 422, "invalid_display_name",
                             "displayName must be 1 to 32 characters without control characters",
                             "displayName");
          }
          // This second limit is counted per device, on top of the per-address one of the route.
          // It runs after the format checks, so only a well-formed device id is used as its key.
          if (!Allow(limiters_->deviceAuthPerDevice, body.deviceId, res)) return;
          // The store is handed the SHA-256 of the secret, not the secret itself. The same call
          // serves known and new devices; login.newPlayer tells the client which it was.
          DeviceLogin login =
              gameStore_->AuthenticateDevice(body.deviceId, Sha256(body.deviceSecret), *name, Now());
          if (login.outcome == DeviceLogin::Outcome::WrongSecret) {
            return SendError(res, 401, "not_authenticated", "the device secret does not match");
          }
          tRequestPlayer = login.player.id;
          // A device session is made with the device id, while the social login below makes one
          // from the player id alone.
          std::string token = NewSession(login.player.id, body.deviceId);
          SendAnswer(res, Answers::DeviceSession{token, config_.sessionTtlSeconds, login.player.id,
                                                 login.player.displayName, login.newPlayer});
        });

  // The bearer session is optional here: without one the identity logs in on its own.
  Serve("POST", "/v1/auth/social", {Access::SessionIfGiven, &Limiters::socialConnect},
        [this](const httplib::Request& req, httplib::Response& res, const Caller& caller) {
          // Empty when the request carried no session. It decides what ConnectIdentity links to
          // and, further down, whether a new session is issued.
          const std::optional<std::string>& sessionPlayer = caller.player;
          SocialAuthRequest body;
          if (!ReadJsonBody(req, res, body)) return;
          // A configured user info address selects the external provider; otherwise the local
          // provider's store answers. The choice changes both the accepted token format and the
          // lookup.
          const bool external = !config_.providerUserInfo.empty();
          // The format is checked before any provider or store call. Local tokens pass the same
          // test as a device secret, external ones only the looser header-safe test.
          if (external ? !IsExternalToken(body.accessToken) : !IsSecretToken(body.accessToken)) {
            return SendError(res, 422, "invalid_access_token", "accessToken is not a token of the provider",
                             "accessToken");
          }
          // Who the player is on the social network comes from the provider, never from the
          // request.
          std::optional<ProviderUser> user;
          if (external) {
            TokenCheck check = CheckWithProvider(config_.providerUserInfo, body.accessToken);
            // An unreachable provider says nothing about the token, so it gets 503 with a retry
            // time instead of the 401 below, which would tell the client its token is bad.
            if (check.outcome == TokenCheck::Outcome::Unavailable) {
              res.set_header("Retry-After", "5");
              return SendError(res, 503, "provider_unavailable", "the social provider could not be asked");
            }
            // Any other outcome leaves user empty and ends in the 401 below.
            if (check.outcome == TokenCheck::Outcome::Known) user = check.user;
          } else {
            user = providerStore_->ProviderTokenUser(Sha256(body.accessToken), Now());
          }
          if (!user)
            return SendError(res, 401, "invalid_access_token", "the provider does not know this token");
          // A provider's name is held to the same bounds as any other; one that breaks them
          // is never stored, and a new player made from it keeps the default name.
          auto name = CleanDisplayName(user->name);
          user->name = name.value_or("Anonymous");
          // The sync flag is dropped when the name was rejected, even if the client asked for it.
          // Otherwise the "Anonymous" filled in above would be offered as a new name for an
          // existing player.
          IdentityLink link = gameStore_->ConnectIdentity(sessionPlayer, *user, body.syncDisplayName && name,
                                                          Now(), caller.session);
          if (link.outcome == IdentityLink::Outcome::InUse) {
            return SendError(res, 409, "identity_in_use", "this player already has another social identity");
          }
          tRequestPlayer = link.player.id;
          Answers::SocialConnect answer{link.player.id, link.player.displayName, link.newPlayer, {}, {}};
          // A caller that came with a session gets no new one, and both optional members stay out
          // of the answer.
          if (!sessionPlayer) {
            answer.authToken = NewSession(link.player.id);
            answer.expiresIn = config_.sessionTtlSeconds;
          }
          SendAnswer(res, answer);
        });

  Serve("GET", "/v1/account", {Access::Session, &Limiters::account},
        [this](const httplib::Request&, httplib::Response& res, const Caller& caller) {
          // Dereferencing this without a check relies on Access::Session in the route's
          // registration; under SessionIfGiven it could be empty.
          const std::optional<std::string>& playerId = caller.player;
          auto player = gameStore_->Player(*playerId);
          // A session can name a player the store no longer has, so this lookup must be checked
          // before player is used.
          if (!player) return SendError(res, 401, "not_authenticated", "the player is gone");
          SendAnswer(res, Answers::Account{player->id, player->displayName, Answers::ExternalIdsOf(*player)});
        });

  Serve("GET", "/v1/friends", {Access::Session, &Limiters::account},
        [this](const httplib::Request&, httplib::Response& res, const Caller& caller) {
          const std::optional<std::string>& playerId = caller.player;
          // A player without friends gets an empty list, not an error.
          Answers::Friends answer;
          for (const PlayerRecord& p : gameStore_->Friends(*playerId))
            answer.friends.push_back({p.id, p.displayName, Answers::ExternalIdsOf(p)});
          SendAnswer(res, answer);
        });
}

}  // namespace Velorin::Server
