#pragma once
// An in-process server on 127.0.0.1:0 over an in-memory store, a client for it, and helpers
// that make a player in one call. The server's clock is the test's: `now` moves only when a
// test moves it.
#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server_app.h"
#include "sqlite_store.h"

namespace Velorin::Server::Testing {

struct TestServer {
  explicit TestServer(ServerConfig config = Generous()) {
    config.host = "127.0.0.1";
    config.port = 0;
    config.clock = [this] { return now.load(); };
    config.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex);
      logLines.push_back(line);
    };
    app = std::make_unique<ServerApp>(std::move(config), std::make_unique<SqliteStore>(SqliteStore::kMemory));
    auto port = app->Start();
    if (!port) throw std::runtime_error(port.error());
    client = std::make_unique<httplib::Client>("127.0.0.1", port.value());
  }

  // Limits high enough that only a test of the limits meets them.
  static ServerConfig Generous() {
    ServerConfig config;
    RateLimit many{6000, 1000};
    config.limits = RateLimits{many, many, many, many, many, many, many, many};
    return config;
  }

  std::vector<std::string> Log() {
    std::lock_guard lock(logMutex);
    return logLines;
  }

  std::atomic<std::int64_t> now{1'700'000'000'000};
  std::mutex logMutex;
  std::vector<std::string> logLines;
  std::unique_ptr<ServerApp> app;
  std::unique_ptr<httplib::Client> client;
};

}  // namespace Velorin::Server::Testing
