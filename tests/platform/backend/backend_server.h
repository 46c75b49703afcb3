#pragma once
// The game server in-process on 127.0.0.1 for the backend client's tests, with the server's
// clock in the test's hands, and a frame loop bounded in real time.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/network_backend_client.h"
#include "server_app.h"
#include "sqlite_store.h"
#include "support/test_world.h"

namespace Velorin::Testing {

class BackendServer {
 public:
  // Port 0 takes a free one.
  explicit BackendServer(int port = 0, std::function<void(Server::ServerConfig&)> configure = {}) {
    Server::ServerConfig config;
    config.host = "127.0.0.1";
    config.port = port;
    config.clock = [this] { return now.load(); };
    config.log = [this](const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    };
    Server::RateLimit many{6000, 1000};
    config.limits = Server::RateLimits{many, many, many, many, many, many, many, many};
    if (configure) configure(config);
    app = std::make_unique<Server::ServerApp>(
        std::move(config), std::make_unique<Server::SqliteStore>(Server::SqliteStore::kMemory));
    auto started = app->Start();
    if (!started) throw std::runtime_error(started.error());
  }

  // A loopback port that was free a moment ago, for a server that starts later. Taken with a
  // plain socket: a server stopped right after its start may not have begun listening yet.
  static int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
      port = ntohs(address.sin_port);
    }
    if (fd >= 0) ::close(fd);
    EXPECT_NE(port, 0);
    return port;
  }

  BackendUrl Url() const { return {"http", "127.0.0.1", app->port()}; }
  Server::Store& store() { return app->store(); }
  // The access log: method, route, status (never a body or a header).
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  int Count(const std::string& prefix) {
    int n = 0;
    for (const auto& line : Lines()) n += line.starts_with(prefix);
    return n;
  }

  std::atomic<std::int64_t> now{1'700'000'000'000};
  std::unique_ptr<Server::ServerApp> app;

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

class BackendTest : public TestWorld {
 protected:
  // Steps frames until `condition` holds or a few seconds of real time have passed.
  bool Until(const std::function<bool()>& condition, double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  static NetworkBackendOptions Fast() {
    NetworkBackendOptions options;
    options.backOffScale = 0.02;
    return options;
  }

  std::unique_ptr<NetworkBackendClient> Client(const BackendUrl& url, std::shared_ptr<OnlineStore> store) {
    return std::make_unique<NetworkBackendClient>(url, std::move(store), Fast());
  }

  // Signs the device in as the game does once the backend is there; true when it went through.
  bool SignIn(NetworkBackendClient& client, DeviceAuthenticationAnswer* out = nullptr) {
    bool answered = false;
    DeviceAuthenticationAnswer answer;
    client.SendDeviceAuthentication({"Anonymous"}, [&](const DeviceAuthenticationAnswer& a) {
      answer = a;
      answered = true;
    });
    if (!Until([&] { return answered; })) return false;
    if (out) *out = answer;
    return answer.errorsJson.empty();
  }

  static LogEventRequest Score(int score, std::string category = "HeadandNeck") {
    return {"SubmitScoreForCategory",
            {{"score", std::int64_t{score}},
             {"totalScore", std::int64_t{score}},
             {"category", std::move(category)}},
            true};
  }
};

}  // namespace Velorin::Testing
