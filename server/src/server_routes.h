#pragma once
// What the route files of ServerApp share and nothing else includes: the rate limiters of each
// class of requests and the local provider's state. Routes are registered with ServerApp::Serve,
// which applies their access and rate limit and answers a store failure.
#include <httplib.h>

#include <map>
#include <mutex>
#include <utility>

#include "answers.h"
#include "http_io.h"
#include "server_app.h"

namespace Velorin::Server {

inline constexpr int kMaxLiveSessions = 5;

// The player the current worker thread is answering, for the access log.
extern thread_local std::string tRequestPlayer;
// The request id a trusted proxy passed on (X-Request-Id), for the same line.
extern thread_local std::string tRequestId;

// Text made safe to place in HTML, in element content and in quoted attribute values alike.
std::string EscapeHtml(std::string_view text);

// With shared buckets (rate_limit.h) every process of a cluster spends from the same ones,
// named by class and key.
struct ServerApp::Limiters {
  Limiters(const RateLimits& l, SharedBuckets* shared)
      : deviceAuthPerAddress(l.deviceAuthPerAddress, "device-address", shared),
        deviceAuthPerDevice(l.deviceAuthPerDevice, "device", shared),
        socialConnect(l.socialConnect, "social", shared),
        account(l.account, "account", shared),
        boards(l.boards, "boards", shared),
        events(l.events, "events", shared),
        providerAuthorization(l.providerAuthorization, "provider", shared),
        pictures(l.pictures, "pictures", shared) {}
  RateLimiter deviceAuthPerAddress, deviceAuthPerDevice, socialConnect, account, boards, events;
  RateLimiter providerAuthorization, pictures;
};

// The local provider's one-time form nonces, in memory: a restart only costs a reload of the
// verification page.
struct ServerApp::ProviderState {
  std::mutex mutex;
  std::map<std::string, std::int64_t> nonces;   // nonce -> expiry
  std::map<std::string, std::string> pictures;  // user id and size -> PNG
};

}  // namespace Velorin::Server
