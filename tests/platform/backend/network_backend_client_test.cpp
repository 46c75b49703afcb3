// The backend client facility against the game server running in-process on loopback.
#include "platform/backend/network_backend_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "platform/backend/backend_answers.h"
#include "platform/backend/backend_server.h"
#include "platform/storage/temp_dir.h"
#include "support/online_fakes.h"
#include "tokens.h"

namespace Velorin::Testing {
namespace {

using Backend = BackendTest;
constexpr auto npos = std::string::npos;

// The availability findings a handler heard, in order.
std::shared_ptr<std::vector<bool>> Findings(NetworkBackendClient& client) {
  // The handler holds its own reference to the vector, so the list stays valid whichever of the
  // client and the test's copy goes first.
  auto seen = std::make_shared<std::vector<bool>>();
  client.SetAvailabilityHandler([seen](bool available) { seen->push_back(available); });
  return seen;
}

// Plays two runs of the game over one database file. The first signs the device in; the second
// must find the session, use it, and sign in again as the same player.
TEST_F(Backend, DeviceSignInIsKeptAndReusedByTheNextRunWithItsTokenNeverLogged) {
  TempDir dir;
  const std::string path = dir.File("online.db");
  BackendServer server;
  std::string playerId, token, secret;
  {
    // Store and client live in this inner block so that both are gone before the second run opens
    // the same file, as after a real restart. Only the id, token and secret are carried out, for
    // the comparisons below.
    auto store = std::make_shared<OnlineStore>(path);
    auto client = Client(server.Url(), store);
    auto seen = Findings(*client);
    ASSERT_TRUE(Until([&] { return !seen->empty(); }));
    // Comparing the whole list also checks that the handler heard a single finding, not the same
    // one repeated.
    EXPECT_EQ(*seen, std::vector<bool>{true});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Backend: available at " + server.Url().ToString()));
    EXPECT_FALSE(client->HasAuthenticatedPlayer());

    DeviceAuthenticationAnswer answer;
    ASSERT_TRUE(SignIn(*client, &answer)) << answer.errorsJson;
    EXPECT_EQ(answer.newPlayer, true);
    playerId = client->AuthenticatedPlayerId();
    token = store->Session()->token;
    secret = store->Device().secret;
    EXPECT_EQ(token.size(), 43u);
    EXPECT_NE(answer.redactedAnswerJson.find(R"("authToken":"<redacted>")"), npos)
        << answer.redactedAnswerJson;
    EXPECT_NE(answer.redactedAnswerJson.find(playerId), npos);
    EXPECT_EQ(answer.redactedAnswerJson.find(token), npos);
    // The game logs the answer as it is handed over.
    Log::Info("Device Authentication Successful: " + answer.redactedAnswerJson);
  }

  auto store = std::make_shared<OnlineStore>(path);
  auto client = Client(server.Url(), store);
  // No frame has run since the client was built, so the session can only have come from the store,
  // not from an answer.
  EXPECT_TRUE(client->HasAuthenticatedPlayer()) << "the session of the earlier run is held at once";
  EXPECT_EQ(client->AuthenticatedPlayerId(), playerId);
  AccountDetailsAnswer account;
  client->SendAccountDetails([&](const AccountDetailsAnswer& a) { account = a; });
  // Either a user id or an error ends the wait, so a refused request fails at the next check with
  // its error text instead of running into the time limit.
  ASSERT_TRUE(Until([&] { return !account.userId.empty() || !account.errorsJson.empty(); }));
  EXPECT_EQ(account.userId, playerId) << account.errorsJson;
  EXPECT_EQ(account.displayName, "Anonymous");
  EXPECT_FALSE(account.location);

  DeviceAuthenticationAnswer again;
  ASSERT_TRUE(SignIn(*client, &again));
  // The store still holds the first run's device, so the server recognises it: the sign-in makes
  // no new player and the player count stays at one.
  EXPECT_EQ(again.newPlayer, false);
  EXPECT_EQ(client->AuthenticatedPlayerId(), playerId);
  EXPECT_EQ(server.store().AllPlayers().size(), 1u);

  // The log covers both runs, including the answer logged by the test itself. The first run's
  // token and the one now in the store are both searched for, since the second sign-in may have
  // replaced it, and so is the device secret.
  for (const LogLine& line : log.Lines()) {
    EXPECT_EQ(line.message.find(token), npos) << line.message;
    EXPECT_EQ(line.message.find(store->Session()->token), npos) << line.message;
    EXPECT_EQ(line.message.find(secret), npos) << line.message;
  }
}

TEST_F(Backend, LostSessionSignsTheDeviceInAgainAsTheSamePlayerAndSendsTheRequestOnce) {
  // Both rounds end in a 401 for a token the client believes in: first a real one that has aged
  // out, then an invented one. The recovery must look the same from outside.
  for (const bool expired : {true, false}) {
    SCOPED_TRACE(expired ? "expired on the server" : "a token the server never made");
    BackendServer server;
    auto store = std::make_shared<OnlineStore>();
    auto client = Client(server.Url(), store);
    ASSERT_TRUE(SignIn(*client));
    const std::string playerId = client->AuthenticatedPlayerId();
    const std::string oldToken = store->Session()->token;
    if (expired) {
      // Only the server's clock moves, by 31 days, so the client learns of the expiry from the
      // refusal. The product is 2,678,400,000 ms, more than a 32-bit int holds, hence the LL on
      // the first factor.
      server.now += 31LL * 24 * 3600 * 1000;
    } else {
      ASSERT_TRUE(store->SaveSession({playerId, std::string(43, 'A'), 0}));
      // A client takes up the stored session when it is built, so a new one on the same store is
      // needed to make it use the invented token.
      client = Client(server.Url(), store);
    }

    AccountDetailsAnswer account;
    bool answered = false;
    client->SendAccountDetails([&](const AccountDetailsAnswer& a) {
      account = a;
      answered = true;
    });
    ASSERT_TRUE(Until([&] { return answered; }));
    EXPECT_EQ(account.errorsJson, "");
    EXPECT_EQ(account.userId, playerId);
    EXPECT_EQ(client->AuthenticatedPlayerId(), playerId);
    EXPECT_NE(store->Session()->token, oldToken);
    // One refused and one successful account request, with two device sign-ins: the one at the
    // start of the test and the one the client made by itself in between. A higher count would
    // mean a retry loop or a request sent twice.
    EXPECT_EQ(server.Count("GET /v1/account 401"), 1);
    EXPECT_EQ(server.Count("GET /v1/account 200"), 1);
    EXPECT_EQ(server.Count("POST /v1/auth/device 200"), 2);
    EXPECT_EQ(server.store().AllPlayers().size(), 1u);
  }
}

TEST_F(Backend, EventKeptWhileTheServerIsDownIsDeliveredOnceItStarts) {
  // The port is picked before any server exists, so the client first finds nobody there and the
  // server can later start at the address the client already has.
  const int port = BackendServer::FreePort();
  auto store = std::make_shared<OnlineStore>();
  auto client = Client({"http", "127.0.0.1", port}, store);
  auto seen = Findings(*client);
  ASSERT_TRUE(Until([&] { return !seen->empty(); }));
  EXPECT_EQ(*seen, std::vector<bool>{false});

  int answers = 0;
  // An empty string means success, so the starting value has to be something else, or a callback
  // that never ran would pass for a good answer.
  std::string errors = "none yet";
  client->SendLogEvent(Score(40), [&](const LogEventAnswer& a) {
    ++answers;
    errors = a.errorsJson;
  });
  // Checked before a single frame has run: the row must be in the store by the time SendLogEvent
  // returns, so that a game closed right afterwards does not lose the score.
  EXPECT_EQ(store->OutboxCount(), 1) << "kept before the call returns";
  EXPECT_TRUE(Until([&] { return client->Idle(); })) << "nothing is due while the backend is away";

  BackendServer server(port);
  // Nothing is called on the client here. It has to find the new server through its own repeated
  // checks, while Until does no more than step frames.
  ASSERT_TRUE(Until([&] { return seen->size() == 2; }));
  EXPECT_EQ(*seen, (std::vector<bool>{false, true}));
  EXPECT_FALSE(client->Idle()) << "the row waits for a session that will come";
  ASSERT_TRUE(SignIn(*client));
  ASSERT_TRUE(Until([&] { return answers > 0 && client->Idle(); }));
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(store->OutboxCount(), 0);
  EXPECT_EQ(server.store().AllEvents().size(), 1u);
}

TEST_F(Backend, EventWhoseAnswerWasLostIsSentAgainAndCountedOnce) {
  // The server takes the first event but withholds its answer. To the client this looks like a
  // failed delivery, so it has to send the row again.
  BackendServer server(0, [](Server::ServerConfig& config) { config.devDropEventAnswers = 1; });
  auto store = std::make_shared<OnlineStore>();
  auto client = Client(server.Url(), store);
  ASSERT_TRUE(SignIn(*client));
  int answers = 0;
  std::string errors = "none yet";
  client->SendLogEvent(Score(40), [&](const LogEventAnswer& a) {
    ++answers;
    errors = a.errorsJson;
  });
  ASSERT_TRUE(Until([&] { return answers > 0 && client->Idle(); }));
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(errors, "");
  // The prefix leaves out the status, so both attempts are counted whatever status was logged for
  // them. Two requests, one stored event and a board score of 40 together show that the repeat was
  // not counted again.
  EXPECT_EQ(server.Count("POST /v1/events"), 2);
  EXPECT_EQ(store->OutboxCount(), 0);
  EXPECT_EQ(server.store().AllEvents().size(), 1u);
  auto total = server.store().Top("quizRankingsTotal", 10);
  ASSERT_EQ(total.size(), 1u);
  EXPECT_EQ(total[0].score, 40);
}

TEST_F(Backend, OutboxOfAnEarlierRunIsDeliveredByTheNextOne) {
  TempDir dir;
  const std::string path = dir.File("online.db");
  const int port = BackendServer::FreePort();
  {
    auto client = Client({"http", "127.0.0.1", port}, std::make_shared<OnlineStore>(path));
    // No server listens on the port, so the row can only be stored. The callback fails the test if
    // it is called at all, also while the client is being destroyed at the end of the block.
    client->SendLogEvent(Score(30),
                         [](const LogEventAnswer&) { ADD_FAILURE() << "no answer came in this run"; });
  }
  // Frames without a client give a callback that was still queued the chance to run and fail the
  // test.
  Frames(2);
  BackendServer server(port);
  auto store = std::make_shared<OnlineStore>(path);
  ASSERT_EQ(store->OutboxCount(), 1);
  auto client = Client(server.Url(), store);
  ASSERT_TRUE(SignIn(*client));
  ASSERT_TRUE(Until([&] { return store->OutboxCount() == 0 && client->Idle(); }));
  // The callback went away with the earlier client, so the log line is what tells that the old row
  // was delivered.
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Info, "Backend: delivered an event kept from an earlier run"));
  EXPECT_EQ(server.store().AllEvents().size(), 1u);
}

