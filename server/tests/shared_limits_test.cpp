// Several server processes on one PostgreSQL database: a player's rate limit holds across all
// of them, a process that goes away takes no bucket with it, and the health answer says when
// the database is away. Needs VELORIN_TEST_POSTGRES (a throwaway cluster; scripts/test starts one).
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "postgres_store.h"
#include "rate_limit.h"
#include "server_app.h"
#include "throwaway_postgres.h"
#include "tokens.h"

namespace Velorin::Server {
namespace {

class SharedLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    auto server = Testing::TestPostgresServer();
    if (!server) GTEST_SKIP() << Testing::kNoTestPostgres;
    database_.emplace(*server, "velorin_l_");
  }
  void TearDown() override { apps_.clear(); }
  std::string Connection() const { return database_->Connection(); }

  // One more server process on the shared database, as the cluster runs them.
  ServerApp& Start(bool shared = true) {
    ServerConfig config;
    config.host = "127.0.0.1";
    config.port = 0;
    config.postgres = Connection();
    config.limits.events = {1, 3};  // a burst of 3, then one a minute
    config.log = [](const std::string&) {};
    auto app =
        std::make_unique<ServerApp>(config, std::make_unique<PostgresStore>(Connection(), 2),
                                    shared ? std::make_unique<PostgresBuckets>(Connection(), 2) : nullptr);
    EXPECT_TRUE(app->Start());
    apps_.push_back(std::move(app));
    return *apps_.back();
  }

  std::string Token(ServerApp& app) {
    httplib::Client client("127.0.0.1", app.port());
    auto res = client.Post("/v1/auth/device",
                           R"({"deviceId":"00000000-0000-4000-8000-000000000001","deviceSecret":")" +
                               secret_ + R"(","displayName":"Anonymous"})",
                           "application/json");
    EXPECT_TRUE(res && res->status == 200);
    std::string body = res ? res->body : "";
    auto at = body.find(R"("authToken":")") + 13;
    return body.substr(at, body.find('"', at) - at);
  }

  int Event(ServerApp& app, const std::string& token) {
    httplib::Client client("127.0.0.1", app.port());
    auto res = client.Post("/v1/events", {{"Authorization", "Bearer " + token}},
                           R"({"eventKey":"SubmitScoreForCategory","eventId":")" + NewRandomHex(16) +
                               R"(","attributes":{"score":5,"totalScore":5,"category":"Thorax"}})",
                           "application/json");
    return res ? res->status : -1;
  }

  std::optional<Testing::ThrowawayDatabase> database_;
  std::string secret_ = NewSecretToken();
  std::vector<std::unique_ptr<ServerApp>> apps_;
};

// Three processes, one burst of 3 events: the player gets 3 answers in all, wherever each
// request lands; with per-process limits it would get 3 from each.
TEST_F(SharedLimits, OneBudgetAcrossProcessesAndPastAProcessThatWentAway) {
  ServerApp& a = Start();
  ServerApp& b = Start();
  ServerApp& c = Start();
  std::string token = Token(a);
  ServerApp* order[] = {&a, &b, &c, &a, &b, &c};
  int accepted = 0;
  int limited = 0;
  for (ServerApp* app : order) {
    int status = Event(*app, token);
    if (status == 200) ++accepted;
    if (status == 429) ++limited;
  }
  EXPECT_EQ(accepted, 3);
  EXPECT_EQ(limited, 3);

  // The process the player was on goes away and another starts: the bucket is still spent.
  apps_.erase(apps_.begin());
  ServerApp& d = Start();
  EXPECT_EQ(Event(d, token), 429);
  EXPECT_EQ(Event(b, token), 429);
}

TEST_F(SharedLimits, PerProcessWhenAskedFor) {
  ServerApp& a = Start(false);
  ServerApp& b = Start(false);
  std::string token = Token(a);
  int accepted = 0;
  for (int i = 0; i < 4; ++i) accepted += Event(a, token) == 200;
  for (int i = 0; i < 4; ++i) accepted += Event(b, token) == 200;
  EXPECT_EQ(accepted, 6);
}

// The database refusing connections: health says so with 503 (what a proxy's check takes a
// server out for), and says ok again by itself once it is back.
TEST_F(SharedLimits, HealthFollowsTheDatabase) {
  ServerApp& a = Start();
  httplib::Client client("127.0.0.1", a.port());
  auto up = client.Get("/v1/health");
  ASSERT_TRUE(up);
  EXPECT_EQ(up->status, 200);
  EXPECT_EQ(up->body, R"({"ok":true,"api":1,"database":true})");

  database_->AllowConnections(false);
  database_->EndSessions();
  auto down = client.Get("/v1/health");
  ASSERT_TRUE(down);
  EXPECT_EQ(down->status, 503);
  EXPECT_EQ(down->body, R"({"ok":false,"api":1,"database":false})");
  EXPECT_EQ(down->get_header_value("Retry-After"), "1");

  database_->AllowConnections(true);
  int status = 0;
  for (int i = 0; i < 50 && status != 200; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto again = client.Get("/v1/health");
    status = again ? again->status : -1;
  }
  EXPECT_EQ(status, 200);
}

}  // namespace
}  // namespace Velorin::Server
