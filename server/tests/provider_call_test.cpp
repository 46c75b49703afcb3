// Social connects against an external provider that answers slowly: its calls are bounded in
// time and in number, so the rest of the API stays up.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "test_server.h"
#include "tokens.h"

namespace Velorin::Server::Testing {
namespace {

// Sets 24 social connects going at once against a provider stub that needs up to ten seconds to
// answer, while the server under test runs with 16 threads. The main thread first signs in one
// device per connect, then starts a thread for each token and asks for health while those calls
// are still open. The connects leave their status codes in a shared vector, which is checked after
// the joins, when no thread writes to it any more.
TEST(ProviderCalls, ASlowProviderHoldsFewWorkersAndNotForLong) {
  httplib::Server slow;
  // With 40 threads the stub can hold all 24 calls at once, so the delay comes from its handler
  // and not from its queue.
  slow.new_task_queue = [] { return new httplib::ThreadPool(40); };
  std::atomic<bool> stop{false};
  slow.Get("/me", [&](const httplib::Request&, httplib::Response& res) {
    // 200 rounds of 50 ms make 10 s. The flag is read every round, so a sleeping handler ends soon
    // after the test sets it.
    for (int i = 0; i < 200 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    res.set_content(R"({"id":"a1","name":"Ada"})", "application/json");
  });
  int slowPort = slow.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { slow.listen_after_bind(); });

  ServerConfig config = TestServer::Generous();
  config.threads = 16;
  config.providerUserInfo = "http://127.0.0.1:" + std::to_string(slowPort) + "/me";
  TestServer game(config);
  const int port = game.app->port();
  std::vector<std::string> tokens;
  for (int i = 0; i < 24; ++i) {
    char body[200];
    std::snprintf(
        body, sizeof body,
        R"({"deviceId":"00000000-0000-4000-8000-%012d","deviceSecret":"%s","displayName":"Anonymous"})", i,
        NewSecretToken().c_str());
    auto res = game.client->Post("/v1/auth/device", body, "application/json");
    ASSERT_TRUE(res);
    tokens.push_back(res->body.substr(res->body.find("authToken\":\"") + 12, 43));
  }
  // Sized up front, so each thread writes its own element without a lock.
  std::vector<int> statuses(tokens.size());
  std::vector<std::thread> connects;
  auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    connects.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", port);
      // Longer than the stub's 10 s, so the client does not give up first and record -1.
      client.set_read_timeout(20, 0);
      auto res = client.Post("/v1/auth/social", {{"Authorization", "Bearer " + tokens[i]}},
                             R"({"accessToken":"slow-token"})", "application/json");
      statuses[i] = res ? res->status : -1;
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  httplib::Client health("127.0.0.1", port);
  health.set_read_timeout(2, 0);
  auto up = health.Get("/v1/health");
  for (auto& t : connects) t.join();
  auto took = std::chrono::steady_clock::now() - start;
  stop = true;
  slow.stop();
  serving.join();

  ASSERT_TRUE(up);
  EXPECT_EQ(up->status, 200);
  for (int status : statuses) EXPECT_EQ(status, 503);
  // Every call ended by its own deadline, well before the provider would have answered.
  EXPECT_LT(took, std::chrono::seconds(9));
}

}  // namespace
}  // namespace Velorin::Server::Testing
