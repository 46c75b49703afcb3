/*
 * Drives the leaderboard panel alone, without a scene, through its showing and hiding. Each
 * showing sends one request for the player's own entry and two for the lists, global first and
 * friends second, so the first showing owns list requests 0 and 1, the next one 2 and 3. The tests
 * answer these by index, in or out of order, and step frames to watch the rows appear. Rows come
 * only while the panel is shown and the social login holds, and the fake starts out logged in.
 */
#include <gtest/gtest.h>

#include "online/popup_leaderboard.h"
#include "online/social_manager.h"
#include "platform/engine/game_object.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "support/online_fakes.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

using Testing::Line;

// The panel on its own: two containers, a line template and the own-score label.
class PopupLeaderboardTest : public Testing::TestWorld {
 protected:
  PopupLeaderboardTest() {
    GameObject* object = GameObject::Create("Popup_leaderboard");
    // Showing the panel is what sends its requests, so it stays hidden until its references are
    // set and a test calls Show.
    object->SetActive(false);
    panel = object->AddComponent<Popup_leaderboard>();
    panel->GlobalContent = GameObject::Create("GlobalContent", object);
    panel->FriendsContent = GameObject::Create("FriendsContent", object);
    GameObject* line = GameObject::Create("EntryObject", object);
    for (const char* label : {"Rank", "Name", "Score"}) GameObject::Create(label, line)->AddComponent<Text>();
    GameObject::Create("Avatar", line)->AddComponent<RawImage>();
    line->SetActive(false);
    panel->EntryObject = line;
    panel->myScore = GameObject::Create("myScore", object)->AddComponent<Text>();
    // A text that no answer produces, so that a label nobody wrote to can be told from one showing
    // zeroes.
    panel->myScore->text = "before";
    panel->defaultAvatar = std::make_shared<Texture>(1, 1);
    GameObject::Create("SocialManager")->AddComponent<SocialManager>();
  }

  void Show() { panel->gameObject()->SetActive(true); }
  void Hide() { panel->gameObject()->SetActive(false); }

  std::vector<std::string> Lines(GameObject* content) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < content->childCount(); ++i)
      if (!content->GetChild(i)->destroyPending()) out.push_back(content->GetChild(i)->name);
    return out;
  }
  static LeaderboardDataAnswer Board(std::vector<BackendLeaderboardLine> lines) {
    LeaderboardDataAnswer answer;
    answer.shortCode = "quizRankingsTotal";
    answer.lines = std::move(lines);
    return answer;
  }

  std::shared_ptr<Testing::FakeBackendClient> backend = Testing::InstallFakeBackend();
  std::shared_ptr<Testing::FakeSocialSdk> social = Testing::InstallFakeSocial();
  Popup_leaderboard* panel = nullptr;
};

TEST_F(PopupLeaderboardTest, EachListGrowsOneLinePerFrameWithoutAnonymousNames) {
  Show();
  ASSERT_EQ(backend->leaderboardRequests.size(), 2u);
  EXPECT_FALSE(backend->leaderboardRequests[0].request.social);
  EXPECT_TRUE(backend->leaderboardRequests[1].request.social);
  // The friends' answer comes first to show that an answer goes to the list that asked for it,
  // whatever the order of arrival.
  backend->AnswerLeaderboard(1, Board({Line("Emmy", 1, 10, "totalScore")}));
  // Ranks 1 and 3 drop out: the match ignores case and also finds the word inside a longer name.
  // Rank 2 appears at once and rank 4 on the next frame, so a line left out costs no frame of its
  // own.
  backend->AnswerLeaderboard(0, Board({Line("Anonymous", 1, 9), Line("Ada", 2, 8), Line("xAnOnYmOuSx", 3, 7),
                                       Line("Sophie", 4, 6)}));
  EXPECT_EQ(Lines(panel->GlobalContent), std::vector<std::string>{"Entry 2"}) << "the first line at once";
  EXPECT_EQ(Lines(panel->FriendsContent), std::vector<std::string>{"Entry 1"});
  Frames(1);
  EXPECT_EQ(Lines(panel->GlobalContent), (std::vector<std::string>{"Entry 2", "Entry 4"}));
  Frames(3);
  EXPECT_EQ(Lines(panel->GlobalContent), (std::vector<std::string>{"Entry 2", "Entry 4"}));
  GameObject* ada = panel->GlobalContent->Find("Entry 2");
  EXPECT_EQ(ada->Find("Name")->GetComponent<Text>()->text, "Ada");
  EXPECT_EQ(ada->Find("Avatar")->GetComponent<RawImage>()->texture, panel->defaultAvatar);
}