TEST_F(Backend, EventRefusedForGoodIsDroppedAndLoggedAndDoesNotHoldTheNextOneBack) {
  BackendServer server;
  auto store = std::make_shared<OnlineStore>();
  auto client = Client(server.Url(), store);
  ASSERT_TRUE(SignIn(*client));
  std::vector<std::string> errors;
  // The first event carries a category the server does not know, the second a good one. Both are
  // queued before any frame runs, so the refused one is ahead and would block the other if it were
  // kept for another try.
  client->SendLogEvent(Score(10, "Not a category"),
                       [&](const LogEventAnswer& a) { errors.push_back(a.errorsJson); });
  client->SendLogEvent(Score(20), [&](const LogEventAnswer& a) { errors.push_back(a.errorsJson); });
  ASSERT_TRUE(Until([&] { return errors.size() == 2 && client->Idle(); }));
  // The answers come in sending order, so index 0 belongs to the refused event. Its callback gets
  // the server's error, and the row leaves the outbox all the same.
  EXPECT_NE(errors[0].find(R"("code":"invalid_category")"), npos) << errors[0];
  EXPECT_EQ(errors[1], "");
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Backend: the backend refused event "));
  EXPECT_EQ(store->OutboxCount(), 0);
  EXPECT_EQ(server.store().AllEvents().size(), 1u);
}

