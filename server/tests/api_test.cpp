// The /v1 routes through HTTP against an in-process server.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_server.h"
#include "tokens.h"

namespace Velorin::Server::Testing {
namespace {

// What a test keeps about one device. The token opens its current session, while deviceId and
// secret together can sign in again. The id is the account at sign-in time: it is not updated when
// a social login later moves the device to another account, and several tests use it as the name
// of the old account.
struct Player {
  std::string token;
  std::string id;
  std::string deviceId;
  std::string secret;
};

// Gives the same UUID-shaped text for the same n, so a test can come back as the same device. For
// n = 1 the last group is 000000000001; the result has 36 characters, which with the terminator
// fits the buffer.
std::string DeviceId(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
  return text;
}

// The value of a string member in a flat answer; enough for these tests' own answers.
std::string Member(const std::string& json, const std::string& name) {
  // The key includes the colon and the opening quote, so only string members written without
  // blanks are found. A number or a boolean gives an empty string, as does a missing member.
  std::string key = "\"" + name + "\":\"";
  auto at = json.find(key);
  if (at == std::string::npos) return {};
  auto begin = at + key.size();
  // In {"userId":"ab"} the key starts at 1 and is 10 long, so the value begins at 11, its closing
  // quote is at 13, and 2 characters are taken. Escapes are not decoded.
  return json.substr(begin, json.find('"', begin) - begin);
}

httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// The default secret is made anew on each call. To sign in again with the same n, a test must
// therefore pass the first secret; without it the server sees a wrong secret and answers 401, and
// this throws. Throwing stops the test here instead of letting it go on with an empty token.
Player SignIn(TestServer& server, int n, const std::string& secret = NewSecretToken()) {
  Player p{"", "", DeviceId(n), secret};
  auto res = server.client->Post(
      "/v1/auth/device",
      R"({"deviceId":")" + p.deviceId + R"(","deviceSecret":")" + secret + R"(","displayName":"Anonymous"})",
      "application/json");
  if (!res || res->status != 200) throw std::runtime_error("device authentication failed");
  p.token = Member(res->body, "authToken");
  p.id = Member(res->body, "userId");
  return p;
}

std::string EventBody(const std::string& eventId, int score, const std::string& category = "HeadandNeck",
                      int totalScore = -1) {
  // A negative totalScore means "same as score". EventBody(id, 5) sends 5 for both, EventBody(id,
  // 5, "ECG", 3001) sends 5 and 3001, and a score of -1 makes both members -1.
  if (totalScore < 0) totalScore = score;
  return R"({"eventKey":"SubmitScoreForCategory","eventId":")" + eventId + R"(","attributes":{"score":)" +
         std::to_string(score) + R"(,"totalScore":)" + std::to_string(totalScore) + R"(,"category":")" +
         category + R"("}})";
}

// The result is empty when the connection breaks before an answer arrives. Tests that expect a
// dropped answer check exactly that, and the others must have an answer before they read its
// status.
httplib::Result Submit(TestServer& server, const Player& p, const std::string& eventId, int score,
                       const std::string& category = "HeadandNeck") {
  return server.client->Post("/v1/events", Bearer(p.token), EventBody(eventId, score, category),
                             "application/json");
}

// Pads to 32 lower-case hex digits, the form the server takes for an event id. The same n gives
// the same id, which is how the tests send a duplicate; 10 ends in "a", not in "10".
std::string EventId(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "%032x", n);
  return text;
}

TEST(DeviceAuth, NewPlayerThenSamePlayerWithTheSameSecret) {
  TestServer server;
  std::string secret = NewSecretToken();
  auto body =
      R"({"deviceId":")" + DeviceId(1) + R"(","deviceSecret":")" + secret + R"(","displayName":"Anonymous"})";
  auto first = server.client->Post("/v1/auth/device", body, "application/json");
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body;
  EXPECT_NE(first->body.find(R"("newPlayer":true)"), std::string::npos);
  // The token must have the same length as the secrets: the bounds table below gets its
  // 42-character secret by cutting one character off.
  EXPECT_EQ(Member(first->body, "authToken").size(), 43u);
  EXPECT_EQ(Member(first->body, "displayName"), "Anonymous");

  // A later authentication keeps the player and never overwrites the name.
  auto renamed =
      R"({"deviceId":")" + DeviceId(1) + R"(","deviceSecret":")" + secret + R"(","displayName":"Zed"})";
  auto second = server.client->Post("/v1/auth/device", renamed, "application/json");
  ASSERT_TRUE(second);
  ASSERT_EQ(second->status, 200);
  EXPECT_NE(second->body.find(R"("newPlayer":false)"), std::string::npos);
  EXPECT_EQ(Member(second->body, "userId"), Member(first->body, "userId"));
  EXPECT_EQ(Member(second->body, "displayName"), "Anonymous");
  // Each authentication opens a session of its own, so the two tokens differ although they belong
  // to one player.
  EXPECT_NE(Member(second->body, "authToken"), Member(first->body, "authToken"));

  auto account = server.client->Get("/v1/account", Bearer(Member(second->body, "authToken")));
  ASSERT_TRUE(account);
  // Compares the whole body, so the order of the members and the empty externalIds object are part
  // of what is checked.
  EXPECT_EQ(account->body, R"({"userId":")" + Member(first->body, "userId") +
                               R"(","displayName":"Anonymous","externalIds":{}})");
}