TEST_F(PopupLeaderboardTest, TheOwnLineShowsTotalAndRankAndZeroesForMissingKeys) {
  struct Case {
    std::string json;
    std::string shown;
  };
  for (const Case& c : {Case{R"({"totalScore":12345,"rank":7})", "12,345 (#7)"}, Case{R"({})", "0 (#0)"}}) {
    // Each round is a new showing with a new request; clearing the old ones keeps the current one
    // at index 0.
    backend->playerEntriesRequests.clear();
    Show();
    ASSERT_EQ(backend->playerEntriesRequests.size(), 1u);
    backend->playerEntriesRequests[0].callback({"", {{"quizRankingsTotal", c.json}}});
    EXPECT_EQ(panel->myScore->text, c.shown);
    Hide();
  }
  Show();
  // The label still reads "0 (#0)" from the second case, and this answer carries error text and no
  // entries, so it must not be written.
  backend->playerEntriesRequests.back().callback({R"({"e":1})", {}});
  EXPECT_EQ(panel->myScore->text, "0 (#0)") << "an answer with errors keeps the text";
}

TEST_F(PopupLeaderboardTest, FillsWaitForTheLoginAndUseWhatWasFetchedAtTheShowing) {
  social->loggedIn = false;
  Show();
  // Both answers arrive while logged out. They have to be kept, because the login only lets the
  // waiting fills go on.
  backend->AnswerLeaderboard(0, Board({Line("Ada", 1, 8)}));
  backend->AnswerLeaderboard(1, Board({}));
  Frames(30);
  EXPECT_TRUE(Lines(panel->GlobalContent).empty());
  social->loggedIn = true;
  Frames(1);
  EXPECT_EQ(Lines(panel->GlobalContent), std::vector<std::string>{"Entry 1"});
  EXPECT_EQ(backend->leaderboardRequests.size(), 2u) << "nothing fetched again at the login";
}

TEST_F(PopupLeaderboardTest, HidingEndsTheFillsAndAnswersForAnEarlierShowingAreLetGo) {
  Show();
  // Three lines are due, but the panel is hidden before a second frame, so the rest of this fill
  // must not run on into the next showing.
  backend->AnswerLeaderboard(0, Board({Line("A", 1, 3), Line("B", 2, 2), Line("C", 3, 1)}));
  Hide();
  Frames(3);
  Show();
  EXPECT_TRUE(Lines(panel->GlobalContent).empty()) << "a new showing starts empty";
  // The friends answer of the first showing comes now, then the second showing's global list.
  backend->AnswerLeaderboard(1, Board({Line("Late", 1, 1)}));
  EXPECT_TRUE(Lines(panel->FriendsContent).empty());
  // Request 2 is the second showing's global list. The row's name comes from rank 5, though it is
  // the only line.
  backend->AnswerLeaderboard(2, Board({Line("New", 5, 1)}));
  Frames(3);
  EXPECT_EQ(Lines(panel->GlobalContent), std::vector<std::string>{"Entry 5"});

  Hide();
  // Request 3 belongs to the second showing, which has just ended, so the showing that follows
  // must not take its line.
  backend->AnswerLeaderboard(3, Board({Line("Hidden", 1, 1)}));
  Show();
  Frames(2);
  EXPECT_TRUE(Lines(panel->FriendsContent).empty()) << "an answer while hidden starts no fill";
}

TEST_F(PopupLeaderboardTest, AnEmptyListEmptiesItsContainerAndAFailedPictureKeepsTheDefault) {
  Show();
  auto withPicture = Line("Ada", 1, 8);
  withPicture.externalIds["FB"] = "1001";
  backend->AnswerLeaderboard(0, Board({withPicture, Line("Sophie", 2, 5)}));
  Frames(2);
  ASSERT_EQ(social->pictureRequests.size(), 1u) << "only the line with an FB id asks";
  // The failure arrives with an error and no texture; the avatar must not be set to that missing
  // texture.
  social->AnswerPicture(0, {std::string("not found"), nullptr});
  EXPECT_EQ(panel->GlobalContent->Find("Entry 1/Avatar")->GetComponent<RawImage>()->texture,
            panel->defaultAvatar);
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "User has FB in externalIds, retrieving profile image from Facebook..."));

  Hide();
  Show();
  // Index 2 is the global list of the second showing, as the first one used 0 and 1.
  backend->AnswerLeaderboard(2, Board({}));
  Frames(2);
  EXPECT_TRUE(Lines(panel->GlobalContent).empty());
}

}  // namespace
}  // namespace Velorin
