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
  int callbacks = 0;
  std::vector<LeaderboardEntry> received;
};

TEST_F(GSManagerTest, LeaderboardIsNotAskedForUntilTheBackendIsReady) {
  struct Case {
    const char* what;
    bool available;
    std::string playerId;
  };
  for (const Case& c : {Case{"backend unavailable", false, "p"}, Case{"no authenticated player", true, ""}}) {
    backend->available = c.available;
    backend->playerId = c.playerId;
    Ask("CategoryLeaderboard.category.Heart");
    EXPECT_TRUE(backend->leaderboardRequests.empty()) << c.what;
  }
  backend->available = true;
  backend->playerId = "p";
  GSManager::GetLeaderboard(false, "x", nullptr);
  EXPECT_TRUE(backend->leaderboardRequests.empty()) << "no callback";
  EXPECT_EQ(callbacks, 0);
}

TEST_F(GSManagerTest, LeaderboardRequestAsksForAHundredEntriesAndSortsTheAnswerStablyByRank) {
  Ask("CategoryLeaderboard.category.Heart", true);
  ASSERT_EQ(backend->leaderboardRequests.size(), 1u);
  const auto& request = backend->leaderboardRequests[0].request;
  EXPECT_EQ(request.shortCode, "CategoryLeaderboard.category.Heart");
  EXPECT_TRUE(request.social);
  EXPECT_EQ(request.entryCount, 100);
  EXPECT_TRUE(request.dontErrorOnNotSocial);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Getting leaderboard: CategoryLeaderboard.category.Heart"));

  LeaderboardDataAnswer answer;
  answer.shortCode = "CategoryLeaderboard.category.Heart";
  answer.lines = {Line("C", 2, 50), Line("A", 1, 90), Line("B", 2, 60), Line("Huge", 3, 1LL << 40)};
  answer.lines[1].externalIds["FB"] = "fb-a";
  answer.lines.push_back(Line("Unranked", 0, 1));
  answer.lines.back().rank.reset();
  answer.lines.push_back(Line("Zero", 0, 1));
  answer.lines.push_back(Line("Negative", -3, 1));
  backend->AnswerLeaderboard(0, answer);

  ASSERT_EQ(callbacks, 1);
  std::vector<std::string> order;
  for (const auto& e : received) order.push_back(e.userName);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "C", "B", "Huge"})) << "lines without a rank above 0 are left out";
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0].score, 90);
  EXPECT_EQ(received[0].externalIds.at("FB"), "fb-a");
  EXPECT_EQ(received[0].userId, "id-A");
  EXPECT_EQ(received[3].score, INT32_MAX) << "a 64-bit score beyond 32 bits is held at the top";
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "TRIED GETTING: CategoryLeaderboard.category.Heart and received data "
                           "for: CategoryLeaderboard.category.Heart"));
}

TEST_F(GSManagerTest, OnlyTheTotalBoardReadsTheTotalScoreColumn) {
  for (const std::string board :
       {"quizRankingsTotal", "QUIZRANKINGSTOTAL", "CategoryLeaderboard.category.Heart"}) {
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
  ASSERT_EQ(backend->eventRequests.size(), 1u);
  const auto& request = backend->eventRequests[0].request;
  EXPECT_EQ(request.eventKey, "SubmitScoreForCategory");
  EXPECT_TRUE(request.durable);
  using A = std::pair<std::string, EventAttributeValue>;
  EXPECT_EQ(request.attributes, (std::vector<A>{{"score", std::int64_t{420}},
                                                {"totalScore", std::int64_t{420}},
                                                {"category", std::string("Heart")}}));

  backend->AnswerEvent(0, {});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Score submitted to server."));
  backend->AnswerEvent(0, {R"({"e":1})"});
  EXPECT_TRUE(log.Contains(LogLevel::Error, R"({"e":1})"));
}

class SocialManagerTest : public Testing::TestWorld {
 protected:
  SocialManagerTest() {
    manager = GameObject::Create("SocialManager")->AddComponent<SocialManager>();
    image = GameObject::Create("RawImage")->AddComponent<RawImage>();
  }
  std::shared_ptr<Testing::FakeSocialSdk> social = Testing::InstallFakeSocial();
  SocialManager* manager = nullptr;
  RawImage* image = nullptr;
  int calls = 0;
  TexturePtr got;
  SocialManager::PictureCallback Keep() {
    return [this](TexturePtr t) {
      ++calls;
      got = std::move(t);
    };
  }
};

TEST_F(SocialManagerTest, NotLoggedInAnswersNoneAtOnceAndSendsNothing) {
  social->loggedIn = false;
  got = std::make_shared<Texture>(1, 1);
  manager->GetFacebookProfileImage("42", image, Keep());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);
  EXPECT_TRUE(social->pictureRequests.empty());
}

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
  social->AnswerPicture(0, {std::string(), picture});
  EXPECT_EQ(image->texture, picture) << "an empty error text is a success";
  EXPECT_EQ(got, picture);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "GOT RESPONSE FOR PROFILE IMAGE FOR: 42"));

  auto kept = image->texture;
  manager->GetFacebookProfileImage("42", image, Keep());
  social->AnswerPicture(1, {std::string("no such user"), std::make_shared<Texture>(1, 1)});
  EXPECT_EQ(image->texture, kept) << "a failed answer leaves the widget alone";
  EXPECT_EQ(got, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no such user"));

  manager->GetFacebookProfileImage("42", image, Keep());
  GameObject::Destroy(image->gameObject());
  Frames(1);
  social->AnswerPicture(2, {std::nullopt, picture});
  EXPECT_EQ(calls, 3) << "the callback still runs after its widget is gone";
  EXPECT_EQ(got, picture);
}

}  // namespace
}  // namespace Velorin