TEST_F(Backend, SocialConnectIsHeldUntilASessionExistsAndEventsWaitForIt) {
  auto social = InstallFakeSocial();
  BackendServer server;
  Server::ProviderUser alice = server.store().ProviderUserByName("Alice", true);
  const std::string accessToken = Server::NewSecretToken();
  // The server's store is given the hash of the token, while the client sends the token itself.
  // The last argument lies one hour ahead of the server's clock.
  server.store().AddProviderToken(Server::Sha256(accessToken), alice.id, "public_profile",
                                  server.now + 3'600'000);

  auto store = std::make_shared<OnlineStore>();
  auto client = Client(server.Url(), store);
  ASSERT_TRUE(Until([&] { return client->Available(); }));
  std::vector<std::string> order;
  client->SendSocialConnect(
      {accessToken}, [&](const SocialConnectAnswer& a) { order.push_back("connect " + a.errorsJson); });
  client->SendLogEvent(Score(25), [&](const LogEventAnswer& a) { order.push_back("event " + a.errorsJson); });
  // The server is available and both requests are waiting, so ten frames would be enough to show
  // one that slipped out without a session.
  Frames(10);
  EXPECT_TRUE(order.empty());
  EXPECT_FALSE(client->Idle()) << "the held connect will go out once the device is signed in";

  ASSERT_TRUE(SignIn(*client));
  ASSERT_TRUE(Until([&] { return order.size() == 2 && client->Idle(); }));
  // Each entry is a label followed by the error text, so a label with nothing behind it stands for
  // success.
  EXPECT_EQ(order, (std::vector<std::string>{"connect ", "event "}));
  // What reached the server, in order: had the connect gone out before the session, it would
  // have logged in to the identity on its own ahead of the device.
  std::vector<std::string> requests;
  // Health checks are skipped because their number depends on timing. The cut at " player="
  // removes the id, which differs from run to run; in a line without it, find gives npos and
  // substr keeps the whole line.
  for (const std::string& line : server.Lines()) {
    if (!line.starts_with("GET /v1/health")) requests.push_back(line.substr(0, line.find(" player=")));
  }
  EXPECT_EQ(requests, (std::vector<std::string>{"POST /v1/auth/device 200", "POST /v1/auth/social 200",
                                                "POST /v1/events 200"}));
  auto events = server.store().AllEvents();
  ASSERT_EQ(events.size(), 1u);
  // The event's player carries Alice's provider id, so the score landed on the account that the
  // connect had linked.
  EXPECT_EQ(server.store().Player(events[0].playerId)->facebookId, alice.id);
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.message.find(accessToken), npos) << line.message;
}