TEST(DeviceAuth, UnauthorisedPaths) {
  ServerConfig config = TestServer::Generous();
  // The lifetime is in seconds while the test clock counts milliseconds, so the step of 60'000
  // further down is exactly one lifetime.
  config.sessionTtlSeconds = 60;
  TestServer server(config);
  Player p = SignIn(server, 1);

  // Another secret for a known device.
  auto wrong = server.client->Post(
      "/v1/auth/device",
      R"({"deviceId":")" + p.deviceId + R"(","deviceSecret":")" + NewSecretToken() + R"("})",
      "application/json");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 401);

  // Each row is another way of having no valid session. They must all end in the same status and
  // code, so the answer does not tell which part was wrong.
  const std::pair<const char*, httplib::Headers> cases[] = {
      {"no header", {}},
      {"not bearer", {{"Authorization", "Basic " + p.token}}},
      {"unknown token", Bearer(NewSecretToken())},
      {"not a token", Bearer("x")},
      {"empty bearer", {{"Authorization", "Bearer "}}},
  };
  for (const auto& [what, headers] : cases) {
    auto res = server.client->Get("/v1/account", headers);
    ASSERT_TRUE(res) << what;
    EXPECT_EQ(res->status, 401) << what;
    EXPECT_NE(res->body.find(R"("code":"not_authenticated")"), std::string::npos) << what;
  }

  // The same token is tried just before and just after the clock moves, so the 401 can only come
  // from its age.
  auto live = server.client->Get("/v1/account", Bearer(p.token));
  ASSERT_TRUE(live);
  EXPECT_EQ(live->status, 200);
  // Lands exactly on the end of the lifetime: a session is already refused at 60 seconds, not only
  // after them.
  server.now += 60'000;
  auto expired = server.client->Get("/v1/account", Bearer(p.token));
  ASSERT_TRUE(expired);
  EXPECT_EQ(expired->status, 401);
}

TEST(DeviceAuth, KeepsFiveSessionsAndDropsTheOldest) {
  TestServer server;
  Player first = SignIn(server, 1);
  // With the five sign-ins of the loop this makes six tokens, one more than the server keeps.
  // Index 0 is the one that must be dropped, and 1 to 5 must still work.
  std::vector<std::string> tokens{first.token};
  for (int i = 0; i < 5; ++i) {
    // Gives each session its own creation time, so that which one is the oldest does not depend on
    // a tie.
    server.now += 1000;
    // The first secret is passed on; a fresh one would be refused for this known device.
    tokens.push_back(SignIn(server, 1, first.secret).token);
  }
  EXPECT_EQ(server.client->Get("/v1/account", Bearer(tokens[0]))->status, 401);
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    EXPECT_EQ(server.client->Get("/v1/account", Bearer(tokens[i]))->status, 200) << i;
  }
}

// One row per answer the protocol gives, each with the smallest request that earns it.
TEST(Api, StatusTable) {
  TestServer server;
  Player p = SignIn(server, 1);
  // A null code marks a row whose answer is not an error, so no code is looked for in its body.
  struct Case {
    const char* what;
    const char* method;
    std::string path;
    std::string body;
    std::string contentType;
    int status;
    const char* code;
  };
  // EventId(1) can be used in several rows because none of them gets as far as being counted. The
  // oversized body is 16 * 1024 + 1 = 16385 blanks, one byte over the limit, and is refused for
  // its size before anyone asks whether it is JSON.
  const Case cases[] = {
      {"health", "GET", "/v1/health", "", "", 200, nullptr},
      {"no such route", "GET", "/v1/nothing", "", "", 404, "not_found"},
      {"malformed JSON", "POST", "/v1/events", "{\"eventKey\":", "application/json", 400, "malformed"},
      {"wrong member type", "POST", "/v1/events",
       R"({"eventKey":"SubmitScoreForCategory","eventId":")" + EventId(1) +
           R"(","attributes":{"score":"5","totalScore":5,"category":"ECG"}})",
       "application/json", 400, "malformed"},
      {"fractional score", "POST", "/v1/events",
       R"({"eventKey":"SubmitScoreForCategory","eventId":")" + EventId(1) +
           R"(","attributes":{"score":5.5,"totalScore":5,"category":"ECG"}})",
       "application/json", 400, "malformed"},
      {"null member", "POST", "/v1/events", R"({"eventKey":null})", "application/json", 400, "malformed"},
      {"too deep", "POST", "/v1/events", R"({"a":{"b":{"c":{"d":{"e":1}}}}})", "application/json", 400,
       "malformed"},
      {"not JSON", "POST", "/v1/events", EventBody(EventId(1), 5), "text/plain", 415,
       "unsupported_media_type"},
      {"body too large", "POST", "/v1/events", std::string(16 * 1024 + 1, ' '), "application/json", 413,
       "body_too_large"},
      {"out of bounds", "POST", "/v1/events", EventBody(EventId(1), 3001), "application/json", 422,
       "invalid_score"},
      {"unknown provider token", "POST", "/v1/auth/social",
       R"({"accessToken":")" + NewSecretToken() + R"("})", "application/json", 401, "invalid_access_token"},
      {"not social, asked to error", "GET",
       "/v1/leaderboards/quizRankingsTotal?social=true&dontErrorOnNotSocial=false", "", "", 422,
       "not_social"},
  };
  for (const Case& c : cases) {
    // Any method other than GET is sent as a POST. The token goes along on every row, so no row
    // can fail merely for want of a session.
    httplib::Result res =
        std::string(c.method) == "GET"
            ? server.client->Get(c.path.c_str(), Bearer(p.token))
            : server.client->Post(c.path.c_str(), Bearer(p.token), c.body, c.contentType.c_str());
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
    // Checked for each row, so the unknown route and the refused bodies must answer in JSON as
    // well.
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json") << c.what;
    if (c.code) {
      EXPECT_NE(res->body.find("\"code\":\"" + std::string(c.code) + "\""), std::string::npos) << c.what;
    }
    EXPECT_EQ(res->body.find(":null"), std::string::npos) << c.what;  // no JSON null as a value
  }
  // All rows share one server, so a single look at the end shows that none of the refused events
  // was stored.
  EXPECT_TRUE(server.app->store().AllEvents().empty());
}

