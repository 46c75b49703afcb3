#pragma once
// The server's settings, read from its command line, and the checks that keep a server open to
// the network from running with what is only safe on one machine: test-only flags, the local
// social provider (anyone reaching its page can log in under any name) and plain HTTP.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/result.h"
#include "rate_limit.h"

namespace Velorin::Server {

struct RateLimits {
  RateLimit deviceAuthPerAddress{10, 5};
  RateLimit deviceAuthPerDevice{5, 5};
  RateLimit socialConnect{10, 5};
  RateLimit account{60, 20};
  RateLimit boards{60, 30};
  RateLimit events{30, 10};
  RateLimit providerAuthorization{10, 5};
  // Both leaderboard lists of 100 lines, shown a few times a minute, and two showings at once.
  RateLimit pictures{1200, 400};
};

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 8470;  // 0 picks a free one
  std::string dbPath = "velorin-server.db";
  std::string postgres;  // a libpq connection string or URI; when set, it is the store
  // An external provider's user-info address; when set, social connects are checked there.
  std::string providerUserInfo;
  std::string portFile;
  int threads = 64;
  // From a request's first byte to its last; a request still arriving then gets 408.
  int requestDeadlineMs = 10'000;
  std::int64_t sessionTtlSeconds = 30 * 24 * 3600;
  int maxBoards = 64;
  std::string tlsCert;  // PEM files; with both, the server speaks HTTPS
  std::string tlsKey;
  bool insecureHttp = false;
  bool providerOpen = false;
  std::string devAutoApprove;  // a provider name that approves every device authorization
  // The client ids the local provider serves; a request naming another is refused.
  std::set<std::string, std::less<>> providerClients{"velorin-desktop"};
  bool devNoRateLimits = false;  // for load measurements: the limits are lifted
  // For tests of a client's resending: the answers to the first N events that reach the store
  // are cut off after the event is committed, as a lost connection would.
  int devDropEventAnswers = 0;
  // For tests of a client's error paths: requests to these paths (no query) answer 503.
  std::set<std::string, std::less<>> devFail;
  // When not empty, the only categories whose events and boards are served.
  std::set<std::string, std::less<>> categories;
  RateLimits limits;
  // With --postgres, every process counts a player's requests in one bucket kept in the
  // database (rate_limit.h), so N processes still allow one budget; this keeps them per process.
  bool localRateLimits = false;
  // Proxies (addresses or CIDR blocks) whose X-Forwarded-For names the client and whose
  // X-Request-Id goes into the access log; from any other peer both are ignored.
  std::vector<std::string> trustedProxies;
  // The web build's files, served beside the API (web_root.h); none when empty.
  std::string webRoot;
  // The origins whose pages may call this server from the browser.
  std::vector<std::string> corsOrigins;
  // Where the access log goes, one line a request; stderr when unset.
  std::function<void(const std::string&)> log;
  // The server's clock in milliseconds since the Unix epoch; the system clock when unset.
  std::function<std::int64_t()> clock;
};

// 127.0.0.0/8, ::1 and localhost.
bool IsLoopbackHost(const std::string& host);

// Splits HOST:PORT (an IPv6 host in brackets); none when it is not of that form.
bool ParseListenAddress(const std::string& text, std::string& host, int& port);

// What a command line asked for: serve, or print the help.
struct ServeOptions {
  ServerConfig config;
  bool help = false;
};

// Sets one class of `limits` from "CLASS=PER_MINUTE/BURST" (classes as in kServeUsage); the
// error text says what is wrong.
std::string SetRateLimit(RateLimits& limits, const std::string& text);

// Reads the options after the program name; an error text names the option that is wrong.
Result<ServeOptions> ParseServeOptions(const std::vector<std::string>& args);

// The empty text when the settings may run, else why not.
std::string CheckConfig(const ServerConfig& config);

extern const char* const kServeUsage;

}  // namespace Velorin::Server
