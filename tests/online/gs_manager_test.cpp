/*
 * Checks the online layer against a fake backend and a fake social SDK: leaderboards, score
 * events, profile pictures, device and social sign-in, account details and friends. The fakes
 * record each request; a test inspects it and then plays the server by running the recorded
 * callback, in places twice to reach both success and failure. Sign-in is a chain: availability
 * leads to device authentication, success leads to a request for account details, and their answer
 * replaces the current User. Since many outcomes show only in the log, its lines are checked as
 * well, including that they hold no token or player data.
 */
#include <gtest/gtest.h>

#include <optional>

#include "online/gs_manager.h"
#include "online/social_manager.h"
#include "online/user.h"
#include "platform/engine/game_object.h"
#include "support/online_fakes.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

using Testing::Line;

// No GSManager object is created here: the leaderboard and score calls are static and must work
// without one in the scene.
class GSManagerTest : public Testing::TestWorld {
 protected:
  std::shared_ptr<Testing::FakeBackendClient> backend = Testing::InstallFakeBackend();
  std::shared_ptr<Testing::FakeSocialSdk> social = Testing::InstallFakeSocial();

  // Asks for a board and keeps what its callback receives.
  void Ask(const std::string& board, bool friendsOnly = false) {
    GSManager::GetLeaderboard(friendsOnly, board, [this](std::vector<LeaderboardEntry> entries) {
      ++callbacks;
      received = std::move(entries);
    });
  }
  // Counted separately because an empty answer and no answer at all would both leave the received
  // list empty.
  int callbacks = 0;
  std::vector<LeaderboardEntry> received;
};

TEST_F(GSManagerTest, LeaderboardIsNotAskedForUntilTheBackendIsReady) {
  struct Case {
    const char* what;
    bool available;
    std::string playerId;
  };
  // Each case breaks one condition and keeps the other: first a player id without a backend, then
  // a backend without a player id.
  for (const Case& c : {Case{"backend unavailable", false, "p"}, Case{"no authenticated player", true, ""}}) {
    backend->available = c.available;
    backend->playerId = c.playerId;
    Ask("CategoryLeaderboard.category.Heart");
    EXPECT_TRUE(backend->leaderboardRequests.empty()) << c.what;
  }
  backend->available = true;
  backend->playerId = "p";
  // Both conditions hold now, so the null callback alone must stop the request.
  GSManager::GetLeaderboard(false, "x", nullptr);
  EXPECT_TRUE(backend->leaderboardRequests.empty()) << "no callback";
  // A request that is not sent is dropped silently; the caller does not get an empty list.
  EXPECT_EQ(callbacks, 0);
}

TEST_F(GSManagerTest, LeaderboardRequestAsksForAHundredEntriesAndSortsTheAnswerStablyByRank) {
  Ask("CategoryLeaderboard.category.Heart", true);
  ASSERT_EQ(backend->leaderboardRequests.size(), 1u);
  const auto& request = backend->leaderboardRequests[0].request;
  EXPECT_EQ(request.shortCode, "CategoryLeaderboard.category.Heart");
  // Carries the friendsOnly argument, which was passed as true.
  EXPECT_TRUE(request.social);
  EXPECT_EQ(request.entryCount, 100);
  EXPECT_TRUE(request.dontErrorOnNotSocial);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Getting leaderboard: CategoryLeaderboard.category.Heart"));

  LeaderboardDataAnswer answer;
  answer.shortCode = "CategoryLeaderboard.category.Heart";
  // C and B share rank 2 and arrive in this order, so C must stay ahead of B although B has the
  // higher score. An unstable sort, or one that also looked at scores, could swap them.
  answer.lines = {Line("C", 2, 50), Line("A", 1, 90), Line("B", 2, 60), Line("Huge", 3, 1LL << 40)};
  answer.lines[1].externalIds["FB"] = "fb-a";
  answer.lines.push_back(Line("Unranked", 0, 1));
  // Line always takes a rank, so it is removed here to imitate an answer without that field. The
  // ranks 0 and -3 below cover the other values that are left out.
  answer.lines.back().rank.reset();
  answer.lines.push_back(Line("Zero", 0, 1));
  answer.lines.push_back(Line("Negative", -3, 1));
  backend->AnswerLeaderboard(0, answer);

  ASSERT_EQ(callbacks, 1);
  std::vector<std::string> order;
  for (const auto& e : received) order.push_back(e.userName);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "C", "B", "Huge"}))
      << "lines without a rank above 0 are left out";
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0].score, 90);
  EXPECT_EQ(received[0].externalIds.at("FB"), "fb-a");
  EXPECT_EQ(received[0].userId, "id-A");
  // 1LL << 40 is far above INT32_MAX (2147483647); a plain narrowing would lose the high bits and
  // could turn the best score into 0.
  EXPECT_EQ(received[3].score, INT32_MAX) << "a 64-bit score beyond 32 bits is held at the top";
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "TRIED GETTING: CategoryLeaderboard.category.Heart and received data "
                           "for: CategoryLeaderboard.category.Heart"));
}

