#include "server_app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "answers.h"
#include "http_io.h"
#include "server_routes.h"
#include "tokens.h"
#include "web_root.h"

namespace Velorin::Server {

// The player of the request a worker thread is answering, for the access log line written
// after the answer; cpp-httplib runs a request's handler and its log line on the same thread.
thread_local std::string tRequestPlayer;
thread_local std::string tRequestId;

namespace {

// nginx's $request_id is 32 hex digits; other proxies use UUIDs or similar. Anything else is
// left out of the log rather than escaped.
bool IsRequestId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '-' ||
           ch == '_' || ch == '.';
  });
}

}  // namespace

ServerApp::ServerApp(ServerConfig config, std::unique_ptr<Store> store, std::unique_ptr<SharedBuckets> shared)
    : config_(std::move(config)),
      store_(std::move(store)),
      gameStore_(store_.get()),
      providerStore_(store_.get()),
      sharedBuckets_(std::move(shared)),
      limiters_(std::make_unique<Limiters>(config_.limits, sharedBuckets_.get())),
      provider_(std::make_unique<ProviderState>()),
      http_(std::make_unique<FrontServer>(
          FrontLimits{.requestDeadline = std::chrono::milliseconds(config_.requestDeadlineMs)},
          config_.threads, config_.tlsCert, config_.tlsKey)) {
  // The worker threads answer whole requests only; connections waiting for theirs, or idle
  // between them, hold none (http_front.h).
  // Without TCP_NODELAY a keep-alive answer waits on Nagle's algorithm for the client's
  // delayed acknowledgement, which held a prototype to a few hundred requests a second.
  http_->set_tcp_nodelay(true);
  http_->set_keep_alive_max_count(100);
  http_->set_keep_alive_timeout(1);
  http_->set_read_timeout(5, 0);
  http_->beforeRequest = [] {
    tRequestPlayer.clear();
    tRequestId.clear();
  };
  // Behind a proxy the peer is the proxy: the client's address (which the per-address limits
  // key on) and the request id come from its headers, and only when it is one of ours.
  if (!config_.trustedProxies.empty()) {
    http_->setupRequest = [proxies = TrustedProxies(config_.trustedProxies)](httplib::Request& req) {
      if (!proxies.Contains(req.remote_addr)) return;
      std::string forwarded;
      for (std::size_t i = 0, n = req.get_header_value_count("X-Forwarded-For"); i < n; ++i) {
        if (!forwarded.empty()) forwarded += ',';
        forwarded += req.get_header_value("X-Forwarded-For", i);
      }
      req.remote_addr = proxies.ClientAddress(req.remote_addr, forwarded);
      if (std::string id = req.get_header_value("X-Request-Id"); IsRequestId(id)) tRequestId = id;
    };
  }
  http_->logRefusal = [this](const std::string& method, const std::string& target, int status) {
    Log(EscapeForLog(method) + " " + EscapeForLog(target.substr(0, target.find('?'))) + " " +
        std::to_string(status));
  };
  http_->set_write_timeout(5, 0);
  // The library's compiled default takes bodies of any size.
  http_->set_payload_max_length(kMaxBodyBytes);
  http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    tRequestPlayer.clear();
    if (!config_.devFail.empty() && config_.devFail.contains(req.path)) {
      res.set_header("Retry-After", "1");
      SendError(res, 503, "unavailable", "this route is made to fail for a test");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Answers the library makes itself (no such route, a body too large) get a JSON error too.
  http_->set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return;
    switch (res.status) {
      case 404:
        if (std::string allow = http_->AllowedMethods(req.path); !allow.empty()) {
          res.set_header("Allow", allow);
          SendError(res, 405, "method_not_allowed", "this route does not take " + req.method);
        } else {
          SendError(res, 404, "not_found", "no such route");
        }
        break;
      case 413:
        SendError(res, 413, "body_too_large", "the body is larger than 16 KiB");
        break;
      default:
        SendError(res, res.status, "http_error", "the request could not be served");
    }
  });
  // The line names the route without its query and never a header or a body: neither the
  // Authorization header nor an auth body may reach a log.
  http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    Log(req.method + " " + EscapeForLog(req.path) + " " + std::to_string(res.status) +
        (tRequestPlayer.empty() ? "" : " player=" + tRequestPlayer) +
        (tRequestId.empty() ? "" : " request=" + tRequestId));
  });
  Route();
}

ServerApp::~ServerApp() { Stop(); }