// Every input bound as one row: each request is refused with its status, and none of them
// reached the store.
TEST(Api, EveryInputBoundRefusedBeforeTheStore) {
  TestServer server;
  Player p = SignIn(server, 1);
  const std::string secret = NewSecretToken();
  auto device = [&](const std::string& id, const std::string& s, const std::string& name) {
    return R"({"deviceId":")" + id + R"(","deviceSecret":")" + s + R"(","displayName":")" + name + R"("})";
  };
  struct Case {
    const char* what;
    std::string path;  // POST when there is a body, GET otherwise
    std::string body;
    int status;
    // Null where the request is refused before its members are looked at, as with the body that is
    // too large.
    const char* field;
  };
  const std::string long33(33, 'n');
  // Each row breaks one bound and keeps the other members valid, so the field named in the answer
  // shows which check refused it. Limits are tried just outside: entryCount 0 and 101, count 0 and
  // 26, score -1 and 3001. The row with five boards repeats one valid board, so only their number
  // can be the reason.
  const Case cases[] = {
      {"body over 16 KiB", "/v1/auth/device", device(DeviceId(2), secret, std::string(16 * 1024, 'n')), 413,
       nullptr},
      {"device id not a UUID", "/v1/auth/device", device("not-a-uuid", secret, "Anonymous"), 422, "deviceId"},
      {"device secret 42 characters", "/v1/auth/device", device(DeviceId(2), secret.substr(1), "Anonymous"),
       422, "deviceSecret"},
      {"display name of 33", "/v1/auth/device", device(DeviceId(2), secret, long33), 422, "displayName"},
      {"display name empty", "/v1/auth/device", device(DeviceId(2), secret, " "), 422, "displayName"},
      {"display name with a control", "/v1/auth/device", device(DeviceId(2), secret, "A\\u0007B"), 422,
       "displayName"},
      {"display name with an override", "/v1/auth/device", device(DeviceId(2), secret, "A\\u202eB"), 422,
       "displayName"},
      {"access token not a token", "/v1/auth/social", R"({"accessToken":"short"})", 422, "accessToken"},
      {"event key", "/v1/events",
       R"({"eventKey":"Other","eventId":")" + EventId(1) +
           R"(","attributes":{"score":1,"totalScore":1,"category":"ECG"}})",
       422, "eventKey"},
      {"event id upper case", "/v1/events", EventBody("0123456789ABCDEF0123456789ABCDEF", 1), 422, "eventId"},
      {"event id 31 digits", "/v1/events", EventBody(EventId(1).substr(1), 1), 422, "eventId"},
      {"score below 0", "/v1/events", EventBody(EventId(1), -1), 422, "attributes.score"},
      {"score above 3000", "/v1/events", EventBody(EventId(1), 3001), 422, "attributes.score"},
      {"total score above 3000", "/v1/events", EventBody(EventId(1), 5, "ECG", 3001), 422,
       "attributes.totalScore"},
      {"score missing", "/v1/events",
       R"({"eventKey":"SubmitScoreForCategory","eventId":")" + EventId(1) +
           R"(","attributes":{"category":"ECG"}})",
       422, "attributes.score"},
      {"category not alphanumeric", "/v1/events", EventBody(EventId(1), 1, "Head-Neck"), 422,
       "attributes.category"},
      {"category of 65", "/v1/events", EventBody(EventId(1), 1, std::string(65, 'c')), 422,
       "attributes.category"},
      {"board code", "/v1/leaderboards/CategoryLeaderboard.category.A-B", "", 422, "leaderboardShortCode"},
      {"entry count 0", "/v1/leaderboards/quizRankingsTotal?entryCount=0", "", 422, "entryCount"},
      {"entry count 101", "/v1/leaderboards/quizRankingsTotal?entryCount=101", "", 422, "entryCount"},
      {"around count 0", "/v1/leaderboards/quizRankingsTotal/around-me?count=0", "", 422, "count"},
      {"around count 26", "/v1/leaderboards/quizRankingsTotal/around-me?count=26", "", 422, "count"},
      {"five boards",
       "/v1/leaderboards/me?boards=quizRankingsTotal,quizRankingsTotal,quizRankingsTotal,"
       "quizRankingsTotal,quizRankingsTotal",
       "", 422, "boards"},
      {"unknown board", "/v1/leaderboards/me?boards=topPlayers", "", 422, "boards"},
  };
  for (const Case& c : cases) {
    // The empty body is what makes a row a GET; a POST row therefore needs some body.
    httplib::Result res =
        c.body.empty() ? server.client->Get(c.path.c_str(), Bearer(p.token))
                       : server.client->Post(c.path.c_str(), Bearer(p.token), c.body, "application/json");
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
    if (c.field) {
      EXPECT_NE(res->body.find("\"field\":\"" + std::string(c.field) + "\""), std::string::npos) << c.what;
    }
  }
  // The one player is from the sign-in above. The refused device rows use DeviceId(2), so a second
  // player here would mean that one of them had been stored.
  EXPECT_EQ(server.app->store().AllPlayers().size(), 1u);
  EXPECT_TRUE(server.app->store().AllEvents().empty());
}