// Each line carries both columns, score 10 and totalScore 999. The board name is compared with
// case, so the upper-case spelling reads 10 like a category board.
TEST_F(GSManagerTest, OnlyTheTotalBoardReadsTheTotalScoreColumn) {
  for (const std::string board :
       {"quizRankingsTotal", "QUIZRANKINGSTOTAL", "CategoryLeaderboard.category.Heart"}) {
    // Cleared so that index 0 below is the request of this pass.
    backend->leaderboardRequests.clear();
    Ask(board);
    LeaderboardDataAnswer answer;
    answer.lines = {Line("A", 1, 10, "score")};
    answer.lines[0].numbers["totalScore"] = 999;
    backend->AnswerLeaderboard(0, answer);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].score, board == "quizRankingsTotal" ? 999 : 10) << board;
  }
}

TEST_F(GSManagerTest, AnAnswerWithErrorsCallsBackOnceWithNothing) {
  Ask("x");
  LeaderboardDataAnswer answer;
  answer.errorsJson = R"({"error":"boom"})";
  // A usable line beside the error shows that the error wins: the line is not delivered, but the
  // caller still hears back once.
  answer.lines = {Line("A", 1, 10)};
  backend->AnswerLeaderboard(0, answer);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Leaderboard Error: \n{\"error\":\"boom\"}"));
}

TEST_F(GSManagerTest, SubmitScoreSendsOneDurableEventOnlyWhileLoggedInToTheSocialNetwork) {
  social->loggedIn = false;
  GSManager::SubmitScore(420, "Heart");
  EXPECT_TRUE(backend->eventRequests.empty());

  social->loggedIn = true;
  backend->available = false;  // the facility keeps a durable event until it can deliver it
  GSManager::SubmitScore(420, "Heart");
  // Exactly one request means that the score submitted while logged out was dropped, not held back
  // and sent after the login.
  ASSERT_EQ(backend->eventRequests.size(), 1u);
  const auto& request = backend->eventRequests[0].request;
  EXPECT_EQ(request.eventKey, "SubmitScoreForCategory");
  EXPECT_TRUE(request.durable);
  using A = std::pair<std::string, EventAttributeValue>;
  // The list is compared in order. The same 420 goes out under both score names, as 64-bit
  // integers.
  EXPECT_EQ(request.attributes, (std::vector<A>{{"score", std::int64_t{420}},
                                                {"totalScore", std::int64_t{420}},
                                                {"category", std::string("Heart")}}));

  // One recorded event is answered twice, first without and then with errors, to reach both log
  // lines. Success is logged as a warning too, so the level alone does not tell the two apart.
  backend->AnswerEvent(0, {});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Score submitted to server."));
  backend->AnswerEvent(0, {R"({"e":1})"});
  EXPECT_TRUE(log.Contains(LogLevel::Error, R"({"e":1})"));
}

