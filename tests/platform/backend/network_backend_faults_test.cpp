// The backend client facility against a backend that misbehaves: busy sign-ins, hostile
// Retry-After values and numbers, answers that are not the backend's, and huge answers.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/backend/backend_server.h"
#include "platform/backend/network_backend_client.h"
#include "platform/backend/scripted_backend.h"

namespace Velorin::Testing {
namespace {

using BackendFaults = BackendTest;
using std::chrono::milliseconds;

constexpr const char* kDevice = "POST /v1/auth/device";
constexpr const char* kEvents = "POST /v1/events";
constexpr const char* kSocial = "POST /v1/auth/social";

// Wall-clock milliseconds since the epoch, the same scale as a row's nextAttemptAtMs, so the two
// can be subtracted. ScriptedBackend::Times uses the steady clock instead and is compared only
// with itself.
std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Without a scale, so that the waits are the real ones; tests read them from the outbox.
std::unique_ptr<NetworkBackendClient> RealTimeClient(const BackendUrl& url,
                                                     std::shared_ptr<OnlineStore> store) {
  return std::make_unique<NetworkBackendClient>(url, std::move(store), NetworkBackendOptions{});
}

// Each case refuses the first sign-in and grants the second. The client must treat all four
// refusals as passing trouble, even the 200, whose page is no session, and tell the caller nothing
// until a sign-in succeeds.
TEST_F(BackendFaults, ASignInThatIsBusyOrAnsweredOddlyIsTriedAgainWithTheBackOff) {
  struct Case {
    const char* name;
    int status;
    const char* body;
    const char* retryAfter;
    const char* type;
  };
  const Case cases[] = {
      {"busy", 503, R"({"error":{"code":"store_busy"}})", "", "application/json"},
      {"too many", 429, R"({"error":{"code":"rate_limited"}})", "0", "application/json"},
      {"failing", 500, "", "", "application/json"},
      {"a portal's page", 200, "<html><body>Log in to the hotel wifi</body></html>", "", "text/html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend backend;
    // The handler runs on the backend's threads, not the test's. asked++ yields 0 for the first
    // request only, so later ones fall through to the session below.
    std::atomic<int> asked{0};
    backend.On(kDevice, [&](const httplib::Request&, httplib::Response& res) {
      if (asked++ == 0) {
        res.status = c.status;
        // An empty string sends no header at all, while "0" does send one and must not cancel the
        // back-off.
        if (*c.retryAfter) res.set_header("Retry-After", c.retryAfter);
        res.set_content(c.body, c.type);
        return;
      }
      res.set_content(R"({"authToken":"tokentokentokentokentokentokentokentokentok","expiresIn":3600,)"
                      R"("userId":"p1","displayName":"Anonymous","newPlayer":true})",
                      "application/json");
    });
    auto client = Client(backend.Url(), std::make_shared<OnlineStore>());
    ASSERT_TRUE(Until([&] { return client->Available(); }));
    int answers = 0;
    DeviceAuthenticationAnswer answer;
    client->SendDeviceAuthentication({"Anonymous"}, [&](const DeviceAuthenticationAnswer& a) {
      answer = a;
      ++answers;
    });
    ASSERT_TRUE(Until([&] { return answers > 0; }));
    EXPECT_EQ(answer.errorsJson, "");
    EXPECT_EQ(answers, 1) << "the caller hears only the sign-in's end";
    EXPECT_EQ(client->AuthenticatedPlayerId(), "p1");
    const auto times = backend.Times(kDevice);
    // An assertion, not an expectation, since times[1] is read next: one refused request and one
    // granted, with no third.
    ASSERT_EQ(times.size(), 2u);
    // The first back-off step, 1 s ± 20 %, at the tests' scale of 0.02.
    EXPECT_GE(times[1] - times[0], milliseconds(15));
  }
}

// The real waits reach an hour, so the test never sits through them. It lets one event fail, then
// reads from the outbox when the client means to try again.
TEST_F(BackendFaults, RetryAfterIsHeldBetweenOneSecondAndOneHourAndNeverBelowTheFirstBackOff) {
  struct Case {
    const char* retryAfter;
    int status;
    // Bounds for the wait in milliseconds. The first back-off is 1 s ± 20 %, or 800 to 1200, and
    // 1300 adds 100 of slack.
    std::int64_t leastMs, mostMs;
  };
  // A readable value above an hour is cut to 3600 s, and 120 is taken as it stands. Zero, a
  // negative number and one too long to read all end at the first back-off.
  const Case cases[] = {
      {"0", 429, 800, 1300},
      {"1", 429, 800, 1300},
      {"120", 503, 120'000, 120'100},
      {"2147483647", 429, 3'600'000, 3'600'100},
      {"99999999999999999999", 429, 800, 1300},  // not a number the facility can read: the back-off
      {"-5", 503, 800, 1300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.retryAfter);
    ScriptedBackend backend;
    backend.SignsIn();
    backend.Answer(kEvents, c.status, R"({"error":{"code":"rate_limited"}})", c.retryAfter);
    auto store = std::make_shared<OnlineStore>();
    auto client = RealTimeClient(backend.Url(), store);
    ASSERT_TRUE(Until([&] { return client->Available(); }));
    ASSERT_TRUE(SignIn(*client));
    client->SendLogEvent(Score(10), nullptr);
    // The attempt count is raised when the failure is noted, so a count of 1 shows that
    // nextAttemptAtMs now holds the wait chosen for this answer.
    ASSERT_TRUE(Until([&] { return store->OldestOutboxRow() && store->OldestOutboxRow()->attempts == 1; }));
    // Time passes between the answer and this reading, which can only shorten the result. That is
    // why just the lower bound gets another 300 ms: 800 becomes 500.
    const std::int64_t waited = store->OldestOutboxRow()->nextAttemptAtMs - NowMs();
    EXPECT_GE(waited, c.leastMs - 300) << "measured a moment after the answer";
    EXPECT_LE(waited, c.mostMs);
    EXPECT_EQ(backend.Count(kEvents), 1);
  }
}

// Social connects are measured by the requests that arrive, because this test has no stored row to
// read the wait from.
TEST_F(BackendFaults, ConnectsAnsweredRetryAfterZeroAreNotSentAgainAtOnce) {
  ScriptedBackend backend;
  backend.SignsIn();
  backend.Answer(kSocial, 429, R"({"error":{"code":"rate_limited"}})", "0");
  auto client = RealTimeClient(backend.Url(), std::make_shared<OnlineStore>());
  ASSERT_TRUE(Until([&] { return client->Available(); }));
  ASSERT_TRUE(SignIn(*client));
  client->SendSocialConnect({"access-token", false, false, true}, nullptr);
  ASSERT_TRUE(Until([&] { return backend.Count(kSocial) > 0; }));
  // A condition that never holds makes this a plain wait of 1.5 s. The second connect is due after
  // 0.8 to 1.2 s and the third no sooner than 0.8 + 1.6 = 2.4 s, so more than two by now means the
  // back-off was skipped.
  Until([] { return false; }, 1.5);
  // The first at once, the second after 1 s ± 20 %, the third 2 s ± 20 % later.
  EXPECT_LE(backend.Count(kSocial), 2);
  const auto times = backend.Times(kSocial);
  // A slow machine may have seen only one connect by now, which is no failure, so the gap is
  // measured only when there are two.
  if (times.size() == 2) {
    EXPECT_GE(times[1] - times[0], milliseconds(750));
  }
}

// A row leaves the outbox only on an answer that can be read as the backend's word on that event.
// If a bare 2xx were enough, a portal's page would silently lose the score.
TEST_F(BackendFaults, OnlyTheBackendsOwnAnswerForTheEventEndsItsRow) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    const char* type;
  };
  // All the statuses here are successes, so only the body can give the answer away. The cases go
  // from no JSON, through JSON of the wrong shape, to a well-formed answer that names a different
  // event.
  const Case cases[] = {
      {"a portal's page", 200, "<html><head><title>Welcome</title></head></html>", "text/html"},
      {"no content", 204, "", "application/json"},
      {"an empty body", 200, "", "application/json"},
      {"random bytes", 200, "\x13\x37garbage\xff", "application/octet-stream"},
      {"an empty object", 200, "{}", "application/json"},
      {"counted not a boolean", 200, R"({"counted":"yes"})", "application/json"},
      {"a list", 202, "[true]", "application/json"},
      {"another event's answer", 200, R"({"counted":true,"eventId":"00000000000000000000000000000000"})",
       "application/json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBackend backend;
    backend.SignsIn();
    backend.Answer(kEvents, c.status, c.body, {}, c.type);
    auto store = std::make_shared<OnlineStore>();
    auto client = Client(backend.Url(), store);
    ASSERT_TRUE(Until([&] { return client->Available(); }));
    ASSERT_TRUE(SignIn(*client));
    std::optional<LogEventAnswer> heard;
    client->SendLogEvent(Score(10), [&](const LogEventAnswer& a) { heard = a; });
    // At the tests' scale the retries come quickly, so several may have failed before this looks;
    // hence at least one, not exactly one.
    ASSERT_TRUE(Until([&] { return store->OldestOutboxRow() && store->OldestOutboxRow()->attempts >= 1; }));
    EXPECT_FALSE(heard.has_value()) << "nobody is told the score was submitted";
    EXPECT_TRUE(log.ContainsPrefix(LogLevel::Warning, "Backend: the answer to event "));

    // The backend's own answer ends it.
    backend.Answer(kEvents, 200, R"({"counted":true})");
    ASSERT_TRUE(Until([&] { return heard.has_value(); }));
    EXPECT_EQ(heard->errorsJson, "");
    // Checked without waiting, so the row must already be gone when the caller hears of the
    // success.
    EXPECT_EQ(store->OutboxCount(), 0);
  }
}

TEST_F(BackendFaults, NumbersFromTheBackendAndTheOutboxAreHeldToSaneRangesBeforeArithmetic) {
  {
    SCOPED_TRACE("a session lifetime of the largest 64-bit number");
    ScriptedBackend backend;
    // The lifetime goes into the JSON as a bare number. Added to the present time unchecked, it
    // would overflow a signed 64-bit integer and could give an expiry in the past.
    backend.SignsIn("p1", "9223372036854775807");
    auto store = std::make_shared<OnlineStore>();
    auto client = Client(backend.Url(), store);
    ASSERT_TRUE(Until([&] { return client->Available(); }));
    ASSERT_TRUE(SignIn(*client));
    const std::int64_t now = NowMs() / 1000;
    EXPECT_GE(store->Session()->expiresAt, now);
    EXPECT_LE(store->Session()->expiresAt, now + 367 * 24 * 3600);
  }
  // attempts and nextAttemptAtMs are planted in the outbox before the client exists; the other
  // fields say what the client must have made of them.
  struct Row {
    const char* name;
    int attempts;
    std::int64_t nextAttemptAtMs;
    int attemptsAfter;
    std::int64_t leastMs, mostMs;
  };
  const std::int64_t now = NowMs();
  // The largest int would overflow when raised by one, so it is held to 30, with a wait of 300 s ±
  // 20 %. A negative count starts again as the first failure. The two distant times keep 3
  // attempts, since nothing is sent; only their wait is cut to an hour.
  const Row rows[] = {
      {"attempts of the largest int", 2147483647, 0, 30, 240'000, 360'100},
      {"negative attempts", -100, 0, 1, 800, 1300},
      {"a next attempt in 2095", 3, 3'944'678'400'000, 3, 3'599'000, 3'600'100},
      {"a next attempt at the end of time", 3, INT64_MAX, 3, 3'599'000, 3'600'100},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ScriptedBackend backend;
    backend.SignsIn();
    backend.Answer(kEvents, 503, R"({"error":{"code":"store_busy"}})");
    auto store = std::make_shared<OnlineStore>();
    ASSERT_TRUE(store->AddOutboxRow("0123456789abcdef0123456789abcdef", R"({"eventKey":"x"})", now));
    // Postponing stores the count and the time as given, which is how the odd values get into the
    // row.
    ASSERT_TRUE(store->PostponeOutboxRow(store->OldestOutboxRow()->seq, r.attempts, r.nextAttemptAtMs));
    auto client = RealTimeClient(backend.Url(), store);
    ASSERT_TRUE(Until([&] { return client->Available(); }));
    ASSERT_TRUE(SignIn(*client));
    // The last two rows have their 3 attempts from the start, so the count alone would pass at
    // once. The time limit makes the wait last until the client has pulled the row back to about
    // an hour.
    ASSERT_TRUE(Until([&] {
      auto row = store->OldestOutboxRow();
      return row && row->attempts == r.attemptsAfter && row->nextAttemptAtMs < NowMs() + 3'700'000;
    }));
    const std::int64_t waited = store->OldestOutboxRow()->nextAttemptAtMs - NowMs();
    EXPECT_GE(waited, r.leastMs - 300) << "measured a moment after the answer";
    EXPECT_LE(waited, r.mostMs);
  }
}

TEST_F(BackendFaults, AHugeAnswerIsCutOffAtTheCapAndIsAnError) {
  ScriptedBackend backend;
  backend.SignsIn();
  std::atomic<std::size_t> provided{0};
  // 500 MB of a board that never ends, made as it is sent.
  backend.On("GET /v1/leaderboards/quizRankingsTotal", [&](const httplib::Request&, httplib::Response& res) {
    // The full length of 500 * 2^20 bytes is declared, but the provider makes each piece only when
    // asked, so neither side needs to hold it whole.
    res.set_content_provider(std::size_t{500} << 20, "application/json",
                             [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               std::string chunk = offset == 0 ? R"({"data":[)" : "";
                               while (chunk.size() < std::min<std::size_t>(length, 64 << 10))
                                 chunk += R"({"userId":"u","userName":"A","rank":1,"totalScore":5},)";
                               // Whole entries can run past what was asked for; the cut keeps the
                               // piece within the declared length.
                               chunk.resize(std::min(chunk.size(), length));
                               // Counted before the write, so the total also includes a piece that
                               // the client no longer took.
                               provided += chunk.size();
                               return sink.write(chunk.data(), chunk.size());
                             });
  });
  auto client = Client(backend.Url(), std::make_shared<OnlineStore>());
  ASSERT_TRUE(Until([&] { return client->Available(); }));
  ASSERT_TRUE(SignIn(*client));
  std::optional<LeaderboardDataAnswer> answer;
  client->SendLeaderboardData({"quizRankingsTotal", false, 100, true},
                              [&](const LeaderboardDataAnswer& a) { answer = a; });
  ASSERT_TRUE(Until([&] { return answer.has_value(); }, 20));
  EXPECT_NE(answer->errorsJson.find(R"("code":"answer_too_large")"), std::string::npos) << answer->errorsJson;
  EXPECT_TRUE(answer->lines.empty());
  EXPECT_LT(provided.load(), std::size_t{64} << 20) << "the client stopped reading at its cap";
  EXPECT_TRUE(client->Available()) << "a huge answer is an answer: the backend is there";
}

}  // namespace
}  // namespace Velorin::Testing