// Sends one event id three times, twice from one player and once from another. The repeat must not
// count, while the other player's must, so the server has to look at player and id together.
TEST(Events, AnEventIdIsCountedOncePerPlayer) {
  TestServer server;
  Player a = SignIn(server, 1);
  Player b = SignIn(server, 2);
  auto first = Submit(server, a, EventId(7), 120);
  auto again = Submit(server, a, EventId(7), 120);
  auto other = Submit(server, b, EventId(7), 80);
  ASSERT_TRUE(first && again && other);
  EXPECT_EQ(first->body, R"({"counted":true,"eventId":")" + EventId(7) + "\"}");
  // A repeat is a success with counted false, not an error, so a client that resends can stop
  // trying.
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(again->body, R"({"counted":false,"eventId":")" + EventId(7) + "\"}");
  EXPECT_EQ(other->body, R"({"counted":true,"eventId":")" + EventId(7) + "\"}");

  auto own = server.client->Get("/v1/leaderboards/me?boards=quizRankingsTotal", Bearer(a.token));
  ASSERT_TRUE(own);
  // Counted twice, the total would be 240. The second player's 80 stays below 120 and leaves rank
  // 1 here.
  EXPECT_NE(own->body.find(R"("rank":1,"score":120,"totalScore":120)"), std::string::npos) << own->body;
  // One event for each player; the repeat left no record.
  EXPECT_EQ(server.app->store().AllEvents().size(), 2u);
}

TEST(Events, CategoryKeepsTheBestAndTotalAddsEveryScore) {
  TestServer server;
  Player p = SignIn(server, 1);
  // The lower score comes second on purpose: a board that kept the latest score instead of the
  // best would show 100.
  ASSERT_EQ(Submit(server, p, EventId(1), 300)->status, 200);
  ASSERT_EQ(Submit(server, p, EventId(2), 100)->status, 200);
  ASSERT_EQ(Submit(server, p, EventId(3), 50, "ECG")->status, 200);
  auto category =
      server.client->Get("/v1/leaderboards/CategoryLeaderboard.category.HeadandNeck", Bearer(p.token));
  auto total = server.client->Get("/v1/leaderboards/quizRankingsTotal", Bearer(p.token));
  ASSERT_TRUE(category && total);
  // The closing brace belongs to the pattern: it pins score as the last member of a line on a
  // category board, where the total board ends with totalScore.
  EXPECT_NE(category->body.find(R"("score":300})"), std::string::npos) << category->body;
  // 300 + 100 + 50 = 450, so the total takes in the score that was not a best and the one from
  // another category.
  EXPECT_NE(total->body.find(R"("totalScore":450})"), std::string::npos) << total->body;
  EXPECT_NE(total->body.find(R"("leaderboardShortCode":"quizRankingsTotal")"), std::string::npos);
  // The clock is not moved in this test, so the time of the score is the test server's starting
  // time and can be compared as fixed text.
  EXPECT_NE(total->body.find(R"("when":"2023-11-14T22:13:20Z","city":"","country":"")"), std::string::npos)
      << total->body;
}

TEST(Events, NewCategoryBoardsStopAtTheLimit) {
  ServerConfig config = TestServer::Generous();
  // The total board takes no place in this limit: two categories still fit, and the third is the
  // first to be refused.
  config.maxBoards = 2;
  TestServer server(config);
  Player p = SignIn(server, 1);
  EXPECT_EQ(Submit(server, p, EventId(1), 1, "ECG")->status, 200);
  EXPECT_EQ(Submit(server, p, EventId(2), 1, "Brain")->status, 200);
  auto refused = Submit(server, p, EventId(3), 1, "Thorax");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 422);
  EXPECT_NE(refused->body.find("too_many_boards"), std::string::npos);
  EXPECT_EQ(Submit(server, p, EventId(4), 2, "ECG")->status, 200);  // a board already kept still counts
}

// With an allow-list, another category is refused as an event and as a board, with the status
// of any other value out of bounds; the total board stays open.
TEST(Events, OnlyAllowedCategoriesAreServed) {
  ServerConfig config = TestServer::Generous();
  // The two names serve different checks: ECG is sent as an event and read as a board, while Brain
  // is only read, with no score on it yet, and must still answer 200.
  config.categories = {"ECG", "Brain"};
  TestServer server(config);
  Player p = SignIn(server, 1);
  EXPECT_EQ(Submit(server, p, EventId(1), 5, "ECG")->status, 200);
  auto refused = Submit(server, p, EventId(2), 5, "Thorax");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 422);
  EXPECT_NE(refused->body.find("attributes.category"), std::string::npos) << refused->body;
  EXPECT_EQ(Submit(server, p, EventId(3), 5, "ecg")->status, 422);  // ids keep their case

  // Each refused path has an allowed neighbour of the same form. The last row shows that one
  // refused board in a list refuses the whole request, although the total board beside it is
  // allowed.
  const std::pair<std::string, int> reads[] = {
      {"/v1/leaderboards/CategoryLeaderboard.category.ECG", 200},
      {"/v1/leaderboards/quizRankingsTotal", 200},
      {"/v1/leaderboards/CategoryLeaderboard.category.Thorax", 422},
      {"/v1/leaderboards/CategoryLeaderboard.category.Thorax/around-me", 422},
      {"/v1/leaderboards/me?boards=quizRankingsTotal,CategoryLeaderboard.category.Brain", 200},
      {"/v1/leaderboards/me?boards=quizRankingsTotal,CategoryLeaderboard.category.Thorax", 422},
  };
  for (const auto& [path, status] : reads) {
    auto res = server.client->Get(path, Bearer(p.token));
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, status) << path;
  }
  // Only the first ECG event was kept; "Thorax" and "ecg" left nothing behind.
  EXPECT_EQ(server.app->store().AllEvents().size(), 1u);
}

