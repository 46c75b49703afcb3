/*
 * Plays the online screens through the real main scene, from the login on the home screen to the
 * leaderboard, the logout and a category's popup, and checks texts, visibility and drawn pixels.
 * The social network and the backend are fakes that store their requests, so a login or a list
 * goes no further until a helper runs the stored callback. Start comes first, since it loads the
 * scene and brings both services up; LogIn builds on it. OpenLeaderboard answers by index and so
 * needs the earlier leaderboard requests out of the way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "localization/localization_manager.h"
#include "online/gs_manager.h"
#include "online/popup_leaderboard.h"
#include "online/social_manager.h"
#include "online/user.h"
#include "platform/engine/rect_transform.h"
#include "platform/frontend/headless_frontend.h"
#include "platform/render/png_writer.h"
#include "platform/resources/resources.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "play/popup_start_quiz.h"
#include "scenes/scenes.h"
#include "screens/screen.h"
#include "support/online_fakes.h"
#include "support/scene_world.h"

namespace Velorin {
namespace {

using Testing::Line;

// The colours of the pictures that arrive, in the order they were asked for.
constexpr Rgba8 kColours[] = {
    {230, 120, 40, 255}, {60, 160, 220, 255}, {150, 90, 200, 255}, {90, 190, 110, 255}, {220, 70, 110, 255}};

// Alpha is left out and the match is exact. That works because each picture has a single colour,
// so scaling it does not change its middle pixel.
bool IsPictureColour(Rgba8 c) {
  for (const Rgba8& k : kColours)
    if (c.r == k.r && c.g == k.g && c.b == k.b) return true;
  return false;
}

// A picture of one colour, as a downloaded avatar would be.
TexturePtr Swatch(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto texture = std::make_shared<Texture>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, {r, g, b, 255});
  return texture;
}

// The real main scene over the shipped resources, drawn in memory, with the online facilities
// faked: a player whose device the backend already knows, logged out of the social network.
class OnlineScreensTest : public Testing::SceneWorld {
 protected:
  // The fakes are installed by member initialisers, so they are in place before this body runs and
  // before Start loads the scene.
  OnlineScreensTest() { social->loggedIn = false; }

  // Leaves the scene settled and logged out. The language is stored before the scene loads, then
  // the SDK's start completes, then the backend becomes available, and by then an account request
  // must be waiting; its answer has an anonymous name and no linked ids. A failed ASSERT_ here
  // ends only this helper, not the test that called it.
  void Start(const std::string& language) {
    PlayerPrefs::SetString("LanguageTag", language);
    // The canvas is looked up when the handler runs, because it exists only after the scene below
    // is loaded.
    front.SetResizeHandler([this](int w, int h) {
      world.Find("Canvas")->GetComponent<CanvasScaler>()->Apply(static_cast<float>(w), static_cast<float>(h));
    });
    world.LoadScene(kMainSceneIndex);
    Step(2);
    ASSERT_EQ(social->initCallbacks.size(), 1u) << "the SDK starts once, with the main scene";
    social->initCallbacks[0]();
    ASSERT_TRUE(backend->availabilityHandler) << "the backend client follows the availability";
    backend->availabilityHandler(true);
    AnswerAccount("Anonymous", {});
    Step(30);
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) front.Step();
  }

  // Answers the newest account-details request.
  void AnswerAccount(const std::string& name, ExternalIdMap ids) {
    // Answered requests stay in the list, so the newest one is taken as the one still waiting.
    ASSERT_FALSE(backend->accountRequests.empty());
    AccountDetailsAnswer answer;
    answer.userId = "player-1";
    answer.displayName = name;
    answer.externalIds = std::move(ids);
    backend->accountRequests.back().callback(answer);
  }

  // Logs in through the home screen's button, as a player would, up to the connected account.
  void LogIn() {
    Press("Canvas/Home/homeFBLoginButton");
    ASSERT_FALSE(social->loginRequests.empty());
    // The state changes before the callback runs: a login counts only if the result has no error
    // and the SDK also reports being logged in.
    social->loggedIn = true;
    social->loginRequests.back().callback({});
    Step(65);  // the login-complete step comes a second later
    ASSERT_FALSE(backend->connectRequests.empty());
    backend->connectRequests.back().callback({});
    AnswerAccount("Ada   Lovelace", {{"FB", "1001"}});
    AnswerPictures();
    Step(2);
  }

  // Every picture asked for so far arrives, each in a colour of its own.
  void AnswerPictures() {
    // The counter belongs to the fixture, so a later call goes on where the last one stopped. It
    // indexes pictureRequests, which must therefore never be cleared in these tests. The size is
    // read again each round, so a picture asked for during an answer is served as well.
    for (; answeredPictures < social->pictureRequests.size(); ++answeredPictures) {
      // There are five colours, so request 5 gets the same one as request 0; a colour identifies
      // its request only among the first five.
      const Rgba8 c = kColours[answeredPictures % std::size(kColours)];
      social->AnswerPicture(answeredPictures, {std::nullopt, Swatch(c.r, c.g, c.b)});
    }
  }

  // An object without a Button is taken for a tab, so it must carry a Toggle. One frame follows to
  // let the screen react.
  void Press(const std::string& path) {
    GameObject* object = world.Find(path);
    ASSERT_NE(object, nullptr) << path;
    if (auto* button = object->GetComponent<Button>())
      button->Press();
    else
      object->GetComponent<Toggle>()->SetIsOn(true);  // a tab
    Step(1);
  }

  // The middle of an object on screen, in world units (y up), and the colour drawn there.
  Vector2 MiddleOf(GameObject* object) {
    EXPECT_NE(object, nullptr);
    return object ? object->rectTransform()->worldRect().center() : Vector2{};
  }
  Vector2 MiddleOf(const std::string& path) { return MiddleOf(world.Find(path)); }
  template <class Where>
  Rgba8 PixelAtMiddleOf(Where where) {
    const Vector2 at = MiddleOf(where);
    TexturePtr shot = front.Capture();
    // World y grows upwards while picture rows count from the top, so the row is flipped: in a
    // picture 960 high, y = 100.5 is cut to 100 and reads row 859. The coordinates serve as pixels
    // directly, one world unit to a pixel.
    return shot->GetPixel(static_cast<int>(at.x), shot->height() - 1 - static_cast<int>(at.y));
  }

  void Shot(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(VELORIN_BINARY_DIR) / "online-sheet";
    std::filesystem::create_directories(folder);
    front.Step();
    EXPECT_TRUE(SavePng(*front.Capture(), folder / (name + ".png"))) << name;
  }

  // Opens the leaderboard from the menu and answers its three requests.
  void OpenLeaderboard() {
    Press("Canvas/Menu/OpenMenu");
    Press("Canvas/Menu/buttonsContainer/MenuPanel/Entries/MenuLeaderboard");
    // Index 0 is the global list and index 1 the friends' list. The exact counts make sure that no
    // request of an earlier visit is answered in their place.
    ASSERT_EQ(backend->leaderboardRequests.size(), 2u);
    ASSERT_EQ(backend->playerEntriesRequests.size(), 1u);
    backend->playerEntriesRequests[0].callback(
        {{}, {{"quizRankingsTotal", R"({"totalScore":12345,"rank":7})"}}});
    LeaderboardDataAnswer global;
    global.shortCode = "quizRankingsTotal";
    const char* names[] = {"Maryam Mirzakhani",     "Anonymous",     "Emmy Noether",
                           "<size=200>Loud</size>", "Ada Lovelace",  "\u0645\u0631\u064a\u0645",
                           "anonymous player",      "Sophie Germain"};
    for (int i = 0; i < 8; ++i) {
      // Ranks run from 1 to 8 while scores fall by 4321 a line, from 98765 to 68518, so the lines
      // arrive in the order a real ranking would have.
      global.lines.push_back(Line(names[i], i + 1, 98765 - i * 4321, "totalScore"));
      if (i % 2 == 0) global.lines.back().externalIds["FB"] = std::to_string(2000 + i);
    }
    global.lines.push_back(Line("Far Down", 1234, 12, "totalScore"));
    backend->AnswerLeaderboard(0, global);
    LeaderboardDataAnswer friends;
    friends.shortCode = "quizRankingsTotal";
    friends.lines = {Line("Emmy Noether", 1, 90000, "totalScore"),
                     Line("Ada Lovelace", 2, 12345, "totalScore")};
    friends.lines[0].externalIds["FB"] = "2002";
    friends.lines[1].externalIds["FB"] = "1001";
    backend->AnswerLeaderboard(1, friends);
    // Rows are added one per frame, so these frames must pass before AnswerPictures; otherwise the
    // later rows would not yet have asked for their pictures.
    Step(12);
    AnswerPictures();
    Step(30);
  }

  std::vector<std::string> LineNames(const std::string& content) {
    std::vector<std::string> out;
    GameObject* list = world.Find(content);
    // Destroyed rows can still be among the children, so those marked for destruction are left
    // out. A missing list ends the loop at once and gives an empty result.
    for (std::size_t i = 0; list && i < list->childCount(); ++i)
      if (!list->GetChild(i)->destroyPending()) out.push_back(list->GetChild(i)->name);
    return out;
  }

  void TakeSheet(const std::string& language);

  std::shared_ptr<Testing::FakeBackendClient> backend = Testing::InstallFakeBackend();
  std::shared_ptr<Testing::FakeSocialSdk> social = Testing::InstallFakeSocial();
  HeadlessFrontend front{world, FrontendOptions{.width = 540, .height = 960}};
  std::size_t answeredPictures = 0;
};

TEST_F(OnlineScreensTest, TheHomeLoginButtonLogsInAndThenShowsThePictureAndTheFirstName) {
  Start("en");
  GameObject* button = world.Find("Canvas/Home/homeFBLoginButton");
  ASSERT_NE(button, nullptr);
  auto* name = button->Find("Text")->GetComponent<Text>();
  auto* picture = button->Find("RawImage")->GetComponent<RawImage>();
  EXPECT_EQ(name->text, "") << "logged out, the label shows nothing";
  EXPECT_FALSE(picture->enabled);
  EXPECT_TRUE(world.Find("Canvas/Leaderboard/Popup_leaderboard/LeaderboardLoginWindow")->activeSelf());

  LogIn();
  EXPECT_EQ(name->text, "Ada");
  EXPECT_TRUE(picture->enabled);
  ASSERT_NE(picture->texture, nullptr);
  EXPECT_FALSE(button->GetComponent<Image>()->enabled) << "the face gives way to the picture";
  EXPECT_FALSE(button->GetComponent<Button>()->enabled);
  EXPECT_FALSE(world.Find("Canvas/Leaderboard/Popup_leaderboard/LeaderboardLoginWindow")->activeSelf());
  EXPECT_EQ(social->pictureRequests[0].path, "/me/picture?type=square&height=256&width=256");
  EXPECT_FALSE(log.Contains(LogLevel::Info, "access-token")) << "the token never reaches the log";
}

TEST_F(OnlineScreensTest, TheLeaderboardFillsBothListsWithoutAnonymousLinesAndLogsOut) {
  Start("en");
  LogIn();
  OpenLeaderboard();
  const std::string panel = "Canvas/Leaderboard/Popup_leaderboard/";
  // Rows are named after their rank, not their position: the anonymous names leave gaps at 2 and
  // 7, and rank 1234 directly follows 8.
  EXPECT_EQ(LineNames(panel + "GlobalList/Content"),
            (std::vector<std::string>{"Entry 1", "Entry 3", "Entry 4", "Entry 5", "Entry 6", "Entry 8",
                                      "Entry 1234"}));
  EXPECT_EQ(LineNames(panel + "FriendsList/Content"), (std::vector<std::string>{"Entry 1", "Entry 2"}));
  EXPECT_EQ(world.Find(panel + "OwnScore/myScore")->GetComponent<Text>()->text, "12,345 (#7)");
  EXPECT_EQ(world.Find("Canvas/Leaderboard/title")->GetComponent<Text>()->text, "LEADERBOARD");
  auto* loud = world.Find(panel + "GlobalList/Content/Entry 4/Name")->GetComponent<Text>();
  EXPECT_EQ(loud->text, "<size=200>Loud</size>");
  EXPECT_FALSE(loud->supportRichText) << "a name's tags are letters, not markup";
  // A name typed in Arabic arrives in reading order and shows joined, read from the right.
  EXPECT_EQ(world.Find(panel + "GlobalList/Content/Entry 6/Name")->GetComponent<Text>()->text,
            "\uFEE2\uFEF3\uFEAE\uFEE3");
  EXPECT_EQ(world.Find(panel + "GlobalList/Content/Entry 1234/Rank")->GetComponent<Text>()->text, "1,234");

  Press("Canvas/Leaderboard/Popup_leaderboard/Tabs/FriendsTab");
  EXPECT_FALSE(world.Find(panel + "GlobalList")->activeSelf());
  EXPECT_TRUE(world.Find(panel + "FriendsList")->activeSelf());

  // Counting first means the check below sees only the request that the logout adds, whatever the
  // start has sent.
  const std::size_t signIns = backend->deviceRequests.size();
  Press("Canvas/Leaderboard/logoutButton");
  EXPECT_EQ(social->logouts, 1);
  // The device plays as a new anonymous player: the old record goes and the device signs in anew.
  EXPECT_EQ(backend->forgets, 1);
  EXPECT_EQ(User::current(), nullptr);
  EXPECT_EQ(backend->deviceRequests.size(), signIns + 1);
  EXPECT_TRUE(world.Find(panel + "LeaderboardLoginWindow")->activeSelf());
  EXPECT_TRUE(world.Find("Canvas/Home/homeFBLoginButton")->GetComponent<Button>()->enabled);
}

// The pictures of the online screens, written to online-sheet/ in the build folder to be looked
// at. The checks read the pictures back: the players' pictures are drawn where their controls
// are, and a leaderboard line reads from the right in Arabic.
void OnlineScreensTest::TakeSheet(const std::string& language) {
  Start(language);
  Shot(language + "-1-home-logged-out");
  Press("Canvas/Menu/OpenMenu");
  Press("Canvas/Menu/buttonsContainer/MenuPanel/Entries/MenuLeaderboard");
  Step(30);
  Shot(language + "-2-leaderboard-logged-out");
  if (Screen* home = Screen::Find("Home")) home->Open({});
  Step(30);
  // The logged-out visit has already sent its requests. If they stayed, OpenLeaderboard would
  // count too many and answer the old ones.
  backend->leaderboardRequests.clear();
  backend->playerEntriesRequests.clear();
  LogIn();
  Shot(language + "-3-home-logged-in");
  const Rgba8 own = PixelAtMiddleOf("Canvas/Home/homeFBLoginButton/RawImage");
  EXPECT_TRUE(own.r == kColours[0].r && own.g == kColours[0].g && own.b == kColours[0].b)
      << "the player's own picture, the first asked for, is on the login button";
  OpenLeaderboard();
  Shot(language + "-4-leaderboard-global");
  const std::string first = "Canvas/Leaderboard/Popup_leaderboard/GlobalList/Content/Entry 1/";
  EXPECT_TRUE(IsPictureColour(PixelAtMiddleOf(first + "Avatar"))) << "the first line's picture is drawn";
  // Compares positions on screen, not texts: in English the avatar's middle lies left of the
  // name's, in Arabic right of it.
  const bool avatarFirst = MiddleOf(first + "Avatar").x < MiddleOf(first + "Name").x;
  EXPECT_EQ(avatarFirst, language != "ar") << "the line reads from the right in Arabic";
  Press("Canvas/Leaderboard/Popup_leaderboard/Tabs/FriendsTab");
  Step(5);
  Shot(language + "-5-leaderboard-friends");

  if (Screen* home = Screen::Find("Home")) home->Open({});
  Step(30);
  // After this, index 0 can only be the request that opening the category sends.
  backend->leaderboardRequests.clear();
  Press("Canvas/Home/Categories/Content/Anatomy/AN02 Thorax");
  ASSERT_EQ(backend->leaderboardRequests.size(), 1u);
  LeaderboardDataAnswer top;
  top.shortCode = backend->leaderboardRequests[0].request.shortCode;
  // An anonymous line leads the board, so the popup's first row should belong to rank 2, whose id
  // brings a picture.
  top.lines = {Line("Anonymous", 1, 3000), Line("Emmy Noether", 2, 2840),
               Line("عبد الرحمن بن محمد الخوارزمي", 3, 2710), Line("Ada Lovelace", 4, 1990)};
  top.lines[1].externalIds["FB"] = "2002";
  top.lines[3].externalIds["FB"] = "1001";
  backend->AnswerLeaderboard(0, top);
  AnswerPictures();
  Step(120);
  Shot(language + "-6-category-popup");
  auto* popup = world.Find("Canvas/Popup - StartQuiz")->GetComponent<Popup_StartQuiz>();
  EXPECT_TRUE(IsPictureColour(PixelAtMiddleOf(popup->friendRankObjects.at(0)->Find("RawImage"))))
      << "the first named player's picture is in the popup";
}

// Each language gets a new fixture and so starts logged out again; the language in the file names
// keeps the two sets of pictures apart.
TEST_F(OnlineScreensTest, SheetInEnglish) { TakeSheet("en"); }
TEST_F(OnlineScreensTest, SheetInArabic) { TakeSheet("ar"); }

}  // namespace
}  // namespace Velorin