// One player logs out and another logs in on the same device: a score counts for the player
// who was logged in when it was earned. A row of the first player still waiting when the
// second connects stays until the first connects again on this device.
TEST_F(Backend, EachScoreGoesOutUnderTheSessionOfThePlayerWhoEarnedIt) {
  auto social = InstallFakeSocial();
  BackendServer server;
  // Makes a fresh access token for the user and registers its hash with the server, so a repeated
  // login does not lean on an earlier token.
  auto tokenOf = [&](const Server::ProviderUser& user) {
    const std::string token = Server::NewSecretToken();
    server.store().AddProviderToken(Server::Sha256(token), user.id, "public_profile", server.now + 3'600'000);
    return token;
  };
  Server::ProviderUser alice = server.store().ProviderUserByName("Alice", true);
  Server::ProviderUser bob = server.store().ProviderUserByName("Bob", true);
  auto store = std::make_shared<OnlineStore>();
  auto client = Client(server.Url(), store);
  ASSERT_TRUE(Until([&] { return client->Available(); }));
  ASSERT_TRUE(SignIn(*client));
  // What the social SDK remembers of each login, as the game's SDK keeps it in this store.
  auto logIn = [&](const Server::ProviderUser& user) {
    // Saved before the connect is sent, because the remembered login is what an event sent from
    // now on is noted under as its owner.
    store->SaveSocialLogin({"provider", "token", user.id, user.name, 0});
    bool answered = false;
    client->SendSocialConnect({tokenOf(user)}, [&](const SocialConnectAnswer& a) {
      EXPECT_EQ(a.errorsJson, "");
      answered = true;
    });
    return answered;
  };
  // Finds the player linked to a provider user, or gives an empty string if there is none yet.
  auto playerOf = [&](const Server::ProviderUser& user) {
    for (const Server::PlayerRecord& p : server.store().AllPlayers())
      if (p.facebookId == user.id) return p.id;
    return std::string();
  };

  logIn(alice);
  client->SendLogEvent(Score(25), nullptr);
  ASSERT_TRUE(Until([&] { return store->OutboxCount() == 0 && client->Idle(); }));
  // Alice earns one more, but Bob logs in before it is delivered.
  const std::string kept = NewEventId();
  // The row goes straight into the store with Alice as owner, so it is certain to be waiting when
  // Bob logs in. The same id serves as the row's key and inside the body.
  store->AddOutboxRow(kept, BackendAnswers::EventBody(Score(40), kept), 0, alice.id);
  logIn(bob);
  client->SendLogEvent(Score(30), nullptr);
  // The outbox holds two rows at this point, and the wait is for one: Bob's goes out while Alice's
  // stays. The client must also count as idle although that row is left, since it cannot be sent
  // under Bob's session.
  ASSERT_TRUE(Until([&] { return store->OutboxCount() == 1 && client->Idle(); }));
  EXPECT_EQ(store->OldestOutboxRow()->owner, alice.id) << "Alice's score waits for Alice";
  EXPECT_NE(playerOf(bob), playerOf(alice));
  EXPECT_EQ(client->AuthenticatedPlayerId(), playerOf(bob));

  logIn(alice);
  ASSERT_TRUE(Until([&] { return store->OutboxCount() == 0 && client->Idle(); }));
  EXPECT_EQ(client->AuthenticatedPlayerId(), playerOf(alice));
  std::map<std::string, std::int64_t> scores;
  // Sums the scores by player. Alice should have 25 + 40 = 65 and Bob 30; had the kept row gone
  // out under Bob's session, it would be 25 and 70.
  for (const Server::EventRecord& e : server.store().AllEvents()) scores[e.playerId] += e.score;
  EXPECT_EQ(scores, (std::map<std::string, std::int64_t>{{playerOf(alice), 65}, {playerOf(bob), 30}}));
}