// A dropped answer reaches the client as a broken connection after the event is committed;
// the client's resend of the same event id is then answered and counted once.
TEST(Events, DroppedAnswersAreResentAndCountedOnce) {
  ServerConfig config = TestServer::Generous();
  // The first two answers to events are dropped and the third goes out. Signing in uses no part of
  // this count.
  config.devDropEventAnswers = 2;
  TestServer server(config);
  Player p = SignIn(server, 1);
  // False here means that no answer came at all, not an error status; the event itself has been
  // stored by then.
  EXPECT_FALSE(Submit(server, p, EventId(1), 100));
  EXPECT_FALSE(Submit(server, p, EventId(1), 100));  // a resend's answer counts as well
  auto third = Submit(server, p, EventId(1), 100);
  ASSERT_TRUE(third);
  // Not counted, because the first attempt already was. This is how a client learns that its lost
  // request had succeeded.
  EXPECT_EQ(third->body, R"({"counted":false,"eventId":")" + EventId(1) + "\"}");
  auto fresh = Submit(server, p, EventId(2), 20);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->body, R"({"counted":true,"eventId":")" + EventId(2) + "\"}");
  auto own = server.client->Get("/v1/leaderboards/me?boards=quizRankingsTotal", Bearer(p.token));
  ASSERT_TRUE(own);
  // 100 once and 20 once make 120. Had each resend of the first event counted, the total would be
  // 320.
  EXPECT_NE(own->body.find(R"("score":120,)"), std::string::npos) << own->body;
  EXPECT_EQ(server.app->store().AllEvents().size(), 2u);
}

// A route made to fail answers 503 before anything is read or stored; other routes are served.
TEST(Api, DevFailAnswers503OnTheNamedRouteOnly) {
  ServerConfig config = TestServer::Generous();
  // One route takes a POST and the other a GET, so both kinds are covered. Signing in is on
  // neither, so the player can still be made.
  config.devFail = {"/v1/events", "/v1/leaderboards/quizRankingsTotal"};
  TestServer server(config);
  Player p = SignIn(server, 1);
  auto failed = Submit(server, p, EventId(1), 100);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 503);
  // Only the presence of a waiting time is checked, not its length.
  EXPECT_FALSE(failed->get_header_value("Retry-After").empty());
  EXPECT_NE(failed->body.find(R"("error":{"code":)"), std::string::npos) << failed->body;
  auto query = server.client->Get("/v1/leaderboards/quizRankingsTotal?entryCount=5", Bearer(p.token));
  ASSERT_TRUE(query);
  EXPECT_EQ(query->status, 503);  // the query is no part of the route
  auto other = server.client->Get("/v1/leaderboards/CategoryLeaderboard.category.ECG", Bearer(p.token));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 200);
  EXPECT_TRUE(server.app->store().AllEvents().empty());
}

// Equal scores rank the one reached earlier first, and at the same moment the smaller player
// id, so no two lines share a rank and a player's own rank matches the list.
TEST(Boards, TieBreakKeepsRanksUnique) {
  TestServer server;
  Player early = SignIn(server, 1);
  Player a = SignIn(server, 2);
  Player b = SignIn(server, 3);
  Player top = SignIn(server, 4);
  // All four use EventId(1), which is allowed because ids are told apart per player.
  Submit(server, early, EventId(1), 100);
  // Makes the first score older than the next two. Those two are then sent without moving the
  // clock, so only their player ids can order them.
  server.now += 1000;
  Submit(server, a, EventId(1), 100);
  Submit(server, b, EventId(1), 100);
  Submit(server, top, EventId(1), 200);

  auto list = server.client->Get("/v1/leaderboards/quizRankingsTotal?entryCount=10", Bearer(a.token));
  ASSERT_TRUE(list);
  // The server chooses the ids, so the test cannot know beforehand which is smaller and sorts the
  // pair itself. Binding the temporary pair to a const reference keeps it alive to the end of the
  // test.
  const auto& [first, second] = a.id < b.id ? std::pair(a, b) : std::pair(b, a);
  std::vector<std::string> expectedOrder = {top.id, early.id, first.id, second.id};
  std::size_t at = 0;
  for (std::size_t rank = 1; rank <= expectedOrder.size(); ++rank) {
    std::string line = R"({"userId":")" + expectedOrder[rank - 1] + "\"";
    // Searching from `at`, just past the previous match, checks the order as well: a player listed
    // too early would not be found again.
    std::size_t found = list->body.find(line, at);
    ASSERT_NE(found, std::string::npos) << "rank " << rank << " in " << list->body;
    // The rank must stand within 200 characters of the start of the player's line, so that it is
    // this line's rank. If it is missing, npos minus the position is a huge number and the check
    // fails.
    EXPECT_EQ(list->body.find("\"rank\":" + std::to_string(rank), found) - found < 200, true);
    at = found + 1;
    // Asks as the player expected at this rank, so that the rank computed for one player is held
    // against the rank in the list.
    auto own = server.client->Get("/v1/leaderboards/me",
                                  Bearer(rank == 1   ? top.token
                                         : rank == 2 ? early.token
                                                     : (rank == 3 ? first.token : second.token)));
    EXPECT_NE(own->body.find("\"rank\":" + std::to_string(rank) + ","), std::string::npos) << own->body;
  }

  // `first` has rank 3, so one neighbour on each side gives ranks 2 to 4, and rank 1 must be
  // absent.
  auto around =
      server.client->Get("/v1/leaderboards/quizRankingsTotal/around-me?count=1", Bearer(first.token));
  ASSERT_TRUE(around);
  EXPECT_NE(around->body.find("\"rank\":2,"), std::string::npos);
  EXPECT_NE(around->body.find("\"rank\":4,"), std::string::npos);
  EXPECT_EQ(around->body.find("\"rank\":1,"), std::string::npos) << around->body;
}

