// The local social provider under /social: the device authorization grant of RFC 8628, its
// verification page, user info and token revocation. There are no passwords: whoever reaches
// the page may log in under any name, which is why the server refuses to offer it beyond
// loopback unless told to.
#include <algorithm>

#include "avatar_png.h"
#include "server_routes.h"
#include "tokens.h"

namespace Velorin::Server {
namespace {

constexpr std::string_view kUserCodeLetters = "BCDFGHJKLMNPQRSTVWXZ";
constexpr std::int64_t kDeviceCodeSeconds = 600;
constexpr std::int64_t kPollSeconds = 5;
// Each slow_down adds five seconds to the interval, up to this; past it a fast poll changes nothing.
constexpr std::int64_t kMaxPollSeconds = 60;
// Sixty days, or 5,184,000 seconds. In milliseconds that is 5,184,000,000, more than 32 bits hold,
// so the 64-bit type matters.
constexpr std::int64_t kAccessTokenSeconds = 60LL * 24 * 3600;
// Milliseconds, unlike the constants above, since it is added to Now() directly.
constexpr std::int64_t kNonceMillis = 15 * 60 * 1000;
constexpr std::size_t kMaxNonces = 10000;
constexpr std::size_t kMaxCachedPictures = 4000;

// Eight letters without vowels (no words) and without look-alikes of digits, as XXXX-XXXX.
std::string NewUserCode() {
  std::uint8_t bytes[8];
  // Without random bytes the process stops rather than hand out a predictable code.
  if (!FillRandom(bytes, sizeof bytes)) std::abort();
  std::string code;
  for (int i = 0; i < 8; ++i) {
    // The dash goes in before the fifth letter, giving the same nine characters that
    // NormalUserCode rebuilds and the store is searched for.
    if (i == 4) code += '-';
    // 256 is not a multiple of 20; the slight bias toward the first 16 letters costs little
    // against 20^8 codes that live ten minutes behind a rate limit.
    code += kUserCodeLetters[bytes[i] % kUserCodeLetters.size()];
  }
  return code;
}

// What a person types, in any case and with or without the dash, as the stored form; none
// when it cannot be a user code.
std::optional<std::string> NormalUserCode(std::string_view text) {
  // Collects the bare letters first and puts the dash back at the end, so "bcdfghjk", "BCDF-GHJK"
  // and "bc df gh jk" all become "BCDF-GHJK".
  std::string letters;
  for (char c : text) {
    if (c == '-' || c == ' ') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The length is tested before appending, so a ninth letter rejects the whole text instead of
    // being cut off. A vowel or digit rejects it too.
    if (kUserCodeLetters.find(c) == std::string_view::npos || letters.size() == 8) return std::nullopt;
    letters += c;
  }
  if (letters.size() != 8) return std::nullopt;
  return letters.substr(0, 4) + "-" + letters.substr(4);
}

// RFC 6749 5.1: token answers, errors included, are never cached. Every JSON answer already
// says no-store (SendAnswer); the header is not given twice.
void NoCache(httplib::Response& res) {
  if (!res.has_header("Cache-Control")) res.set_header("Cache-Control", "no-store");
  res.set_header("Pragma", "no-cache");
}

void OAuthError(httplib::Response& res, std::string_view error, int status = 400,
                std::string_view description = {}) {
  res.status = status;
  Answers::OAuthError answer{std::string(error), std::nullopt};
  if (!description.empty()) answer.error_description = std::string(description);
  SendAnswer(res, answer);
  NoCache(res);
}

// A query parameter (only for the verification page's GET).
std::string Param(const httplib::Request& req, const char* name) {
  return req.has_param(name) ? req.get_param_value(name) : std::string();
}

// The form parameters of a POST, from its url-encoded body only, never from the query
// (RFC 6749 3.2). `repeated` tells whether a parameter came more than once.
struct Form {
  explicit Form(const httplib::Request& req) {
    if (req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
      httplib::detail::parse_query_text(req.body, params);
  }
  // A parameter sent without a value counts as left out (RFC 6749 3.1).
  std::string operator[](const char* name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
  }
  bool repeated(const char* name) const { return params.count(name) > 1; }
  httplib::Params params;
};

}  // namespace

// Works in one pass, so the ampersand of an entity just written is not escaped again. Both kinds
// of quote are covered, which lets the result stand inside an attribute value as well as in text.
// Bytes of multi-byte UTF-8 characters match no case and pass through unchanged.
std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

// The page is plain HTML with no script, readable on a phone: one column, large controls.
std::string Page(std::string_view title, const std::string& body) {
  // Only the title is escaped here. The body goes in as markup, so callers must run EscapeHtml
  // over any outside text they put into it.
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" +
         EscapeHtml(title) +
         "</title><style>"
         "body{font-family:sans-serif;max-width:28rem;margin:2rem auto;padding:0 1rem;line-height:1.4}"
         "label{display:block;margin-top:1rem;font-weight:bold}"
         "input{font-size:1.2rem;width:100%;box-sizing:border-box;padding:.5rem;margin-top:.25rem}"
         "button{font-size:1.1rem;padding:.6rem 1.2rem;margin:1.2rem .5rem 0 0}"
         "</style></head><body><h1>" +
         EscapeHtml(title) + "</h1>\n" + body + "\n</body></html>\n";
}

void SendPage(httplib::Response& res, int status, std::string_view title, const std::string& body) {
  res.status = status;
  res.set_content(Page(title, body), "text/html; charset=utf-8");
  // The form carries a nonce that works once, so a page shown again from a cache would post one
  // already spent.
  res.set_header("Cache-Control", "no-store");
  // The page needs no script, no frame and nothing from elsewhere; say so to the browser.
  res.set_header("Content-Security-Policy",
                 "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                 "frame-ancestors 'none'");
  res.set_header("X-Content-Type-Options", "nosniff");
}

}  // namespace

void ServerApp::RouteProvider() {
  // RFC 8414: where a standard client finds the endpoints.
  Serve("GET", "/.well-known/oauth-authorization-server", {},
        [this](const httplib::Request&, httplib::Response& res, const Caller&) {
          std::string host =
              config_.host.find(':') != std::string::npos ? "[" + config_.host + "]" : config_.host;
          std::string issuer = std::string(config_.tlsCert.empty() ? "http" : "https") + "://" + host + ":" +
                               std::to_string(port_);
          Answers::AuthorizationServerMetadata answer;
          answer.issuer = issuer;
          answer.device_authorization_endpoint = issuer + "/social/oauth/device_authorization";
          answer.token_endpoint = issuer + "/social/oauth/token";
          answer.revocation_endpoint = issuer + "/social/oauth/revoke";
          answer.userinfo_endpoint = issuer + "/social/me";
          SendAnswer(res, answer);
        });

  // The client of a request: required, one, and one this provider serves (RFC 6749 3.2.1).
  auto checkClient = [this](const Form& form, httplib::Response& res) {
    if (form.repeated("client_id") || form["client_id"].empty()) {
      OAuthError(res, "invalid_request", 400, "client_id is required, once");
      return false;
    }
    if (!config_.providerClients.contains(form["client_id"])) {
      OAuthError(res, "invalid_client", 401, "unknown client_id");
      return false;
    }
    return true;
  };

  // Its limit is taken here rather than by the route's policy, so that a limited client is
  // answered in OAuth's own error form.
  Serve("POST", "/social/oauth/device_authorization", {},
        [this, checkClient](const httplib::Request& req, httplib::Response& res, const Caller&) {
          if (int wait = limiters_->providerAuthorization.Take(req.remote_addr); wait != 0) {
            res.set_header("Retry-After", std::to_string(wait));
            return OAuthError(res, "slow_down", 429, "too many requests; try again later");
          }
          Form form(req);
          if (!checkClient(form, res)) return;
          if (form.repeated("scope")) return OAuthError(res, "invalid_request");
          std::string scope = form["scope"];
          if (scope.size() > 200) return OAuthError(res, "invalid_scope");
          std::string deviceCode = NewSecretToken();
          DeviceCode code;
          code.userCode = NewUserCode();
          code.scope = scope;
          code.expiresAt = Now() + kDeviceCodeSeconds * 1000;
          code.intervalSeconds = kPollSeconds;
          if (!config_.devAutoApprove.empty()) {
            code.status = DeviceCode::Status::Approved;
            code.providerUserId = providerStore_->ProviderUserByName(config_.devAutoApprove, true).id;
          }
          providerStore_->AddDeviceCode(Sha256(deviceCode), code);
          std::string host =
              config_.host.find(':') != std::string::npos ? "[" + config_.host + "]" : config_.host;
          std::string uri = "http://" + host + ":" + std::to_string(port_) + "/social/device";
          SendAnswer(res, Answers::DeviceAuthorization{deviceCode, code.userCode, uri,
                                                       uri + "?user_code=" + code.userCode,
                                                       kDeviceCodeSeconds, kPollSeconds});
          NoCache(res);
        });

  Serve("POST", "/social/oauth/token", {},
        [this, checkClient](const httplib::Request& req, httplib::Response& res, const Caller&) {
          Form form(req);
          if (form["grant_type"].empty() || form.repeated("grant_type") || form["device_code"].empty() ||
              form.repeated("device_code")) {
            return OAuthError(res, "invalid_request", 400, "grant_type and device_code are required, once");
          }
          if (!checkClient(form, res)) return;
          if (form["grant_type"] != "urn:ietf:params:oauth:grant-type:device_code") {
            return OAuthError(res, "unsupported_grant_type");
          }
          std::string deviceCode = form["device_code"];
          if (!IsSecretToken(deviceCode)) return OAuthError(res, "invalid_grant");
          Sha256Digest hash = Sha256(deviceCode);
          auto code = providerStore_->DeviceCodeByHash(hash);
          if (!code) return OAuthError(res, "invalid_grant");
          std::int64_t now = Now();
          if (now >= code->expiresAt) return OAuthError(res, "expired_token");
          if (code->status == DeviceCode::Status::Redeemed) return OAuthError(res, "invalid_grant");
          // RFC 8628 3.5: a client polling faster than the interval is told to slow down, and
          // the interval grows by five seconds, up to a minute. The last poll kept is the last
          // one answered, so a client that keeps polling still gets through once per interval,
          // and past the longest interval a fast poll writes nothing.
          if (code->lastPollAt != 0 && now - code->lastPollAt < code->intervalSeconds * 1000) {
            if (code->intervalSeconds < kMaxPollSeconds) {
              providerStore_->RecordPoll(hash, code->lastPollAt,
                                         std::min(kMaxPollSeconds, code->intervalSeconds + 5));
            }
            return OAuthError(res, "slow_down");
          }
          providerStore_->RecordPoll(hash, now, code->intervalSeconds);
          if (code->status == DeviceCode::Status::Pending) return OAuthError(res, "authorization_pending");
          if (code->status == DeviceCode::Status::Denied) return OAuthError(res, "access_denied");
          if (!providerStore_->RedeemDeviceCode(hash)) return OAuthError(res, "invalid_grant");
          std::string token = NewSecretToken();
          providerStore_->AddProviderToken(Sha256(token), code->providerUserId, code->scope,
                                           now + kAccessTokenSeconds * 1000);
          SendAnswer(res, Answers::AccessToken{token, "Bearer", kAccessTokenSeconds, code->scope});
          NoCache(res);
        });

  // Each page holds a nonce, so loading it counts against the address like a form sent.
  Serve("GET", "/social/device", {Access::Open, &Limiters::providerAuthorization},
        [this](const httplib::Request& req, httplib::Response& res, const Caller&) {
          std::string nonce = NewRandomHex(16);
          {
            std::lock_guard lock(provider_->mutex);
            std::int64_t now = Now();
            std::erase_if(provider_->nonces, [now](const auto& entry) { return entry.second <= now; });
            if (provider_->nonces.size() >= kMaxNonces) {
              // Every nonce lives as long, so the one expiring first is the oldest.
              auto oldest =
                  std::min_element(provider_->nonces.begin(), provider_->nonces.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; });
              provider_->nonces.erase(oldest);
            }
            provider_->nonces[nonce] = now + kNonceMillis;
          }
          std::string userCode = Param(req, "user_code").substr(0, 16);
          SendPage(res, 200, "Sign in to Velorin",
                   "<p>Enter the code the game shows and the name other players will see.</p>\n"
                   "<form method=\"post\" action=\"/social/device\">\n"
                   "<input type=\"hidden\" name=\"nonce\" value=\"" +
                       nonce +
                       "\">\n"
                       "<label for=\"user_code\">Code</label>"
                       "<input id=\"user_code\" name=\"user_code\" value=\"" +
                       EscapeHtml(userCode) +
                       "\" autocomplete=\"off\" autocapitalize=\"characters\" required>\n"
                       "<label for=\"name\">Your name</label>"
                       "<input id=\"name\" name=\"name\" maxlength=\"32\" required>\n"
                       "<button type=\"submit\" name=\"action\" value=\"approve\">Sign in</button>"
                       "<button type=\"submit\" name=\"action\" value=\"deny\">Cancel</button>\n"
                       "</form>");
        });