// After a logout the device plays as a new anonymous player: its later events never land on the
// logged-out player's account, and her own undelivered score waits for her next login.
TEST_F(Backend, ALogoutMovesTheDeviceToANewAnonymousPlayerAndHerScoresWaitForHer) {
  auto social = InstallFakeSocial();
  BackendServer server;
  Server::ProviderUser alice = server.store().ProviderUserByName("Alice", true);
  auto store = std::make_shared<OnlineStore>();
  auto client = Client(server.Url(), store);
  ASSERT_TRUE(Until([&] { return client->Available(); }));
  ASSERT_TRUE(SignIn(*client));
  // Used for both of Alice's logins. It sets the fake SDK's flag and the stored login together so
  // that they agree, registers a new token, and waits until the client has nothing left to do.
  auto logInAlice = [&] {
    social->loggedIn = true;
    store->SaveSocialLogin({"provider", "token", alice.id, alice.name, 0});
    const std::string token = Server::NewSecretToken();
    server.store().AddProviderToken(Server::Sha256(token), alice.id, "public_profile",
                                    server.now + 3'600'000);
    client->SendSocialConnect({token}, nullptr);
    return Until([&] { return client->Idle(); });
  };
  ASSERT_TRUE(logInAlice());
  const std::string alicePlayer = client->AuthenticatedPlayerId();
  // Remembered because the device id has to change at logout. With the old one the server would
  // recognise the device and hand back the same player.
  const std::string oldDevice = store->Device().id;
  const std::string kept = NewEventId();
  // No frame runs between this row and the logout below, so it is sure to be undelivered when
  // Alice leaves.
  store->AddOutboxRow(kept, BackendAnswers::EventBody(Score(40), kept), 0, alice.id);

  // The SDK flag and the stored login are cleared along with the player, so the event sent after
  // the next sign-in is not noted as Alice's.
  social->loggedIn = false;
  store->ForgetSocialLogin();
  client->ForgetPlayer();
  EXPECT_FALSE(client->HasAuthenticatedPlayer());
  EXPECT_NE(store->Device().id, oldDevice);
  ASSERT_TRUE(SignIn(*client));
  const std::string anonymous = client->AuthenticatedPlayerId();
  EXPECT_NE(anonymous, alicePlayer);
  client->SendLogEvent(Score(10), nullptr);
  // The anonymous score of 10 goes out and one row remains. The owner check makes sure that it is
  // Alice's and not the new one.
  ASSERT_TRUE(Until([&] { return store->OutboxCount() == 1 && client->Idle(); }));
  EXPECT_EQ(store->OldestOutboxRow()->owner, alice.id) << "Alice's score waits for Alice";

  ASSERT_TRUE(logInAlice());
  ASSERT_TRUE(Until([&] { return store->OutboxCount() == 0 && client->Idle(); }));
  // The second login leads back to Alice's earlier player instead of making another, and that is
  // what releases her waiting row: 40 for her, 10 for the anonymous player.
  EXPECT_EQ(client->AuthenticatedPlayerId(), alicePlayer);
  std::map<std::string, std::int64_t> scores;
  for (const Server::EventRecord& e : server.store().AllEvents()) scores[e.playerId] += e.score;
  EXPECT_EQ(scores, (std::map<std::string, std::int64_t>{{alicePlayer, 40}, {anonymous, 10}}));
}

