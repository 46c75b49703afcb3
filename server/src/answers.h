#pragma once
// Every JSON answer of the server as a record, written by the project's JSON mapper: the shapes
// of server/README.md in one place. Members hold no null; an optional member is left out when
// it has no value (the number column of a board line, the session of a social login).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/json/json.h"
#include "store.h"

namespace Velorin::Server::Answers {

// {"FB":"…"}, or {} for a player without a social identity.
using ExternalIds = std::map<std::string, std::string>;
inline ExternalIds ExternalIdsOf(const PlayerRecord& player) {
  if (player.facebookId.empty()) return {};
  return {{"FB", player.facebookId}};
}

// "database": whether the store answered just now; a proxy's check takes a server whose
// database is away out of its rotation (the answer is then 503).
struct Health {
  bool ok = true;
  int api = 1;
  bool database = true;
  static constexpr auto kFields = std::make_tuple(
      JsonField("ok", &Health::ok), JsonField("api", &Health::api), JsonField("database", &Health::database));
};

struct ErrorDetail {
  std::string code;
  std::string message;
  std::optional<std::string> field;
  static constexpr auto kFields =
      std::make_tuple(JsonField("code", &ErrorDetail::code), JsonField("message", &ErrorDetail::message),
                      JsonField("field", &ErrorDetail::field));
};
struct Error {
  ErrorDetail error;
  static constexpr auto kFields = std::make_tuple(JsonField("error", &Error::error));
};

struct DeviceSession {
  std::string authToken;
  std::int64_t expiresIn = 0;
  std::string userId;
  std::string displayName;
  bool newPlayer = false;
  static constexpr auto kFields = std::make_tuple(
      JsonField("authToken", &DeviceSession::authToken), JsonField("expiresIn", &DeviceSession::expiresIn),
      JsonField("userId", &DeviceSession::userId), JsonField("displayName", &DeviceSession::displayName),
      JsonField("newPlayer", &DeviceSession::newPlayer));
};

// A social connect; a session of its own only when the request came without one.
struct SocialConnect {
  std::string userId;
  std::string displayName;
  bool newPlayer = false;
  std::optional<std::string> authToken;
  std::optional<std::int64_t> expiresIn;
  static constexpr auto kFields = std::make_tuple(
      JsonField("userId", &SocialConnect::userId), JsonField("displayName", &SocialConnect::displayName),
      JsonField("newPlayer", &SocialConnect::newPlayer), JsonField("authToken", &SocialConnect::authToken),
      JsonField("expiresIn", &SocialConnect::expiresIn));
};

struct Account {
  std::string userId;
  std::string displayName;
  ExternalIds externalIds;
  static constexpr auto kFields =
      std::make_tuple(JsonField("userId", &Account::userId), JsonField("displayName", &Account::displayName),
                      JsonField("externalIds", &Account::externalIds));
};

struct Friend {
  std::string id;
  std::string displayName;
  ExternalIds externalIds;
  static constexpr auto kFields =
      std::make_tuple(JsonField("id", &Friend::id), JsonField("displayName", &Friend::displayName),
                      JsonField("externalIds", &Friend::externalIds));
};
struct Friends {
  std::vector<Friend> friends;
  static constexpr auto kFields = std::make_tuple(JsonField("friends", &Friends::friends));
};

// A board line; its number column is named as the game reads it: "totalScore" on the total
// board, "score" on every category board, so exactly one of the two is set.
struct BoardEntry {
  std::string userId;
  std::string userName;
  ExternalIds externalIds;
  std::int64_t rank = 0;
  std::string when;
  std::string city;
  std::string country;
  std::optional<std::int64_t> score;
  std::optional<std::int64_t> totalScore;
  static constexpr auto kFields = std::make_tuple(
      JsonField("userId", &BoardEntry::userId), JsonField("userName", &BoardEntry::userName),
      JsonField("externalIds", &BoardEntry::externalIds), JsonField("rank", &BoardEntry::rank),
      JsonField("when", &BoardEntry::when), JsonField("city", &BoardEntry::city),
      JsonField("country", &BoardEntry::country), JsonField("score", &BoardEntry::score),
      JsonField("totalScore", &BoardEntry::totalScore));
};
struct Board {
  std::string leaderboardShortCode;
  std::vector<BoardEntry> data;
  static constexpr auto kFields = std::make_tuple(
      JsonField("leaderboardShortCode", &Board::leaderboardShortCode), JsonField("data", &Board::data));
};

// The player's own line on one board: both number columns hold the same number.
struct OwnEntry {
  std::string userId;
  std::string userName;
  std::int64_t rank = 0;
  std::int64_t score = 0;
  std::int64_t totalScore = 0;
  std::string when;
  std::string city;
  std::string country;
  static constexpr auto kFields =
      std::make_tuple(JsonField("userId", &OwnEntry::userId), JsonField("userName", &OwnEntry::userName),
                      JsonField("rank", &OwnEntry::rank), JsonField("score", &OwnEntry::score),
                      JsonField("totalScore", &OwnEntry::totalScore), JsonField("when", &OwnEntry::when),
                      JsonField("city", &OwnEntry::city), JsonField("country", &OwnEntry::country));
};
// By board short code; a board without a line of the player is left out.
using OwnEntries = std::map<std::string, OwnEntry>;

// The event's own id comes back with it, so a client can tell this server's answer for this event
// from anything else that answered (a portal's page, another event's answer).
struct Event {
  bool counted = false;
  std::string eventId;
  static constexpr auto kFields =
      std::make_tuple(JsonField("counted", &Event::counted), JsonField("eventId", &Event::eventId));
};

// The local provider's answers (RFC 8628, RFC 6749, RFC 7009).
struct OAuthError {
  std::string error;
  std::optional<std::string> error_description;
  static constexpr auto kFields = std::make_tuple(
      JsonField("error", &OAuthError::error), JsonField("error_description", &OAuthError::error_description));
};
// RFC 8414: where a standard client finds the endpoints.
struct AuthorizationServerMetadata {
  std::string issuer;
  std::string device_authorization_endpoint;
  std::string token_endpoint;
  std::string revocation_endpoint;
  std::string userinfo_endpoint;
  std::vector<std::string> grant_types_supported{"urn:ietf:params:oauth:grant-type:device_code"};
  std::vector<std::string> response_types_supported;
  std::vector<std::string> token_endpoint_auth_methods_supported{"none"};
  std::vector<std::string> revocation_endpoint_auth_methods_supported{"none"};
  std::vector<std::string> scopes_supported{"public_profile", "email", "user_friends"};
  using M = AuthorizationServerMetadata;
  static constexpr auto kFields = std::make_tuple(
      JsonField("issuer", &M::issuer),
      JsonField("device_authorization_endpoint", &M::device_authorization_endpoint),
      JsonField("token_endpoint", &M::token_endpoint),
      JsonField("revocation_endpoint", &M::revocation_endpoint),
      JsonField("userinfo_endpoint", &M::userinfo_endpoint),
      JsonField("grant_types_supported", &M::grant_types_supported),
      JsonField("response_types_supported", &M::response_types_supported),
      JsonField("token_endpoint_auth_methods_supported", &M::token_endpoint_auth_methods_supported),
      JsonField("revocation_endpoint_auth_methods_supported", &M::revocation_endpoint_auth_methods_supported),
      JsonField("scopes_supported", &M::scopes_supported));
};
struct DeviceAuthorization {
  std::string device_code;
  std::string user_code;
  std::string verification_uri;
  std::string verification_uri_complete;
  std::int64_t expires_in = 0;
  std::int64_t interval = 0;
  static constexpr auto kFields =
      std::make_tuple(JsonField("device_code", &DeviceAuthorization::device_code),
                      JsonField("user_code", &DeviceAuthorization::user_code),
                      JsonField("verification_uri", &DeviceAuthorization::verification_uri),
                      JsonField("verification_uri_complete", &DeviceAuthorization::verification_uri_complete),
                      JsonField("expires_in", &DeviceAuthorization::expires_in),
                      JsonField("interval", &DeviceAuthorization::interval));
};
struct AccessToken {
  std::string access_token;
  std::string token_type = "Bearer";
  std::int64_t expires_in = 0;
  std::string scope;
  static constexpr auto kFields = std::make_tuple(JsonField("access_token", &AccessToken::access_token),
                                                  JsonField("token_type", &AccessToken::token_type),
                                                  JsonField("expires_in", &AccessToken::expires_in),
                                                  JsonField("scope", &AccessToken::scope));
};
struct ProviderMe {
  std::string id;
  std::string name;
  static constexpr auto kFields =
      std::make_tuple(JsonField("id", &ProviderMe::id), JsonField("name", &ProviderMe::name));
};
struct Empty {
  static constexpr auto kFields = std::make_tuple();
};

}  // namespace Velorin::Server::Answers