class SocialManagerTest : public Testing::TestWorld {
 protected:
  // Default member initializers run before this body, so the fake social SDK is installed by the
  // time the component is created.
  SocialManagerTest() {
    manager = GameObject::Create("SocialManager")->AddComponent<SocialManager>();
    image = GameObject::Create("RawImage")->AddComponent<RawImage>();
  }
  std::shared_ptr<Testing::FakeSocialSdk> social = Testing::InstallFakeSocial();
  SocialManager* manager = nullptr;
  RawImage* image = nullptr;
  int calls = 0;
  TexturePtr got;
  // Makes a callback that counts its calls and keeps the latest picture, including a null one. It
  // captures the fixture, which outlives the requests made in a test.
  SocialManager::PictureCallback Keep() {
    return [this](TexturePtr t) {
      ++calls;
      got = std::move(t);
    };
  }
};

TEST_F(SocialManagerTest, NotLoggedInAnswersNoneAtOnceAndSendsNothing) {
  social->loggedIn = false;
  // Filled beforehand, so that finding null afterwards proves the callback delivered null and did
  // not just leave the field alone.
  got = std::make_shared<Texture>(1, 1);
  manager->GetFacebookProfileImage("42", image, Keep());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);
  EXPECT_TRUE(social->pictureRequests.empty());
}

// The first request comes before there is a current player, so even 42 gets the 128 size. Once the
// current player's "FB" id is 42, the same call asks for 256, while 7 stays at 128. The comparison
// uses that external id, not the player's own id.
TEST_F(SocialManagerTest, OwnIdGetsTheLargePictureAndAnyOtherTheSmallOne) {
  manager->GetFacebookProfileImage("42", image, nullptr);
  auto me = std::make_shared<User>();
  me->ExternalIds["FB"] = "42";
  User::SetCurrent(me);
  manager->GetFacebookProfileImage("42", image, nullptr);
  manager->GetFacebookProfileImage("7", image, nullptr);
  ASSERT_EQ(social->pictureRequests.size(), 3u);
  EXPECT_EQ(social->pictureRequests[0].path, "/42/picture?type=square&height=128&width=128");
  EXPECT_EQ(social->pictureRequests[1].path, "/42/picture?type=square&height=256&width=256");
  EXPECT_EQ(social->pictureRequests[2].path, "/7/picture?type=square&height=128&width=128");
}

TEST_F(SocialManagerTest, PictureGoesIntoAWidgetStillThereAndAlwaysToTheCallback) {
  auto picture = std::make_shared<Texture>(4, 4);
  manager->GetFacebookProfileImage("42", image, Keep());
  // The error is an optional text: an empty string here and nullopt further down must both count
  // as success.
  social->AnswerPicture(0, {std::string(), picture});
  EXPECT_EQ(image->texture, picture) << "an empty error text is a success";
  EXPECT_EQ(got, picture);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "GOT RESPONSE FOR PROFILE IMAGE FOR: 42"));

  // Kept on the device: the same picture again is shown at once, without asking.
  manager->GetFacebookProfileImage("42", image, Keep());
  EXPECT_EQ(social->pictureRequests.size(), 1u);
  EXPECT_EQ(got, picture);

  auto kept = image->texture;
  manager->GetFacebookProfileImage("43", image, Keep());
  manager->GetFacebookProfileImage("44", image, Keep());
  // The kept picture sent no request, so 43 has index 1 and 44 has index 2. Both failures also
  // carry a texture, which must reach neither the widget nor the callback.
  social->AnswerPicture(1, {std::string("the provider answered HTTP 429"), std::make_shared<Texture>(1, 1)});
  social->AnswerPicture(2, {std::string("the provider answered HTTP 429"), std::make_shared<Texture>(1, 1)});
  EXPECT_EQ(image->texture, kept) << "a failed answer leaves the widget alone";
  EXPECT_EQ(got, nullptr);
  std::size_t told = 0;
  // Adds 1 for each warning that contains the text; two failed answers with the same reason must
  // give a single line.
  for (const std::string& line : log.Messages(LogLevel::Warning))
    told += line.find("the provider answered HTTP 429") != std::string::npos;
  EXPECT_EQ(told, 1u) << "one line for many failures";
  EXPECT_TRUE(log.Messages(LogLevel::Error).empty());

  manager->GetFacebookProfileImage("45", image, Keep());
  // Destroyed while its request is still open, so the answer arrives for a widget that no longer
  // exists. The image pointer must not be used after this.
  GameObject::Destroy(image->gameObject());
  Frames(1);
  social->AnswerPicture(3, {std::nullopt, picture});
  // One call each for 42, 42 again from the kept copy, 43, 44 and 45.
  EXPECT_EQ(calls, 5) << "the callback still runs after its widget is gone";
  EXPECT_EQ(got, picture);
}

}  // namespace
}  // namespace Velorin