// A backend that refuses the connect because the identity belongs to another player (as older
// servers did after one player logged out and another logged in) connects nobody: the new
// player's score is kept, not sent under the session of the player who was there before.
TEST_F(Backend, AConnectRefusedAsIdentityInUseSendsNoScoreUnderTheOldSession) {
  auto social = InstallFakeSocial();
  httplib::Server fake;
  // Atomic because the handlers run on the HTTP server's threads while the test reads the count on
  // its own.
  std::atomic<int> events{0};
  fake.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"ok":true,"api":1})", "application/json");
  });
  fake.Post("/v1/auth/device", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(
        R"({"authToken":"t","expiresIn":60,"userId":"ada","displayName":"Ada","newPlayer":false})",
        "application/json");
  });
  fake.Post("/v1/auth/social", [](const httplib::Request&, httplib::Response& res) {
    res.status = 409;
    res.set_content(R"({"error":{"code":"identity_in_use","message":"in use"}})", "application/json");
  });
  fake.Post("/v1/events", [&](const httplib::Request&, httplib::Response& res) {
    // The fake accepts any event that arrives, so one sent by mistake shows up as a count above
    // zero.
    ++events;
    res.set_content(R"({"counted":true})", "application/json");
  });
  // Binding first makes the port known before serving begins. listen_after_bind blocks until the
  // server is stopped, so it gets its own thread, and the client is not built until the server
  // reports that it is running.
  const int port = fake.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { fake.listen_after_bind(); });
  while (!fake.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  auto store = std::make_shared<OnlineStore>();
  // Bob is already the remembered login when the event is sent, so its row is owned by "fb-bob"
  // although the session belongs to "ada".
  store->SaveSocialLogin({"provider", "token", "fb-bob", "Bob", 0});
  auto client = Client({"http", "127.0.0.1", port}, store);
  ASSERT_TRUE(Until([&] { return client->Available(); }));
  ASSERT_TRUE(SignIn(*client));
  std::string connectErrors;
  client->SendSocialConnect({"bob-token"},
                            [&](const SocialConnectAnswer& a) { connectErrors = a.errorsJson; });
  client->SendLogEvent(Score(30), nullptr);
  // And a row kept by an earlier version, which noted no owner.
  store->AddOutboxRow(NewEventId(), BackendAnswers::EventBody(Score(20), NewEventId()), 0);
  ASSERT_TRUE(Until([&] { return !connectErrors.empty() && client->Idle(); }));
  EXPECT_NE(connectErrors.find("identity_in_use"), npos);
  // Idle has already been reached; the further frames would reveal a row sent late, after the
  // refusal had been handled.
  Frames(20);
  EXPECT_EQ(events, 0);
  // Both rows are still there. Bob's was added first, so it is the oldest one.
  ASSERT_EQ(store->OutboxCount(), 2);
  EXPECT_EQ(store->OldestOutboxRow()->owner, "fb-bob");
  // The client goes first so that it sends nothing more to the fake. stop makes listen_after_bind
  // return, which lets join finish; a std::thread destroyed while still joinable would end the
  // program.
  client.reset();
  fake.stop();
  serving.join();
}

