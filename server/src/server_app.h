#pragma once
// The server: its settings, its store and its routes on one cpp-httplib server. Start binds
// and serves on a thread of its own, so tests run it in-process on 127.0.0.1:0 and the program
// runs it until a signal asks it to stop.
#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "http_front.h"
#include "platform/engine/result.h"
#include "rate_limit.h"
#include "server_config.h"
#include "store.h"

namespace Velorin::Server {

class ServerApp {
 public:
  // The store is opened by the caller, so tests can hand in one on ":memory:". With `shared`,
  // the rate limits are counted there, for every process of a cluster at once.
  ServerApp(ServerConfig config, std::unique_ptr<Store> store,
            std::unique_ptr<SharedBuckets> shared = nullptr);
  ~ServerApp();
  ServerApp(const ServerApp&) = delete;
  ServerApp& operator=(const ServerApp&) = delete;

  // Checks the settings, binds and starts serving; gives the port taken or why not.
  Result<int> Start();
  // Stops accepting, finishes the requests in progress and joins the serving thread.
  void Stop();

  int port() const { return port_; }
  // Both parts of the one database; the game's routes use the first, the provider's the second.
  Store& store() { return *store_; }
  const ServerConfig& config() const { return config_; }
  std::int64_t Now() const;

 private:
  struct Limiters;
  struct ProviderState;
  struct BoardAnswers;

  void Route();
  void RouteAccounts();
  void RouteBoards();
  void RouteProvider();
  void Log(const std::string& line) const;

  // Who may call a route, and the rate limit it takes (keyed by the caller's player, or by the
  // peer's address without one); both are applied before the route's handler runs.
  enum class Access { Open, Session, SessionIfGiven };
  struct Policy {
    Access access = Access::Open;
    RateLimiter Limiters::*limit = nullptr;
  };
  struct Caller {
    std::optional<std::string> player;    // the player of the request's session, when it has one
    std::optional<Sha256Digest> session;  // that session's token hash
  };
  using Handler = std::function<void(const httplib::Request&, httplib::Response&, const Caller&)>;

  // Registers a route ("GET" or "POST"): the policy first, then the handler. A store failure
  // anywhere in it is answered here, for every route: 503 when the database was busy, else 500,
  // with a generic message, since the store's text may name files and tables.
  void Serve(const std::string& method, const std::string& pattern, Policy policy, Handler handler);
  // The session of the request's bearer token; false after answering 401.
  bool Authenticate(const httplib::Request& req, httplib::Response& res, Caller& caller);
  // True while `key` may go on; otherwise 429 with Retry-After has been answered.
  bool Allow(RateLimiter& limiter, const std::string& key, httplib::Response& res);
  std::string NewSession(const std::string& playerId, const std::string& deviceId = {});

  ServerConfig config_;
  std::unique_ptr<Store> store_;
  GameStore* gameStore_;
  ProviderStore* providerStore_;
  std::unique_ptr<SharedBuckets> sharedBuckets_;
  std::unique_ptr<Limiters> limiters_;
  std::unique_ptr<ProviderState> provider_;
  std::shared_ptr<BoardAnswers> boardAnswers_;  // top answers kept per boards version
  std::unique_ptr<FrontServer> http_;           // speaks TLS when a certificate is given
  std::thread thread_;
  int port_ = 0;
  std::atomic<std::int64_t> droppedEventAnswers_{0};
  std::atomic<bool> servingEnded_{false};  // for --dev-drop-event-answers
};

}  // namespace Velorin::Server