namespace Velorin {
namespace {

// The backend client as a scene object: its availability handler and the social login it follows.
class GSManagerSignInTest : public Testing::TestWorld {
 protected:
  // The fakes are declared further down, but their initializers still run before this body, so
  // both are installed when the manager is created. The frame lets the component start up; the
  // tests rely on its availability handler and its login subscription being in place.
  GSManagerSignInTest() {
    manager = GameObject::Create("GSManager")->AddComponent<GSManager>();
    Frames(1);
  }
  // Answers the newest account request. There must be one, as back() on an empty vector is
  // undefined.
  void AnswerAccount(AccountDetailsAnswer answer) { backend->accountRequests.back().callback(answer); }

  std::shared_ptr<Testing::FakeBackendClient> backend = Testing::InstallFakeBackend();
  std::shared_ptr<Testing::FakeSocialSdk> social = Testing::InstallFakeSocial();
  GSManager* manager = nullptr;
};

TEST_F(GSManagerSignInTest, AvailabilitySignsInAnUnknownDeviceAndAsksAgainWhenTheBackendIsGone) {
  ASSERT_TRUE(backend->availabilityHandler);
  // Losing the backend leads to a reconnect and not to a sign-in, which could not be delivered.
  backend->availabilityHandler(false);
  EXPECT_EQ(backend->reconnects, 1);
  EXPECT_TRUE(backend->deviceRequests.empty());

  // An empty player id is what marks the device as not yet authenticated.
  backend->playerId.clear();
  backend->availabilityHandler(true);
  ASSERT_EQ(backend->deviceRequests.size(), 1u);
  EXPECT_EQ(backend->deviceRequests[0].request.displayName, "Anonymous");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Device is not authenticated.. starting authentication now."));

  // The fields are the error text, the answer as JSON and the flag for a new player. Empty errors
  // mean success, which goes on to ask for the account details.
  backend->deviceRequests[0].callback({"", R"({"authToken":"<redacted>","userId":"p"})", true});
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           R"(Device Authentication Successful: {"authToken":"<redacted>","userId":"p"})"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Did device authentication create new player? - True"));
  EXPECT_EQ(backend->accountRequests.size(), 1u);

  // The same callback is run again as a failure. The number of account requests must stay at 1,
  // the one from the success before.
  backend->deviceRequests[0].callback({R"({"DETAILS":"bad"})", "", std::nullopt});
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Error authenticating device with the game backend:\n{\"DETAILS\":\"bad\"}"));
  EXPECT_EQ(backend->accountRequests.size(), 1u) << "a failed sign-in asks for no details";
}

TEST_F(GSManagerSignInTest, AnAuthenticatedDeviceFetchesDetailsOnlyWhenTheCurrentPlayerIsAnother) {
  struct Case {
    const char* what;
    bool hasCurrent;
    std::string currentId;
    std::size_t requests;
  };
  // The backend's player is "player-1". Only a current User with that very id saves the request;
  // another id, an empty id and a missing User each cause one. The device is authenticated in all
  // four cases, so no device request is sent.
  for (const Case& c : {Case{"same id", true, "player-1", 0}, Case{"other id", true, "player-2", 1},
                        Case{"empty id", true, "", 1}, Case{"no current player", false, "", 1}}) {
    backend->accountRequests.clear();
    std::shared_ptr<User> user;
    if (c.hasCurrent) {
      user = std::make_shared<User>();
      user->id = c.currentId;
    }
    User::SetCurrent(user);
    manager->AuthenticateWithDevice();
    EXPECT_EQ(backend->accountRequests.size(), c.requests) << c.what;
    EXPECT_TRUE(backend->deviceRequests.empty()) << c.what;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Already authenticated as userId: player-1"));
  backend->available = false;
  backend->accountRequests.clear();
  // Without a current player a request would be due, so its absence comes from the unavailable
  // backend alone.
  User::SetCurrent(nullptr);
  manager->AuthenticateWithDevice();
  EXPECT_TRUE(backend->accountRequests.empty()) << "nothing while the backend is away";
}

TEST_F(GSManagerSignInTest, AccountDetailsAlwaysMakeANewPlayerAndAMissingLocationStaysEmpty) {
  GSManager::GetUserAccountDetails();
  AccountDetailsAnswer answer;
  answer.userId = "player-1";
  answer.displayName = "Ada";
  answer.externalIds = {{"FB", "1001"}};
  AnswerAccount(answer);
  auto first = User::current();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->DisplayName(), "Ada");
  EXPECT_EQ(first->ExternalIds.at("FB"), "1001");
  // This answer carries no location; the User then holds an empty city and a zero latitude, with
  // no separate sign that the place is unknown.
  EXPECT_EQ(first->location.City, "");
  EXPECT_EQ(first->location.coordinates.Latitude, 0);
  // The picture and the friends list mark the first record, so that the checks below can show that
  // nothing is carried over into the second.
  first->SetProfilePicture(std::make_shared<Texture>(1, 1));
  first->friends.emplace();

  int received = 0;
  // Added after the first answer, so it counts the second one only.
  GSManager::OnAccountDetailsReceived.Add([&] { ++received; });
  // The longitude is missing while the latitude is given: each coordinate is taken by itself, and
  // the missing one becomes 0.
  answer.location = BackendLocation{"Leeds", "UK", 53.8, std::nullopt};
  GSManager::GetUserAccountDetails();
  AnswerAccount(answer);
  auto second = User::current();
  ASSERT_NE(second, first) << "the same id still gets a new record";
  EXPECT_EQ(second->profilePicture(), nullptr);
  EXPECT_FALSE(second->friends);
  EXPECT_EQ(second->location.City, "Leeds");
  EXPECT_EQ(second->location.coordinates.Latitude, 53.8);
  EXPECT_EQ(second->location.coordinates.Longitude, 0);
  EXPECT_EQ(received, 1);

  Frames(1);
  EXPECT_EQ(manager->currentUser, second) << "the manager's copy follows each frame";
  GSManager::GetUserAccountDetails();
  AccountDetailsAnswer failed;
  failed.errorsJson = R"({"e":1})";
  AnswerAccount(failed);
  EXPECT_EQ(User::current(), second) << "an answer with errors changes nothing";
  EXPECT_EQ(received, 1);
}

TEST_F(GSManagerSignInTest, ASocialLoginConnectsTheAccountWithTheTokenAndTheThreeFlags) {
  // Nothing calls the manager directly; it connects the account because it listens for this event.
  SocialManager::FBLoginSuccess.Raise("token-xyz");
  ASSERT_EQ(backend->connectRequests.size(), 1u);
  const auto& request = backend->connectRequests[0].request;
  EXPECT_EQ(request.accessToken, "token-xyz");
  EXPECT_FALSE(request.doNotLinkToCurrentPlayer);
  EXPECT_FALSE(request.switchIfPossible);
  EXPECT_TRUE(request.syncDisplayName);
  // An empty error text and a flag for a new player: success, followed by one request for account
  // details.
  backend->connectRequests[0].callback({"", false});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Did facebook login create new player? - False"));
  EXPECT_EQ(backend->accountRequests.size(), 1u);
  // An answer with errors asks for no details, so the count stays at 1.
  backend->connectRequests[0].callback({R"({"e":"linked elsewhere"})", std::nullopt});
  EXPECT_EQ(backend->accountRequests.size(), 1u);
  // Every line logged so far is searched, since the token must not reach the log on success or on
  // failure.
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.message.find("token-xyz"), std::string::npos) << line.message;
}

