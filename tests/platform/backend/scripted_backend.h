#pragma once
// A backend written in the test, on 127.0.0.1: health always answers, every other route answers
// as the test's handler for it says (404 when it has none). Each request is noted with the time
// it came, so a test can count them and measure the gaps.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/backend_config.h"

namespace Velorin::Testing {

class ScriptedBackend {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  using Clock = std::chrono::steady_clock;

  ScriptedBackend() {
    server_.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"ok":true,"api":1})", "application/json");
    });
    auto any = [this](const httplib::Request& req, httplib::Response& res) {
      Handler handler;
      {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.method + " " + req.path, Clock::now()});
        if (auto found = handlers_.find(req.method + " " + req.path); found != handlers_.end())
          handler = found->second;
      }
      if (handler) {
        handler(req, res);
      } else {
        res.status = 404;
      }
    };
    server_.Get(".*", any);
    server_.Post(".*", any);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ScriptedBackend() {
    server_.stop();
    thread_.join();
  }
  ScriptedBackend(const ScriptedBackend&) = delete;
  ScriptedBackend& operator=(const ScriptedBackend&) = delete;

  BackendUrl Url() const { return {"http", "127.0.0.1", port_}; }

  // `route` is the method and the path without its query, such as "POST /v1/events".
  void On(const std::string& route, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[route] = std::move(handler);
  }
  // Answers `route` with a status, a body and a Retry-After (none when empty).
  void Answer(const std::string& route, int status, std::string body, std::string retryAfter = {},
              std::string type = "application/json") {
    On(route, [=](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      if (!retryAfter.empty()) res.set_header("Retry-After", retryAfter);
      if (!body.empty()) res.set_content(body, type);
    });
  }
  // A session for the device, as the real server gives it.
  void SignsIn(const std::string& playerId = "p1", const std::string& expiresIn = "2592000") {
    Answer("POST /v1/auth/device", 200,
           R"({"authToken":"tokentokentokentokentokentokentokentokentok","expiresIn":)" + expiresIn +
               R"(,"userId":")" + playerId + R"(","displayName":"Anonymous","newPlayer":true})");
  }

  std::vector<Clock::time_point> Times(const std::string& route) {
    std::lock_guard lock(mutex_);
    std::vector<Clock::time_point> times;
    for (const auto& [name, at] : seen_)
      if (name == route) times.push_back(at);
    return times;
  }
  int Count(const std::string& route) { return static_cast<int>(Times(route).size()); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, Handler> handlers_;
  std::vector<std::pair<std::string, Clock::time_point>> seen_;
};

}  // namespace Velorin::Testing
