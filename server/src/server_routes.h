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

// Text made safe to place in HTML, in element content and in quoted attribute values alike.
std::string EscapeHtml(std::string_view text);

struct ServerApp::Limiters {
  explicit Limiters(const RateLimits& l)
      : deviceAuthPerAddress(l.deviceAuthPerAddress),
        deviceAuthPerDevice(l.deviceAuthPerDevice),
        socialConnect(l.socialConnect),
        account(l.account),
        boards(l.boards),
        events(l.events),
        providerAuthorization(l.providerAuthorization),
        pictures(l.pictures) {}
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