TEST_F(GSManagerSignInTest, TheLeaderboardLogNamesTheBoardAndTheCountButNoPlayer) {
  GSManager::GetLeaderboard(false, [](std::vector<LeaderboardEntry>) {});
  LeaderboardDataAnswer answer;
  answer.shortCode = "quizRankingsTotal";
  // The name and the city stand both in the raw JSON and in the parsed line, so logging either
  // form would be noticed below.
  answer.dataJson = R"([{"userName":"Secret Name","city":"Hometown"}])";
  answer.lines = {Line("Secret Name", 1, 5, "totalScore")};
  answer.lines[0].city = "Hometown";
  backend->AnswerLeaderboard(0, answer);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "<color=Yellow>quizRankingsTotal: 1 entries</color>"));
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.message.find("Secret Name"), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find("Hometown"), std::string::npos) << line.message;
  }
}

// The own entry arrives as JSON text stored under the board's name. Errors win even when a line is
// present, and a line of another board does not count. The score 3000000000 exceeds INT32_MAX, so
// the whole line is refused, unlike a leaderboard line, whose score is held at the top.
TEST_F(GSManagerSignInTest, ThePersonalRankingCallsBackOnlyForAWholeOwnLine) {
  struct Case {
    const char* what;
    PlayerEntriesAnswer answer;
    bool calledBack;
  };
  const Case cases[] = {
      {"own line", {"", {{"quizRankingsTotal", R"({"totalScore":12345,"rank":7,"userName":"Ada"})"}}}, true},
      {"errors", {R"({"e":1})", {{"quizRankingsTotal", R"({"rank":1})"}}}, false},
      {"no line on the board", {"", {{"other", R"({"rank":1})"}}}, false},
      {"a score beyond 32 bits",
       {"", {{"quizRankingsTotal", R"({"totalScore":3000000000,"rank":1})"}}},
       false},
  };
  backend->available = false;  // asked all the same
  for (const Case& c : cases) {
    backend->playerEntriesRequests.clear();
    // Created empty for each case, so a value means that the callback ran in this pass.
    std::optional<LeaderboardEntry> got;
    GSManager::GetPersonalRanking([&](LeaderboardEntry e) { got = e; });
    ASSERT_EQ(backend->playerEntriesRequests.size(), 1u) << c.what;
    EXPECT_EQ(backend->playerEntriesRequests[0].request.boards,
              std::vector<std::string>{"quizRankingsTotal"});
    backend->playerEntriesRequests[0].callback(c.answer);
    EXPECT_EQ(got.has_value(), c.calledBack) << c.what;
    if (got) {
      EXPECT_EQ(got->totalScore, 12345);
      EXPECT_EQ(got->rank, 7);
    }
  }
  // Checked once after the loop: a ranking that cannot be read leaves a log line, as the caller
  // hears nothing.
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "The own ranking could not be read: "));
}