TEST(Limits, TooManyEventsGet429WithRetryAfterWhileOthersAreServed) {
  ServerConfig config = TestServer::Generous();
  // Thirty a minute with room for two at once: two events pass and the third has to wait 60 / 30 =
  // 2 seconds. The clock stands still in this test, so nothing is refilled in between.
  config.limits.events = RateLimit{30, 2};
  TestServer server(config);
  Player busy = SignIn(server, 1);
  Player calm = SignIn(server, 2);
  EXPECT_EQ(Submit(server, busy, EventId(1), 1)->status, 200);
  EXPECT_EQ(Submit(server, busy, EventId(2), 1)->status, 200);
  auto refused = Submit(server, busy, EventId(3), 1);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  EXPECT_EQ(refused->get_header_value("Retry-After"), "2");  // one token every 2 s
  // The limit belongs to the player, not to the connection or address, which both players share
  // here.
  EXPECT_EQ(Submit(server, calm, EventId(1), 1)->status, 200);
  // Two from the busy player and one from the calm one; the refused event was not stored.
  EXPECT_EQ(server.app->store().AllEvents().size(), 3u);
}

TEST(Limits, DeviceAuthenticationIsLimitedPerAddress) {
  ServerConfig config = TestServer::Generous();
  // Ten a minute gives one every 60 / 10 = 6 seconds, the waiting time expected at the end.
  config.limits.deviceAuthPerAddress = RateLimit{10, 3};
  TestServer server(config);
  // Three different devices use up the allowance, and a fourth is refused though it has never
  // asked before. A limit kept per device would have let it in.
  for (int i = 0; i < 3; ++i) SignIn(server, i);
  auto refused = server.client->Post(
      "/v1/auth/device",
      R"({"deviceId":")" + DeviceId(9) + R"(","deviceSecret":")" + NewSecretToken() + R"("})",
      "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  EXPECT_EQ(refused->get_header_value("Retry-After"), "6");
}

// A provider user with a live access token, made through the store as the provider would.
std::string ProviderToken(TestServer& server, const std::string& name) {
  // True creates the user if the name is new. Calling this again with the same name gives another
  // token for the same user, and the tests use that to log in to one identity from several
  // devices.
  ProviderUser user = server.app->store().ProviderUserByName(name, true);
  std::string token = NewSecretToken();
  // The store is given the hash of the token, while the plain text goes to the caller. The token
  // lasts 3'600'000 ms, one hour on the test clock.
  server.app->store().AddProviderToken(Sha256(token), user.id, "public_profile", server.now + 3'600'000);
  return token;
}

// With a null player no Authorization header is sent, which makes this a login without a session
// instead of a connection to the player's current account.
httplib::Result Connect(TestServer& server, const Player* p, const std::string& accessToken) {
  std::string body = R"({"accessToken":")" + accessToken +
                     R"(","doNotLinkToCurrentPlayer":false,"switchIfPossible":false,"syncDisplayName":true})";
  return p ? server.client->Post("/v1/auth/social", Bearer(p->token), body, "application/json")
           : server.client->Post("/v1/auth/social", body, "application/json");
}

TEST(SocialConnect, LinksTheProvidersIdentityAndName) {
  TestServer server;
  Player p = SignIn(server, 1);
  // The blanks around the name are meant: the provider keeps them, while the game's display name
  // must come out trimmed.
  std::string token = ProviderToken(server, "  Ada Lovelace ");
  auto res = Connect(server, &p, token);
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  EXPECT_EQ(res->body, R"({"userId":")" + p.id + R"(","displayName":"Ada Lovelace","newPlayer":false})");
  // Connecting the same identity again succeeds.
  EXPECT_EQ(Connect(server, &p, token)->status, 200);

  // Looks the user up under the untrimmed name, as the provider stored it. False means that it
  // must exist already and is not created here.
  std::string fb = server.app->store().ProviderUserByName("  Ada Lovelace ", false).id;
  auto account = server.client->Get("/v1/account", Bearer(p.token));
  EXPECT_EQ(account->body, R"({"userId":")" + p.id +
                               R"(","displayName":"Ada Lovelace","externalIds":{"FB":")" + fb + R"("}})");
}

