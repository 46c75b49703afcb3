/*
 * Checks SocialManager against a fake SDK and a handful of interface parts wired by hand. A login
 * passes through two stages: the SDK's start or a login result switches the login window and the
 * logout control, and a second later the login completes, which announces the token and asks for
 * the player's own picture. The tests run the stored callbacks themselves and let time pass with
 * Seconds, mostly 1.1 to get just beyond that second. The rest covers name labels, avatars, logout
 * and the ids allowed in a picture's path.
 */
#include <gtest/gtest.h>

#include "online/social_manager.h"
#include "online/user.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "support/online_fakes.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

// The social login with the parts of the interface it keeps in step: the login window, the home
// button with its "Text" and "RawImage", one more avatar and one more name label.
class SocialLoginTest : public Testing::TestWorld {
 protected:
  SocialLoginTest() {
    social->loggedIn = false;
    GameObject* button = GameObject::Create("homeFBLoginButton");
    homeFace = button->AddComponent<Image>();
    homeButton = button->AddComponent<Button>();
    homeName = GameObject::Create("Text", button)->AddComponent<Text>();
    homePicture = GameObject::Create("RawImage", button)->AddComponent<RawImage>();
    homePicture->enabled = false;
    otherName = GameObject::Create("Name")->AddComponent<Text>();
    otherPicture = GameObject::Create("Avatar")->AddComponent<RawImage>();
    otherPicture->enabled = false;
    window = GameObject::Create("LeaderboardLoginWindow");
    window->SetActive(false);
    logout = GameObject::Create("logoutButton");
    logout->SetActive(false);

    // Creating the manager hands the SDK its start callback. The references below are set before a
    // test runs that callback through Init, which is when the controls are first switched.
    manager = GameObject::Create("SocialManager")->AddComponent<SocialManager>();
    manager->homeFBLoginButton = homeFace;
    manager->userNameDisplays = {homeName, otherName};
    manager->avatarObjects = {homePicture, otherPicture};
    manager->LeaderboardLoginWindow = window;
    manager->logoutControl = logout;
    // Each completed login adds one token, so the list's size counts completions.
    SocialManager::FBLoginSuccess.Add([this](const std::string& token) { tokens.push_back(token); });
  }

  // Completes the SDK's start, remembering a login or not.
  void Init(bool remembered) {
    // Set before the callback runs, because the callback looks at this state to choose between the
    // login window and a completed login.
    social->loggedIn = remembered;
    ASSERT_EQ(social->initCallbacks.size(), 1u);
    social->initCallbacks[0]();
  }

  std::shared_ptr<Testing::FakeSocialSdk> social = Testing::InstallFakeSocial();
  Image* homeFace = nullptr;
  Button* homeButton = nullptr;
  Text* homeName = nullptr;
  RawImage* homePicture = nullptr;
  Text* otherName = nullptr;
  RawImage* otherPicture = nullptr;
  GameObject* window = nullptr;
  GameObject* logout = nullptr;
  SocialManager* manager = nullptr;
  std::vector<std::string> tokens;
};

TEST_F(SocialLoginTest, StartingLoggedOutShowsTheLoginWindowAndARememberedLoginCompletesASecondLater) {
  Init(false);
  EXPECT_TRUE(window->activeSelf());
  EXPECT_FALSE(logout->activeSelf()) << "nobody to log out";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Social network SDK initialised; logged in: False"));
  Seconds(2);
  EXPECT_TRUE(tokens.empty());

  // Init expects exactly one waiting callback, so the used one goes before the manager starts the
  // SDK again.
  social->initCallbacks.clear();
  manager->CallFBInit();
  Init(true);
  EXPECT_FALSE(window->activeSelf());
  Time::SetTimeScale(0);  // a paused game does not hold the login back
  // 0.9 seconds are still short of the one-second wait and 0.2 more pass it. The time scale is
  // zero throughout, so the wait must run on real time, not game time.
  Seconds(0.9f);
  EXPECT_TRUE(tokens.empty());
  EXPECT_TRUE(social->pictureRequests.empty());
  Seconds(0.2f);
  Time::SetTimeScale(1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "LOGIN SUCCESS!"));
  ASSERT_EQ(social->pictureRequests.size(), 1u);
  EXPECT_EQ(social->pictureRequests[0].path, "/me/picture?type=square&height=256&width=256");
  EXPECT_EQ(tokens, std::vector<std::string>{"access-token"});
  // Goes through the captured lines whatever their level, since the token must not be part of any
  // message.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find("access-token"), std::string::npos);
}