TEST_F(Backend, WithoutAServerTheSignInFailsPlainlyAndLaterRequestsAreDropped) {
  auto client = Client({"http", "127.0.0.1", BackendServer::FreePort()}, std::make_shared<OnlineStore>());
  auto seen = Findings(*client);
  DeviceAuthenticationAnswer device;
  // Sent before the first availability check has been answered, so the sign-in has to wait for
  // that finding and then report it as its own error.
  client->SendDeviceAuthentication({"Anonymous"}, [&](const DeviceAuthenticationAnswer& a) { device = a; });
  ASSERT_TRUE(Until([&] { return !device.errorsJson.empty(); }));
  EXPECT_EQ(device.errorsJson, R"({"code":"unreachable"})");
  EXPECT_EQ(*seen, std::vector<bool>{false});
  // Exactly one Info line for the whole failed start, so a player without a connection does not
  // fill the log.
  EXPECT_EQ(log.Messages(LogLevel::Info).size(), 1u);

  bool answered = false;
  // Unlike an event, a read is not kept for later. Its callback is not called, no error is logged,
  // and the client is idle again.
  client->SendPlayerEntries({{"quizRankingsTotal"}}, [&](const PlayerEntriesAnswer&) { answered = true; });
  EXPECT_TRUE(Until([&] { return client->Idle(); }));
  EXPECT_FALSE(answered);
  EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
}

TEST_F(Backend, BoardsOwnEntriesAndFriendsAreReadFromTheServersAnswers) {
  BackendServer server;
  auto client = Client(server.Url(), std::make_shared<OnlineStore>());
  ASSERT_TRUE(SignIn(*client));
  bool sent = false;
  client->SendLogEvent(Score(40), [&](const LogEventAnswer&) { sent = true; });
  // The boards are read only after the event has been answered; asked earlier, they could still be
  // empty.
  ASSERT_TRUE(Until([&] { return sent; }));

  // Pairs a board's code with the name under which that board reports the number: the total board
  // uses totalScore, the category board score.
  struct BoardCase {
    std::string code;
    std::string column;
  };
  for (const BoardCase& c : {BoardCase{"quizRankingsTotal", "totalScore"},
                             BoardCase{"CategoryLeaderboard.category.HeadandNeck", "score"}}) {
    SCOPED_TRACE(c.code);
    // An optional tells an answer that has not come from one that came back empty.
    std::optional<LeaderboardDataAnswer> board;
    client->SendLeaderboardData({c.code, false, 100, true},
                                [&](const LeaderboardDataAnswer& a) { board = a; });
    ASSERT_TRUE(Until([&] { return board.has_value(); }));
    EXPECT_EQ(board->errorsJson, "");
    EXPECT_EQ(board->shortCode, c.code);
    ASSERT_EQ(board->lines.size(), 1u);
    EXPECT_EQ(board->lines[0].rank, 1);
    EXPECT_EQ(board->lines[0].numbers.at(c.column), 40);
    EXPECT_EQ(board->lines[0].userId, client->AuthenticatedPlayerId());
  }

  std::optional<PlayerEntriesAnswer> mine;
  client->SendPlayerEntries({{"quizRankingsTotal", "CategoryLeaderboard.category.Thorax"}},
                            [&](const PlayerEntriesAnswer& a) { mine = a; });
  std::optional<GameFriendsAnswer> friends;
  client->SendListGameFriends([&](const GameFriendsAnswer& a) { friends = a; });
  std::optional<LeaderboardDataAnswer> social;
  client->SendLeaderboardData({"quizRankingsTotal", true, 100, false},
                              [&](const LeaderboardDataAnswer& a) { social = a; });
  // The three requests are sent without waiting for one another, so the test goes on only when
  // each has been answered.
  ASSERT_TRUE(Until([&] { return mine && friends && social; }));
  EXPECT_EQ(mine->errorsJson, "");
  ASSERT_EQ(mine->entryJson.size(), 1u) << "no line on a board the player never played";
  EXPECT_NE(mine->entryJson.at("quizRankingsTotal").find(R"("totalScore":40)"), npos);
  EXPECT_EQ(friends->errorsJson, "");
  EXPECT_TRUE(friends->friends.empty());
  // The player signed in by device alone and never connected a social identity. The social board
  // is refused for that reason, while the friends list above comes back empty and without an
  // error.
  EXPECT_NE(social->errorsJson.find(R"("code":"not_social")"), npos) << social->errorsJson;
}

}  // namespace
}  // namespace Velorin::Testing
