#pragma once
// The access token of a social connect, checked with an external provider's user-info
// endpoint (GET with the bearer token); who the player is comes from that answer only. The
// local provider's tokens are checked in the store instead.
#include <chrono>
#include <optional>
#include <string>

#include "store.h"

namespace Velorin::Server {

// At most this many provider calls run at once; each ends within the deadline.
inline constexpr int kMaxProviderCalls = 8;
inline constexpr std::chrono::milliseconds kProviderCallDeadline{5000};

struct TokenCheck {
  enum class Outcome { Known, Unknown, Unavailable };
  Outcome outcome = Outcome::Unknown;
  ProviderUser user;  // id from "id" or "sub", and "name"
};

// True for a user-info address the server may call: http only to loopback, else https; no user
// info, query or fragment.
bool IsUserInfoUrl(const std::string& url);

// Asks `url` about `token`. Unknown for a refusal, an answer without a usable id (1-64 of
// [A-Za-z0-9_-], as it goes into picture paths) or without a name; Unavailable when the provider
// cannot be reached or fails.
TokenCheck CheckWithProvider(const std::string& url, const std::string& token);

}  // namespace Velorin::Server