  // Every attempt counts against the address, so codes cannot be guessed quickly.
  Serve("POST", "/social/device", {Access::Open, &Limiters::providerAuthorization},
        [this](const httplib::Request& req, httplib::Response& res, const Caller&) {
          Form form(req);
          bool freshNonce = false;
          {
            std::lock_guard lock(provider_->mutex);
            auto it = provider_->nonces.find(form["nonce"]);
            if (it != provider_->nonces.end()) {
              freshNonce = it->second > Now();
              provider_->nonces.erase(it);
            }
          }
          const std::string back = "<p><a href=\"/social/device\">Try again</a></p>";
          if (!freshNonce)
            return SendPage(res, 400, "Form expired", "<p>Please load the page again.</p>" + back);
          auto userCode = NormalUserCode(form["user_code"]);
          bool approve = form["action"] != "deny";
          // Names that differ only by invisible characters are one provider user.
          auto name = CleanDisplayName(WithoutInvisibles(form["name"]));
          if (approve && !name) {
            return SendPage(res, 422, "Name not accepted",
                            "<p>A name has 1 to 32 characters and no control characters.</p>" + back);
          }
          const std::string notFound = "<p>This code is unknown, expired or already used.</p>" + back;
          std::int64_t now = Now();
          // The provider user is made only for a code that is still waiting, so typing made-up
          // codes leaves no users behind. Two forms racing for one code may both pass this look,
          // and the loser then reuses or makes the user of its name; the decision itself stays
          // once only.
          if (!userCode || !providerStore_->UserCodePending(*userCode, now)) {
            return SendPage(res, 404, "Code not found", notFound);
          }
          std::string userId = approve ? providerStore_->ProviderUserByName(*name, true).id : std::string();
          if (!providerStore_->DecideUserCode(*userCode, approve, userId, now)) {
            return SendPage(res, 404, "Code not found", notFound);
          }
          if (!approve) return SendPage(res, 200, "Cancelled", "<p>Nothing was signed in.</p>");
          SendPage(res, 200, "Signed in",
                   "<p>You are signed in as <strong>" +
                       EscapeHtml(providerStore_->ProviderUserById(userId)->name) +
                       "</strong>. You can go back to the game now.</p>");
        });