// A reinstalled game has a new anonymous device account; connecting the identity moves the
// device to the account that already has it. An account with an identity of its own is never
// switched: the device moves instead.
TEST(SocialConnect, AnonymousAccountFollowsTheIdentityOwnAccountNeverSwitches) {
  TestServer server;
  Player original = SignIn(server, 1);
  std::string ada = ProviderToken(server, "Ada");
  ASSERT_EQ(Connect(server, &original, ada)->status, 200);
  Submit(server, original, EventId(1), 40);

  // Another device number stands for the reinstalled game: it starts with a new account and no
  // identity.
  Player reinstalled = SignIn(server, 2);
  auto moved = Connect(server, &reinstalled, ada);
  ASSERT_TRUE(moved);
  ASSERT_EQ(moved->status, 200);
  EXPECT_EQ(Member(moved->body, "userId"), original.id);
  // The token from before the move is used again: the session went over to the other account, so
  // the client needs no new one.
  auto account = server.client->Get("/v1/account", Bearer(reinstalled.token));
  EXPECT_EQ(Member(account->body, "userId"), original.id);
  EXPECT_EQ(SignIn(server, 2, reinstalled.secret).id, original.id);  // and signs in to it from then on

  // This account gets an identity first, which is what separates it from the reinstalled one
  // above.
  Player other = SignIn(server, 3);
  ASSERT_EQ(Connect(server, &other, ProviderToken(server, "Bob"))->status, 200);
  auto switched = Connect(server, &other, ada);
  ASSERT_TRUE(switched);
  EXPECT_EQ(switched->status, 200);
  EXPECT_EQ(Member(switched->body, "userId"), original.id);
  // other.id still names the account left behind. It must keep its name and its identity although
  // its device has moved on.
  auto bob = server.app->store().Player(other.id);
  EXPECT_EQ(bob->displayName, "Bob");
  EXPECT_EQ(bob->facebookId, server.app->store().ProviderUserByName("Bob", false).id);
}

// One player logs out on a device and another logs in: the device moves to the second
// player's account (a new one when the identity is new), and the first player's account, its
// scores and its other devices stay as they were.
TEST(SocialConnect, AnotherLoginMovesTheDeviceNeverThePlayer) {
  TestServer server;
  Player phone = SignIn(server, 1);
  ASSERT_EQ(Connect(server, &phone, ProviderToken(server, "Ada"))->status, 200);
  // A second device on the same identity shows that a later login on the phone moves that one
  // device only.
  Player tablet = SignIn(server, 2);
  ASSERT_EQ(Connect(server, &tablet, ProviderToken(server, "Ada"))->status, 200);  // Ada's too
  ASSERT_EQ(Submit(server, phone, EventId(1), 40)->status, 200);
  // Kept under its own name because phone.token soon belongs to another account, while this id
  // goes on meaning the first one.
  const std::string ada = phone.id;

  // The phone still holds the first player's session. The identity is new, so an account is made
  // for it instead of overwriting the one in the session.
  auto bob = Connect(server, &phone, ProviderToken(server, "Bob"));
  ASSERT_TRUE(bob);
  ASSERT_EQ(bob->status, 200) << bob->body;
  EXPECT_NE(bob->body.find(R"("newPlayer":true)"), std::string::npos);
  const std::string bobId = Member(bob->body, "userId");
  EXPECT_NE(bobId, ada);
  EXPECT_EQ(Member(bob->body, "displayName"), "Bob");
  // The phone's session and credential are Bob's now; the tablet stays Ada's.
  EXPECT_EQ(Member(server.client->Get("/v1/account", Bearer(phone.token))->body, "userId"), bobId);
  // The device credential moved along with the session; otherwise the next sign-in would bring the
  // phone back to the first account.
  EXPECT_EQ(SignIn(server, 1, phone.secret).id, bobId);
  EXPECT_EQ(Member(server.client->Get("/v1/account", Bearer(tablet.token))->body, "userId"), ada);
  ASSERT_EQ(Submit(server, phone, EventId(2), 70)->status, 200);
  // The same phone token sent both scores, 40 before the move and 70 after it, and each must stay
  // with the account that held the session at that time. Together on one account they would make
  // 110.
  EXPECT_EQ(server.app->store().OwnLine("quizRankingsTotal", ada)->score, 40);
  EXPECT_EQ(server.app->store().OwnLine("quizRankingsTotal", bobId)->score, 70);
  auto adaRecord = server.app->store().Player(ada);
  EXPECT_EQ(adaRecord->displayName, "Ada");
  EXPECT_EQ(adaRecord->facebookId, server.app->store().ProviderUserByName("Ada", false).id);

  // Ada logging in again on the phone takes it back to her account.
  auto back = Connect(server, &phone, ProviderToken(server, "Ada"));
  ASSERT_EQ(back->status, 200);
  EXPECT_EQ(Member(back->body, "userId"), ada);
  EXPECT_EQ(SignIn(server, 1, phone.secret).id, ada);
}

TEST(SocialConnect, WithoutASessionLogsInToTheIdentitysPlayer) {
  TestServer server;
  std::string token = ProviderToken(server, "Cy");
  // Without a session there is no account to link to, so the first login makes a player from the
  // identity and the second must find that player again.
  auto first = Connect(server, nullptr, token);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body;
  EXPECT_NE(first->body.find(R"("newPlayer":true)"), std::string::npos);
  auto second = Connect(server, nullptr, token);
  EXPECT_EQ(Member(second->body, "userId"), Member(first->body, "userId"));
  // The answer to a login without a session carries a token of its own, which opens the account
  // like one from a device sign-in.
  auto account = server.client->Get("/v1/account", Bearer(Member(second->body, "authToken")));
  EXPECT_EQ(Member(account->body, "displayName"), "Cy");
}