TEST_F(SocialLoginTest, OnlyALoginResultWithoutAnyErrorTextAndALoggedInSdkCompletes) {
  struct Case {
    const char* what;
    std::optional<std::string> error;
    bool loggedIn;
    bool completes;
  };
  Init(false);
  // The second case is the subtle one: an error that is present but empty still counts as an
  // error, so it is the optional that decides and not its text. The last case shows that a missing
  // error is not enough while the SDK says logged out.
  for (const Case& c :
       {Case{"success", std::nullopt, true, true}, Case{"empty error text", std::string(), true, false},
        Case{"cancelled", std::string("cancelled"), false, false},
        Case{"no error but logged out", std::nullopt, false, false}}) {
    for (bool publish : {false, true}) {
      // The same manager serves all eight rounds, so everything a round can change is put back
      // first; otherwise a token or a closed window from the round before would decide the result.
      tokens.clear();
      social->loggedIn = false;
      social->loginRequests.clear();
      window->SetActive(true);
      publish ? manager->CallFBLoginForPublish() : manager->FBLogin();
      ASSERT_EQ(social->loginRequests.size(), 1u);
      EXPECT_EQ(social->loginRequests[0].publish, publish);
      EXPECT_EQ(social->loginRequests[0].permissions,
                (std::vector<std::string>{"public_profile", "email", "user_friends"}));
      social->loggedIn = c.loggedIn;
      social->loginRequests[0].callback({c.error});
      Seconds(1.1f);
      EXPECT_EQ(!tokens.empty(), c.completes) << c.what;
      EXPECT_EQ(window->activeSelf(), !c.completes) << c.what;
    }
  }
}

TEST_F(SocialLoginTest, FBLoginWhileLoggedInCompletesAgainAndTwoLoginsCompleteTwice) {
  Init(true);
  // The completion from the start is still waiting out its second here. The new one neither
  // replaces it nor joins it, so two tokens follow.
  manager->FBLogin();
  EXPECT_TRUE(social->loginRequests.empty()) << "already logged in: no new login";
  Seconds(1.1f);
  EXPECT_EQ(tokens.size(), 2u) << "one for the start, one for the second login";
}

TEST_F(SocialLoginTest, TheHomeLabelShowsTheFirstWordOnlyWhileLoggedInAndOtherLabelsTheWholeName) {
  struct Case {
    bool loggedIn;
    std::string name;
    std::string home;
  };
  // The home label skips leading spaces and stops at the next one: "  Ada   King  Lovelace" gives
  // "Ada", and a name of spaces alone gives nothing. Tags are not parsed, so "<b>Bold</b> Name" is
  // simply cut at its space. The other label keeps the name as it came, spaces included, even when
  // logged out.
  for (const Case& c :
       {Case{true, "  Ada   King  Lovelace", "Ada"}, Case{true, "   ", ""}, Case{true, "", ""},
        Case{false, "Ada Lovelace", ""}, Case{true, "<b>Bold</b> Name", "<b>Bold</b>"}}) {
    social->loggedIn = c.loggedIn;
    manager->User_DisplayNameSet(c.name);
    EXPECT_EQ(homeName->text, c.home) << c.name;
    EXPECT_EQ(otherName->text, c.name);
    EXPECT_FALSE(homeName->supportRichText) << "a name's tags are letters, not markup";
    EXPECT_FALSE(otherName->supportRichText);
  }
  EXPECT_TRUE(log.Contains(LogLevel::Info, "SETTING NAME FROM DISPLAY NAME CHANGING: Ada Lovelace"));
  // A new current player reaches the labels through the announcement.
  social->loggedIn = true;
  auto player = std::make_shared<User>();
  player->SetDisplayName("Emmy Noether");
  // Only the current player changes here; no method of the manager is called, so the label can
  // follow only by listening.
  User::SetCurrent(player);
  EXPECT_EQ(homeName->text, "Emmy");
}