TEST_F(GSManagerSignInTest, GameFriendsFillTheCurrentPlayerAndTheirPicturesFollow) {
  GSManager::GetGameFriends();
  EXPECT_TRUE(backend->friendsRequests.empty()) << "no current player";
  // The pictures are fetched through a SocialManager, so one must be in the scene. This local
  // hides the fixture's fake of the same name, which is why the fake is reached through this->
  // below.
  auto social = GameObject::Create("SocialManager")->AddComponent<SocialManager>();
  (void)social;
  auto me = std::make_shared<User>();
  User::SetCurrent(me);
  GSManager::GetGameFriends();
  ASSERT_EQ(backend->friendsRequests.size(), 1u);
  // Only Emmy has an "FB" id, so two friends lead to a single picture request; Sophie is listed
  // without one.
  backend->friendsRequests[0].callback({"", {{"f1", "Emmy", {{"FB", "2002"}}}, {"f2", "Sophie", {}}}});
  ASSERT_TRUE(me->friends);
  ASSERT_EQ(me->friends->size(), 2u);
  EXPECT_EQ((*me->friends)[0].DisplayName, "Emmy");
  EXPECT_EQ((*me->friends)[0].profilePicture, nullptr) << "added before its picture comes";
  ASSERT_EQ(this->social->pictureRequests.size(), 1u);
  auto picture = std::make_shared<Texture>(2, 2);
  // The answer comes after the list was filled and must still reach the right entry in it.
  this->social->AnswerPicture(0, {std::nullopt, picture});
  EXPECT_EQ((*me->friends)[0].profilePicture, picture);
}

}  // namespace
}  // namespace Velorin