std::int64_t ServerApp::Now() const {
  if (config_.clock) return config_.clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void ServerApp::Log(const std::string& line) const {
  if (config_.log) {
    config_.log(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

Result<int> ServerApp::Start() {
  if (std::string problem = CheckConfig(config_); !problem.empty()) return Result<int>::Fail(problem);
  if (!http_->is_valid()) return Result<int>::Fail("could not load the TLS certificate or key");
  if (config_.port == 0) {
    port_ = http_->bind_to_any_port(config_.host);
    if (port_ <= 0) return Result<int>::Fail("could not bind " + config_.host);
  } else {
    if (!http_->bind_to_port(config_.host, config_.port)) {
      return Result<int>::Fail("could not bind " + config_.host + ":" + std::to_string(config_.port));
    }
    port_ = config_.port;
  }
  http_->WidenBacklog();
  if (!config_.portFile.empty()) {
    std::ofstream file(config_.portFile, std::ios::trunc);
    file << port_ << "\n";
    if (!file.flush()) return Result<int>::Fail("could not write " + config_.portFile);
  }
  servingEnded_ = false;
  thread_ = std::thread([this] {
    http_->listen_after_bind();
    servingEnded_ = true;
  });
  // The library's stop() does nothing until the accept loop runs, so Start returns only once it
  // does (or has already ended): a Stop right after Start then always stops.
  while (!http_->is_running() && !servingEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return Result<int>::Ok(port_);
}

void ServerApp::Stop() {
  if (!thread_.joinable()) return;
  http_->stop();
  thread_.join();
  http_->Shutdown();
}

bool ServerApp::Authenticate(const httplib::Request& req, httplib::Response& res, Caller& caller) {
  const std::string header = req.get_header_value("Authorization");
  constexpr std::string_view kBearer = "Bearer ";
  if (header.empty()) {
    SendError(res, 401, "not_authenticated", "this route needs a session token");
    return false;
  }
  std::string_view token = std::string_view(header).substr(std::min(header.size(), kBearer.size()));
  if (header.starts_with(kBearer) && IsSecretToken(token)) {
    Sha256Digest hash = Sha256(token);
    caller.player = gameStore_->SessionPlayer(hash, Now());
    if (caller.player) caller.session = hash;
  }
  if (!caller.player) {
    SendError(res, 401, "not_authenticated", "the session token is unknown or has expired");
    return false;
  }
  tRequestPlayer = *caller.player;
  return true;
}

void ServerApp::Serve(const std::string& method, const std::string& pattern, Policy policy, Handler handler) {
  auto serve = [this, policy, handler = std::move(handler)](const httplib::Request& req,
                                                            httplib::Response& res) {
    try {
      Caller caller;
      const bool session = policy.access == Access::Session ||
                           (policy.access == Access::SessionIfGiven && req.has_header("Authorization"));
      if (session && !Authenticate(req, res, caller)) return;
      if (policy.limit &&
          !Allow((*limiters_).*(policy.limit), caller.player ? *caller.player : req.remote_addr, res)) {
        return;
      }
      handler(req, res, caller);
    } catch (const StoreError& error) {
      // The database's own text stays in the log: it may name tables, never a secret (every
      // value reaches the store bound, and secrets only as digests).
      Log("store: " + EscapeForLog(error.what()));
      if (error.busy()) {
        res.set_header("Retry-After", "1");
        SendError(res, 503, "store_busy", "the server is busy; try again");
      } else {
        SendError(res, 500, "internal", "the server could not complete the request");
      }
    }
  };
  if (method == "POST") {
    http_->Post(pattern, std::move(serve));
  } else {
    http_->Get(pattern, std::move(serve));
  }
}

bool ServerApp::Allow(RateLimiter& limiter, const std::string& key, httplib::Response& res) {
  int wait = limiter.Take(key);
  if (wait == 0) return true;
  res.set_header("Retry-After", std::to_string(wait));
  SendError(res, 429, "rate_limited", "too many requests; try again later");
  return false;
}

std::string ServerApp::NewSession(const std::string& playerId, const std::string& deviceId) {
  std::string token = NewSecretToken();
  std::int64_t now = Now();
  gameStore_->AddSession(Sha256(token), playerId, now, now + config_.sessionTtlSeconds * 1000,
                         kMaxLiveSessions, deviceId);
  return token;
}

void ServerApp::Route() {
  // One indexed read of the store tells whether the database answers.
  Serve("GET", "/v1/health", {}, [this](const httplib::Request&, httplib::Response& res, const Caller&) {
    Answers::Health health;
    try {
      gameStore_->BoardExists(std::string(kTotalBoard));
    } catch (const StoreError&) {
      health.ok = false;
      health.database = false;
    }
    SendAnswer(res, health);
    if (!health.database) {
      res.status = 503;
      res.set_header("Retry-After", "1");
    }
  });
  RouteAccounts();
  RouteBoards();
  RouteProvider();
  if (!config_.webRoot.empty() || !config_.corsOrigins.empty())
    RouteWebRoot(*http_, config_.webRoot, config_.corsOrigins);
}

}  // namespace Velorin::Server