TEST(SocialConnect, AProviderNameOutOfBoundsIsNeverStored) {
  TestServer server;
  // The name holds a direction override and a control character, both of which are refused in a
  // device's display name too.
  std::string token = ProviderToken(server, "Eve\u202e\x07");
  auto res = Connect(server, nullptr, token);
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  // The login still succeeds: a bad name from the provider is replaced by the default one and does
  // not lock the player out.
  EXPECT_EQ(Member(res->body, "displayName"), "Anonymous");
  for (const PlayerRecord& p : server.app->store().AllPlayers()) EXPECT_EQ(p.displayName, "Anonymous");
}

// With an external provider the token goes to its user-info address; here another server's
// local provider plays that part.
TEST(SocialConnect, AnExternalProviderIsAskedAboutTheToken) {
  // Two servers with separate stores: the token exists only in the first one, so the game can
  // accept it only by asking over HTTP.
  TestServer provider;
  std::string token = ProviderToken(provider, "Ada");
  std::string ada = provider.app->store().ProviderUserByName("Ada", false).id;
  ServerConfig config = TestServer::Generous();
  config.providerUserInfo = "http://127.0.0.1:" + std::to_string(provider.app->port()) + "/social/me";
  TestServer game(config);
  Player p = SignIn(game, 1);

  // This text has an acceptable form, so the provider is asked and does not know it, which gives
  // 401. The one with a blank further down is refused for its form, with 422.
  auto unknown = Connect(game, &p, "not-a-token-of-theirs");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 401);
  auto connected = Connect(game, &p, token);
  ASSERT_TRUE(connected);
  ASSERT_EQ(connected->status, 200) << connected->body;
  auto account = game.client->Get("/v1/account", Bearer(p.token));
  EXPECT_EQ(account->body,
            R"({"userId":")" + p.id + R"(","displayName":"Ada","externalIds":{"FB":")" + ada + R"("}})");
  EXPECT_EQ(Connect(game, &p, "with space")->status, 422);

  provider.app->Stop();
  auto unreachable = Connect(game, &p, token);
  ASSERT_TRUE(unreachable);
  // An unreachable provider gives 503 and not 401, since the token may still be good and the
  // client can try again later.
  EXPECT_EQ(unreachable->status, 503);
}

TEST(Friends, GameFriendsAreProviderFriendsAndRankAmongThemselves) {
  TestServer server;
  Player ada = SignIn(server, 1);
  Player bob = SignIn(server, 2);
  // This player connects an identity as the others do but is befriended with nobody, so an
  // identity alone must not bring a player into the list.
  Player cy = SignIn(server, 3);
  Player loner = SignIn(server, 4);
  Connect(server, &ada, ProviderToken(server, "Ada"));
  Connect(server, &bob, ProviderToken(server, "Bob"));
  Connect(server, &cy, ProviderToken(server, "Cy"));
  Store& store = server.app->store();
  store.Befriend(store.ProviderUserByName("Ada", false).id, store.ProviderUserByName("Bob", false).id);
  // On the open board the order would be 30, 20, 10. Among the two friends the ranks are counted
  // anew, so the score of 20 gets rank 1 and the score of 10 rank 2.
  Submit(server, ada, EventId(1), 10);
  Submit(server, bob, EventId(1), 20);
  Submit(server, cy, EventId(1), 30);

  auto friends = server.client->Get("/v1/friends", Bearer(ada.token));
  ASSERT_TRUE(friends);
  EXPECT_EQ(friends->body, R"({"friends":[{"id":")" + bob.id +
                               R"(","displayName":"Bob","externalIds":{"FB":")" +
                               store.ProviderUserByName("Bob", false).id + R"("}}]})");

  auto social = server.client->Get("/v1/leaderboards/quizRankingsTotal?social=true", Bearer(ada.token));
  ASSERT_TRUE(social);
  EXPECT_EQ(social->body.find(cy.id), std::string::npos);
  auto bobAt = social->body.find(bob.id);
  auto adaAt = social->body.find(ada.id);
  // Also fails when the friend is missing from the answer, as npos is not less than any position.
  ASSERT_LT(bobAt, adaAt) << social->body;
  EXPECT_NE(social->body.find(R"("rank":1,)", bobAt), std::string::npos);
  EXPECT_NE(social->body.find(R"("rank":2,)", adaAt), std::string::npos);

  // This player has no identity. Unless the request asks for an error, as the status table does
  // with dontErrorOnNotSocial=false, the answer is an empty board.
  auto notSocial = server.client->Get("/v1/leaderboards/quizRankingsTotal?social=true", Bearer(loner.token));
  EXPECT_EQ(notSocial->body, R"({"leaderboardShortCode":"quizRankingsTotal","data":[]})");
}

// The log names method, route, status and player, never a token, a secret or a body.
TEST(Api, NoSecretReachesTheLog) {
  TestServer server;
  Player p = SignIn(server, 1);
  Submit(server, p, EventId(1), 5);
  server.client->Get("/v1/account", Bearer(p.token));
  // A line is written after its answer has gone out; stopping waits for every one.
  server.app->Stop();
  auto log = server.Log();
  // One line each for the sign-in, the event and the account request. The size is asserted first
  // because the next line reads log[0].
  ASSERT_GE(log.size(), 3u);
  // The whole line is compared, so any further detail added to it would show up here.
  EXPECT_EQ(log[0], "POST /v1/auth/device 200 player=" + p.id);
  for (const std::string& line : log) {
    EXPECT_EQ(line.find(p.token), std::string::npos) << line;
    // The secret was in the body of the sign-in, so this also fails if a request body is written
    // to the log.
    EXPECT_EQ(line.find(p.secret), std::string::npos) << line;
    EXPECT_EQ(line.find("Bearer"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace Velorin::Server::Testing