TEST_F(SocialLoginTest, TheOwnPictureReachesTheAvatarsAlsoBeforeTheBackendNamesThePlayer) {
  Init(true);
  Seconds(1.1f);
  ASSERT_EQ(social->pictureRequests.size(), 1u);
  auto picture = std::make_shared<Texture>(4, 4);
  // No current player yet: the record keeps nothing, the interface still shows the login.
  social->AnswerPicture(0, {std::nullopt, picture});
  EXPECT_EQ(User::current(), nullptr);
  EXPECT_EQ(homePicture->texture, picture);
  EXPECT_TRUE(homePicture->enabled);
  EXPECT_EQ(otherPicture->texture, picture);
  EXPECT_FALSE(homeFace->enabled);
  EXPECT_FALSE(homeButton->enabled);

  // With a current player the picture is stored on it; a failed one (the network away) leaves
  // the picture kept from the last time, not an empty square.
  auto player = std::make_shared<User>();
  // This record is new and has no picture yet. When the next request fails, the picture found on
  // it can only be the one kept from the earlier answer.
  User::SetCurrent(player);
  manager->LoginSuccess();
  Seconds(1.1f);
  ASSERT_EQ(social->pictureRequests.size(), 2u);
  social->AnswerPicture(1, {std::string("timeout"), nullptr});
  EXPECT_EQ(player->profilePicture(), picture);
  EXPECT_EQ(homePicture->texture, picture);
  EXPECT_TRUE(otherPicture->enabled);

  // After a logout nothing of the player is kept: a failed picture is none.
  manager->CallFBLogout();
  social->loggedIn = true;
  // Called directly, without the SDK's login, to start the completion again.
  manager->LoginSuccess();
  Seconds(1.1f);
  ASSERT_EQ(social->pictureRequests.size(), 3u);
  social->AnswerPicture(2, {std::string("timeout"), nullptr});
  EXPECT_EQ(player->profilePicture(), nullptr);
}

TEST_F(SocialLoginTest, LogoutRestoresTheLoginControlsOnlyWhenLoggedIn) {
  Init(false);
  // The controls are put in the look of a logged-in player, so that a logout that wrongly restored
  // them would show.
  window->SetActive(false);
  homeFace->enabled = false;
  homePicture->enabled = true;
  manager->CallFBLogout();
  EXPECT_EQ(social->logouts, 0) << "logged out already: nothing at all";
  EXPECT_FALSE(window->activeSelf());
  EXPECT_FALSE(homeFace->enabled);

  social->loggedIn = true;
  homeButton->enabled = false;
  otherName->text = "Ada";
  // Being logged in already, this needs no result from the SDK and switches the window and the
  // logout control at once, before any time passes.
  manager->FBLogin();
  EXPECT_FALSE(window->activeSelf());
  EXPECT_TRUE(logout->activeSelf()) << "the logout control stands where the window is not";
  manager->CallFBLogout();
  EXPECT_EQ(social->logouts, 1);
  EXPECT_TRUE(window->activeSelf());
  EXPECT_FALSE(logout->activeSelf());
  EXPECT_TRUE(homeFace->enabled);
  EXPECT_TRUE(homeButton->enabled);
  EXPECT_FALSE(homePicture->enabled);
  EXPECT_EQ(otherName->text, "") << "the name goes with the picture";
  EXPECT_FALSE(PlayerPrefs::HasKey(SocialManager::kKnownNameKey)) << "and the device keeps neither";
}

TEST_F(SocialLoginTest, OnlyPlainIdsGoIntoAPicturePath) {
  social->loggedIn = true;
  // 64 characters is the longest id accepted; the refused list below holds the same id with one
  // more, 65.
  const std::string longest(64, 'a');
  for (const std::string& id : {std::string("1001"), std::string("a_b-C9"), longest}) {
    // Neither a target image nor a callback is required: the request is sent all the same.
    manager->GetFacebookProfileImage(id, nullptr, nullptr);
    ASSERT_FALSE(social->pictureRequests.empty()) << id;
    EXPECT_EQ(social->pictureRequests.back().path, "/" + id + "/picture?type=square&height=128&width=128");
  }
  social->pictureRequests.clear();
  // Each of these would change the request or is no plain id: "../me" and "1/2" alter the path,
  // "?" and "&" add parameters, "#" cuts the rest off, and the last is a letter outside ASCII, two
  // bytes in UTF-8.
  for (const std::string& id :
       {std::string(), std::string("../me"), std::string("1?x=1"), std::string("1&h=9"), std::string("1#f"),
        std::string("1/2"), std::string("a b"), longest + "a", std::string("\xd9\x85")}) {
    int calls = 0;
    // Starts as a real texture, so that null afterwards proves the callback passed null and was
    // not merely skipped.
    TexturePtr got = std::make_shared<Texture>(1, 1);
    manager->GetFacebookProfileImage(id, otherPicture, [&](TexturePtr t) {
      ++calls;
      got = t;
    });
    // No frame has passed, so a refused id is answered before the call returns, and exactly once.
    EXPECT_EQ(calls, 1) << id;
    EXPECT_EQ(got, nullptr) << id;
  }
  EXPECT_TRUE(social->pictureRequests.empty()) << "nothing sent for any of them";
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Refused to ask for the picture"));
}

}  // namespace
}  // namespace Velorin