  Serve("GET", "/social/me", {}, [this](const httplib::Request& req, httplib::Response& res, const Caller&) {
    const std::string header = req.get_header_value("Authorization");
    std::string token = header.starts_with("Bearer ") ? header.substr(7) : std::string();
    auto user = IsSecretToken(token) ? providerStore_->ProviderTokenUser(Sha256(token), Now()) : std::nullopt;
    if (!user) return OAuthError(res, "invalid_token", 401);
    SendAnswer(res, Answers::ProviderMe{user->id, user->name});
  });

  // Pictures take the provider's own token, and their limit is keyed by it.
  Serve("GET", R"(/social/graph/(me|[A-Za-z0-9_-]{1,64})/picture)", {},
        [this](const httplib::Request& req, httplib::Response& res, const Caller&) {
          const std::string header = req.get_header_value("Authorization");
          std::string token = header.starts_with("Bearer ") ? header.substr(7) : std::string();
          auto viewer =
              IsSecretToken(token) ? providerStore_->ProviderTokenUser(Sha256(token), Now()) : std::nullopt;
          if (!viewer) return OAuthError(res, "invalid_token", 401);
          if (!Allow(limiters_->pictures, token, res)) return;
          std::string height = Param(req, "height");
          if (Param(req, "type") != "square" || height != Param(req, "width") ||
              (height != "128" && height != "256")) {
            return SendError(res, 422, "out_of_bounds", "a picture is square, 128 or 256 pixels", "height");
          }
          std::string id = req.matches[1] == "me" ? viewer->id : std::string(req.matches[1]);
          if (!providerStore_->ProviderUserById(id)) return SendError(res, 404, "not_found", "no such user");
          std::string key = id + "/" + height;
          std::string png;
          {
            std::lock_guard lock(provider_->mutex);
            if (auto it = provider_->pictures.find(key); it != provider_->pictures.end()) png = it->second;
          }
          if (png.empty()) {
            png = AvatarPng(id, height == "128" ? 128 : 256);
            std::lock_guard lock(provider_->mutex);
            if (provider_->pictures.size() >= kMaxCachedPictures) provider_->pictures.clear();
            provider_->pictures.emplace(key, png);
          }
          res.set_content(std::move(png), "image/png");
          res.set_header("Cache-Control", "private, max-age=86400");
        });

  Serve("POST", "/social/oauth/revoke", {},
        [this, checkClient](const httplib::Request& req, httplib::Response& res, const Caller&) {
          Form form(req);
          if (form["token"].empty() || form.repeated("token")) {
            return OAuthError(res, "invalid_request", 400, "token is required, once");
          }
          if (!checkClient(form, res)) return;
          std::string token = form["token"];
          if (IsSecretToken(token)) providerStore_->RevokeProviderToken(Sha256(token));
          SendAnswer(res, Answers::Empty{});  // RFC 7009: an unknown token is no error
        });
}

}  // namespace Velorin::Server
