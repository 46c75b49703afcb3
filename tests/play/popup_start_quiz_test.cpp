/*
 * Exercises the category popup over a small catalogue: stars from stored progress, title and icon,
 * the start button, the preview and the leaderboard section. The Open helper calls Init, then the
 * popup's own Open, then runs one frame. The fake backend and social SDK keep each request in a
 * list, and a test answers one by its index, so replies can arrive late, for an earlier category
 * or after the popup is gone. Progress comes from PlayerPrefs markers stored under the questions'
 * classifications.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "online/social_manager.h"
#include "platform/engine/rect_transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "play/gif_player.h"
#include "play/popup_quiz_selection.h"
#include "play/popup_start_quiz.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "support/content_world.h"
#include "support/online_fakes.h"

namespace Velorin {
namespace {

QuizQuestion Question(const std::string& classification) {
  QuizQuestion q;
  q.question = classification + ".jpg";
  q.answer = classification;
  // The classification is also the key of the progress marker: a test marks this question as
  // answered by storing "true" under the same word.
  q.classification = classification;
  return q;
}

QuizCategory Category(const std::string& name, const std::string& english,
                      std::vector<std::string> questions) {
  QuizCategory c;
  c.name = name;
  c.localized.en = english;
  // The suffix makes the Spanish name differ from the English one, so a test can tell which
  // language the title was taken from.
  c.localized.es = english + " (es)";
  for (const auto& q : questions) c.questions.push_back(Question(q));
  return c;
}

// The category popup as the main scene builds it, over a small catalogue of its own: a plain
// category with its pathology companion, a category whose name only starts like it, and one
// without questions.
class PopupStartQuizTest : public Testing::ContentWorld {
 protected:
  PopupStartQuizTest() {
    StartManagers();
    // The order of these categories is of no account to the tests, but their sizes are: four
    // questions and the companion's two make the six that progress is measured against.
    auto data = std::make_unique<VelorinGameData>();
    data->categories.push_back(Category("ABCDEHeart", "Heart", {"Aorta", "Atrium", "Ventricle", "Valve"}));
    data->categories.push_back(Category("ABCDEHeart Pathology", "Heart Pathology", {"Infarct", "Stenosis"}));
    data->categories.push_back(Category("ABCDEHeartbeat", "Heartbeat", {"Rhythm"}));
    data->categories.push_back(Category("ABCDEEmpty", "Empty", {}));
    Catalogue().gameData = std::move(data);
    canvas = Build::RootCanvas("Canvas");
    popup = BuildStartQuizPopupLayout(canvas);
    popup->difficultyPopup = BuildQuizSelectionLayout(canvas);
    GameObject::Create("SocialManager")->AddComponent<SocialManager>();
    Frames(1);
  }

  void Open(const std::string& category, SpritePtr icon = nullptr) {
    popup->Init(category, std::move(icon));
    popup->Open();
    Frames(1);
  }
  int StarsShown() const {
    int n = 0;
    // Counts the stars that are on without checking which ones they are.
    for (GameObject* star : {popup->star1, popup->star2, popup->star3, popup->star4})
      n += star->activeSelf() ? 1 : 0;
    return n;
  }
  GameObject* Slot(std::size_t i) const { return popup->friendRankObjects.at(i); }
  std::string SlotText(std::size_t i, const char* child) const {
    return Slot(i)->Find(child)->GetComponent<Text>()->text;
  }
  float SectionHeight() const { return popup->friendRankSection->sizeDelta.y; }

  // Member initialisers run before the constructor's body, so both fakes are in place before the
  // managers and the SocialManager are created. Moving these calls to the end of the constructor
  // would change that order.
  std::shared_ptr<Testing::FakeBackendClient> backend = Testing::InstallFakeBackend();
  std::shared_ptr<Testing::FakeSocialSdk> social = Testing::InstallFakeSocial();
  GameObject* canvas = nullptr;
  Popup_StartQuiz* popup = nullptr;
};

TEST_F(PopupStartQuizTest, StarsFollowTheProgressThresholds) {
  // Progress is NaN for a category without questions, so the stars have to cope with it. It counts
  // as no progress here.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each threshold belongs to the higher count: 0.2499 gives no star and 0.25 gives one, 0.74
  // gives two and 0.75 three. The fourth star needs the full 1.0.
  const std::pair<float, int> cases[] = {{0, 0},     {0.2499f, 0}, {0.25f, 1}, {0.5f, 2},
                                         {0.74f, 2}, {0.75f, 3},   {1.0f, 4},  {nan, 0}};
  for (auto [progress, stars] : cases) {
    popup->UpdateStars(progress);
    EXPECT_EQ(StarsShown(), stars) << progress;
  }
}

TEST_F(PopupStartQuizTest, ProgressCountsThePathologyCompanionTogetherWithItsCategory) {
  PlayerPrefs::SetString("Aorta", "true");
  PlayerPrefs::SetString("Infarct", "true");
  PlayerPrefs::SetString("Valve", "false");
  PlayerPrefs::SetString("Rhythm", "true");  // another category's marker
  // Aorta and Infarct count, out of four questions plus the companion's two. Valve is stored as
  // "false" and does not count, and Rhythm belongs to a category that merely begins with the same
  // letters.
  EXPECT_FLOAT_EQ(popup->GetProgress("ABCDEHeart"), 2.0f / 6);
  EXPECT_FLOAT_EQ(popup->GetProgress("abcdeheart"), 2.0f / 6) << "letter case is ignored";
  // Without questions the share is zero divided by zero, and the result is passed on as NaN.
  EXPECT_TRUE(std::isnan(popup->GetProgress("ABCDEEmpty")));

  PlayerPrefs::SetString("Atrium", "true");
  // Atrium is the third marker, so progress is 3 / 6 = 0.5, exactly the threshold of the second
  // star.
  Open("ABCDEHeart");
  EXPECT_EQ(StarsShown(), 2) << "3 of 6 answered";
}

TEST_F(PopupStartQuizTest, InitShowsTheCategoryInTheCurrentLanguageAndKeepsItForAnUnknownOne) {
  auto icon = Sprite::Create(std::make_shared<Texture>(2, 2), {0, 0, 2, 2});
  // The lower-case name still finds the category, and the title shows the catalogue's spelling,
  // while the log line keeps the name as it was given.
  Open("abcdeheart", icon);
  EXPECT_EQ(popup->title->text, "Heart");
  EXPECT_EQ(popup->categoryIcon->sprite, icon);
  EXPECT_EQ(Build::LabelOf(popup->startQuizButton)->text, "Start quiz");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "abcdeheart"));

  LocalizationManager::ChangeLanguage("es");
  Open("ABCDEHeartbeat");
  EXPECT_EQ(popup->title->text, "Heartbeat (es)");
  EXPECT_EQ(popup->categoryIcon->sprite, icon) << "without an icon the last one stays";
  EXPECT_EQ(Build::LabelOf(popup->startQuizButton)->text, CurrentTexts().startQuiz);
  // Guards the line above: if the Spanish text equalled the English one, that comparison could not
  // show a change of language.
  EXPECT_NE(CurrentTexts().startQuiz, "Start quiz");

  Open("No Such Category", nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Category \"No Such Category\" not found."));
  EXPECT_EQ(popup->title->text, "Heartbeat (es)");
  // The unknown name is taken over although the title stays, so the popup no longer points at the
  // category it showed before.
  EXPECT_EQ(popup->category, "No Such Category");
}

TEST_F(PopupStartQuizTest, AnUnknownCategoryLeavesTheStartButtonStartingNothing) {
  Open("ABCDEHeart");
  // A known category comes first so that there is an earlier one the button could wrongly start.
  Open("No Such Category");
  popup->startQuizButton->Press();
  Frames(1);
  EXPECT_FALSE(popup->difficultyPopup->gameObject()->activeSelf()) << "not the last category's quiz";
}

TEST_F(PopupStartQuizTest, EnterStartsLikeTheStartButtonOnceAndNotUnderTheDifficulties) {
  Open("ABCDEHeart");
  InputEvent enter;
  enter.type = InputType::Key;
  enter.key = Key::Enter;
  world.QueueInput(enter);
  Frames(1);
  Popup_QuizSelection* difficulties = popup->difficultyPopup;
  ASSERT_TRUE(difficulties->gameObject()->activeSelf());
  EXPECT_EQ(difficulties->category, "ABCDEHeart");
  // A second Enter while the difficulties are up does not list them again under the player.
  difficulties->category = "untouched";
  // Listing the difficulties again would write "ABCDEHeart" over the marker set above, so an
  // unchanged marker shows that this Enter did nothing to the list.
  world.QueueInput(enter);
  Frames(1);
  EXPECT_EQ(difficulties->category, "untouched");
}

TEST_F(PopupStartQuizTest, TheStartButtonListsTheCategorysDifficultiesOverThePopup) {
  Open("ABCDEHeart");
  popup->startQuizButton->Press();
  Frames(1);
  EXPECT_TRUE(popup->gameObject()->activeSelf()) << "the category popup stays open underneath";
  Popup_QuizSelection* difficulties = popup->difficultyPopup;
  EXPECT_TRUE(difficulties->gameObject()->activeSelf());
  EXPECT_EQ(difficulties->category, "ABCDEHeart");
  EXPECT_EQ(difficulties->Content->childCount(), 5u) << "four lengths and pathology only";
}

TEST_F(PopupStartQuizTest, NoLeaderboardIsAskedForUnlessSignedInAndTheBackendIsReady) {
  struct Case {
    const char* what;
    bool loggedIn, available;
    std::string player;
  };
  // Each case lacks exactly one of the three conditions, so every condition is shown to be needed
  // by itself. The request list is not cleared between cases and must stay empty throughout.
  for (const Case& c :
       {Case{"not logged in", false, true, "p"}, Case{"backend unavailable", true, false, "p"},
        Case{"no authenticated player", true, true, ""}}) {
    social->loggedIn = c.loggedIn;
    backend->available = c.available;
    backend->playerId = c.player;
    Open("ABCDEHeart");
    EXPECT_TRUE(backend->leaderboardRequests.empty()) << c.what;
    EXPECT_EQ(SectionHeight(), 0) << c.what;
    EXPECT_EQ(popup->friendRankCanvasGroup->alpha, 0) << c.what;
  }
}

TEST_F(PopupStartQuizTest, LeaderboardFillsTheSlotsItHasEntriesForAndGrowsTheSection) {
  popup->defaultAvatar = std::make_shared<Texture>(1, 1, "avatar");
  Open("ABCDEHeart Pathology");
  ASSERT_EQ(backend->leaderboardRequests.size(), 1u);
  // The companion shares its category's board: both the five-character prefix and the " Pathology"
  // ending are gone from the code.
  EXPECT_EQ(backend->leaderboardRequests[0].request.shortCode, "CategoryLeaderboard.category.Heart");
  EXPECT_FALSE(backend->leaderboardRequests[0].request.social) << "the whole board, not only friends";

  LeaderboardDataAnswer answer;
  // The arguments are name, rank and score. The anonymous player leads the board but gets no slot,
  // so the lines ranked 2 and 3 fill the first two slots.
  answer.lines = {Testing::Line("Seventeen chars!!", 2, 1234), Testing::Line("anonymous", 1, 5000),
                  Testing::Line("Eighteen chars!!!!", 3, 7)};
  answer.lines[0].externalIds["FB"] = "fb17";
  backend->AnswerLeaderboard(0, answer);

  EXPECT_TRUE(Slot(0)->activeSelf());
  EXPECT_TRUE(Slot(1)->activeSelf());
  EXPECT_FALSE(Slot(2)->activeSelf());
  EXPECT_EQ(SlotText(0, "Name"), "Seventeen chars!!");
  EXPECT_EQ(SlotText(0, "Score"), "1,234");
  // Seventeen characters fit as they are. With eighteen, the first 15 are kept and two dots added,
  // which makes 17 again.
  EXPECT_EQ(SlotText(1, "Name"), "Eighteen chars!..");
  auto* name = Slot(0)->Find("Name")->GetComponent<Text>();
  EXPECT_FALSE(name->supportRichText) << "a name's tags are letters, not markup";
  EXPECT_FALSE(name->resizeTextForBestFit);
  EXPECT_EQ(name->fontSize, 17);
  // Only the first line carries an "FB" id, so one picture is asked for and the second slot shows
  // the default avatar.
  ASSERT_EQ(social->pictureRequests.size(), 1u);
  EXPECT_EQ(social->pictureRequests[0].path, "/fb17/picture?type=square&height=128&width=128");
  EXPECT_EQ(Slot(1)->Find("RawImage")->GetComponent<RawImage>()->texture, popup->defaultAvatar);
  EXPECT_TRUE(popup->gotFriendRanks);

  // Long enough for the section to reach its full height and opacity.
  Seconds(1.6f);
  EXPECT_FLOAT_EQ(SectionHeight(), 140);
  EXPECT_FLOAT_EQ(popup->friendRankCanvasGroup->alpha, 1);

  // A category opened while the section still grows starts collapsed and stays so.
  Open("ABCDEHeart");
  // Requests are numbered by the Open calls of this test: 0 is the pathology companion, 1 this
  // opening, 2 the empty category, 3 Heartbeat and 4 the last opening of Heart.
  backend->AnswerLeaderboard(1, answer);
  // Two frames start the growth without finishing it, so the next opening comes in the middle of
  // it.
  Frames(2);
  Open("ABCDEEmpty");
  // Waits longer than a full growth takes, so one still running from the category before would
  // show up in the height.
  Seconds(2);
  EXPECT_EQ(SectionHeight(), 0);
  EXPECT_EQ(popup->friendRankCanvasGroup->alpha, 0);

  // A later category with three named entries shows every slot, from a collapsed start.
  Open("ABCDEHeartbeat");
  EXPECT_EQ(SectionHeight(), 0);
  ASSERT_EQ(backend->leaderboardRequests.size(), 4u);
  // Lengths count characters, not bytes: 17 two-byte letters fit, 18 are cut after the 15th.
  std::string seventeen, fifteen;
  for (int i = 0; i < 17; ++i) seventeen += "\u00C9";
  for (int i = 0; i < 15; ++i) fifteen += "\u00C9";
  answer.lines = {Testing::Line("A", 1, 3), Testing::Line(seventeen, 2, 2),
                  Testing::Line(seventeen + "\u00C9", 3, 1)};
  backend->AnswerLeaderboard(3, answer);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(Slot(i)->activeSelf()) << i;
  EXPECT_EQ(SlotText(1, "Name"), seventeen);
  EXPECT_EQ(SlotText(2, "Name"), fifteen + "..");

  // The first slot showed a picture; its next player's picture fails to arrive.
  auto* firstAvatar = Slot(0)->Find("RawImage")->GetComponent<RawImage>();
  social->AnswerPicture(0, {std::nullopt, std::make_shared<Texture>(2, 2, "fb17's picture")});
  ASSERT_EQ(firstAvatar->texture->name(), "fb17's picture");
  Open("ABCDEHeart");
  answer.lines = {Testing::Line("Grace", 1, 3)};
  answer.lines[0].externalIds["FB"] = "fb-grace";
  backend->AnswerLeaderboard(4, answer);
  // Boards 0 and 1 each asked for fb17's picture and board 3 had no ids, so Grace's request is the
  // third, at index 2.
  ASSERT_EQ(social->pictureRequests.size(), 3u);
  social->AnswerPicture(2, {std::string("no picture"), nullptr});
  EXPECT_EQ(firstAvatar->texture, popup->defaultAvatar) << "never the previous player's picture";
}

TEST_F(PopupStartQuizTest, RepliesForAnotherCategoryOrWithOnlyAnonymousPlayersLeaveTheSectionCollapsed) {
  Open("ABCDEHeart");
  Open("ABCDEHeartbeat");
  LeaderboardDataAnswer named;
  named.lines = {Testing::Line("Ada", 1, 10)};
  // Index 0 is the request made for "ABCDEHeart", while the popup already shows "ABCDEHeartbeat".
  backend->AnswerLeaderboard(0, named);
  EXPECT_FALSE(popup->gotFriendRanks) << "the reply for the earlier category is dropped";

  LeaderboardDataAnswer anonymous;
  // Both spellings count as anonymous, like the lower-case one in the test above, so the
  // comparison ignores letter case.
  anonymous.lines = {Testing::Line("Anonymous", 1, 10), Testing::Line("ANONYMOUS", 2, 5)};
  backend->AnswerLeaderboard(1, anonymous);
  Seconds(2);
  EXPECT_FALSE(popup->gotFriendRanks);
  EXPECT_EQ(SectionHeight(), 0);
  EXPECT_EQ(popup->friendRankCanvasGroup->alpha, 0);
}

TEST_F(PopupStartQuizTest, AReplyAfterThePopupIsGoneIsDropped) {
  Open("ABCDEHeart");
  GameObject::Destroy(popup->gameObject());
  // Destruction is carried out during the frame, so it has to run before the reply is given; the
  // assertion below makes sure that the popup has really gone.
  Frames(1);
  ASSERT_EQ(canvas->Find("Popup - StartQuiz"), nullptr);
  // Drops what was logged while the popup was open, so that an error found below can only come
  // from the reply or the time after it.
  log.Clear();
  // A named player with a picture: a popup still on show would fill a slot and ask for it.
  LeaderboardDataAnswer answer;
  answer.lines = {Testing::Line("Ada", 1, 10)};
  answer.lines[0].externalIds["FB"] = "fb-ada";
  backend->AnswerLeaderboard(0, answer);
  Seconds(2);
  EXPECT_TRUE(social->pictureRequests.empty()) << "nothing is shown, so no picture is fetched";
  EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
}

TEST_F(PopupStartQuizTest, InitGivesThePreviewPlayerTheCategorysFrames) {
  Resources::SetRoot(std::string(VELORIN_FIXTURES) + "/resources");
  // This name is not in the small catalogue. The preview is looked up by the name alone and
  // arrives even though the category is unknown.
  Open("Skeletal System");
  auto* player = popup->GifPlayer->GetComponent<GifPlayer>();
  ASSERT_NE(player->gifs, nullptr);
  EXPECT_FALSE(player->gifs->GifSprites.empty());
  Open("ABCDEHeart");
  EXPECT_EQ(player->gifs, nullptr) << "no preview for that category";
}

}  // namespace
}  // namespace Velorin
