// The server over PostgreSQL while the database goes away and comes back: its sessions ended by
// an administrator, then connections refused for a while. Needs VELORIN_TEST_POSTGRES (a
// throwaway cluster; scripts/test starts one).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "postgres_store.h"
#include "server_app.h"
#include "throwaway_postgres.h"
#include "tokens.h"

namespace Velorin::Server {
namespace {

using Clock = std::chrono::steady_clock;

class PostgresRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    auto server = Testing::TestPostgresServer();
    if (!server) GTEST_SKIP() << Testing::kNoTestPostgres;
    database_.emplace(*server, "velorin_r_");
  }
  std::string Connection() const { return database_->Connection(); }

  std::optional<Testing::ThrowawayDatabase> database_;
};

// Every connection of the pool ended at once: each call after it is served, or at worst
// refused as busy while its connection is made again; none fails for good.
TEST_F(PostgresRecovery, EndedSessionsAreMadeAgainWithTheirStatements) {
  PostgresStore store(Connection(), 4);
  std::string player =
      store.AuthenticateDevice("00000000-0000-4000-8000-000000000001", Sha256("s"), "Anonymous", 1).player.id;
  database_->EndSessions();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int served = 0;
  auto until = Clock::now() + std::chrono::seconds(3);
  while (served < 20 && Clock::now() < until) {
    try {
      ASSERT_TRUE(store.Player(player));
      EXPECT_TRUE(store.SubmitScore({player, NewRandomHex(16), "ECG", 1, 1}, 2));
      ++served;
    } catch (const StoreError& error) {
      ASSERT_TRUE(error.busy()) << error.what();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  EXPECT_EQ(served, 20);
}

// While no connection can be made every request gets 503 with Retry-After, and once the
// database takes connections again the server serves without a restart.
TEST_F(PostgresRecovery, AwayMeans503ThenServiceComesBackByItself) {
  ServerConfig config;
  config.host = "127.0.0.1";
  config.port = 0;
  config.log = [](const std::string&) {};
  RateLimit many{6000, 1000};
  config.limits = RateLimits{many, many, many, many, many, many, many, many};
  ServerApp app(config, std::make_unique<PostgresStore>(Connection(), 4));
  ASSERT_TRUE(app.Start());
  httplib::Client client("127.0.0.1", app.port());
  auto signIn = [&](int n) {
    char body[200];
    std::snprintf(body, sizeof body,
                  R"({"deviceId":"00000000-0000-4000-8000-%012d","deviceSecret":"%s","displayName":"A"})", n,
                  NewSecretToken().c_str());
    return client.Post("/v1/auth/device", body, "application/json");
  };
  auto first = signIn(1);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200);

  database_->AllowConnections(false);
  database_->EndSessions();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (int n = 2; n < 12; ++n) {
    auto away = signIn(n);
    ASSERT_TRUE(away);
    EXPECT_EQ(away->status, 503) << away->body;
    EXPECT_EQ(away->get_header_value("Retry-After"), "1");
  }

  database_->AllowConnections(true);
  auto back = Clock::now();
  int status = 0;
  for (int n = 100; status != 200 && Clock::now() - back < std::chrono::seconds(5); ++n) {
    auto again = signIn(n);
    ASSERT_TRUE(again);
    status = again->status;
    if (status != 200) {
      EXPECT_EQ(status, 503) << again->body;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  EXPECT_EQ(status, 200);
  app.Stop();
}

}  // namespace
}  // namespace Velorin::Server
