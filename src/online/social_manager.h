#pragma once
// The game's contact with the social network, through the current SocialSdk: it initialises the
// SDK, logs the player in and out, fetches pictures through the Graph API, and keeps the
// login-related parts of the interface in step: the leaderboard's login window, the home
// screen's login button, the avatars and the name labels. A login is announced with the SDK's
// access token (FBLoginSuccess), on which the game-backend client connects the account, and a
// logout with FBLogoutDone, on which the device goes back to playing anonymously. The
// login state belongs to the SDK; nothing is stored here.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/statics.h"
#include "platform/engine/texture.h"
#include "platform/social/social_sdk.h"
#include "platform/ui/raw_image.h"

namespace Velorin {

class GameObject;
class Image;
class PictureCache;
class Text;

class SocialManager : public Component {
 public:
  using PictureCallback = std::function<void(TexturePtr)>;

  static inline StaticInstance<SocialManager> Instance;
  // Raised after a login with the SDK's access token; the token is never logged.
  static inline StaticEvent<std::string> FBLoginSuccess;
  // Raised after a logout, once the SDK has forgotten the player.
  static inline StaticEvent<> FBLogoutDone;

  static constexpr const char* kOwnPicturePath = "/me/picture?type=square&height=256&width=256";
  static constexpr const char* kOwnPictureSize = "&height=256&width=256";
  static constexpr const char* kOtherPictureSize = "&height=128&width=128";
  // From a login to the login-complete step, in real time.
  static constexpr float kLoginCompleteDelay = 1.0f;

  // Shown while the player is not logged in.
  GameObject* LeaderboardLoginWindow = nullptr;
  // The logout control: shown exactly while the login window is not.
  GameObject* logoutControl = nullptr;
  // The home screen's login button: an image with a button beside it on the same object, and the
  // children "Text" (a label) and "RawImage" (the player's picture).
  Image* homeFBLoginButton = nullptr;
  std::vector<RawImage*> avatarObjects;
  std::vector<Text*> userNameDisplays;

  // The preference that keeps the logged-in player's last known name, so it still shows while the
  // network is away; cleared at logout with the kept picture.
  static constexpr const char* kKnownNameKey = "SocialDisplayName";
  // The key of the player's own picture among the kept pictures.
  static constexpr const char* kOwnPictureKey = "own";
  // Failed picture requests are told once in this time, however many there are.
  static constexpr std::chrono::seconds kPictureFailureQuiet{60};

  static bool IsLoggedIn();
  // The logged-in player's name as last known on this device; empty after a logout.
  static std::string KnownName();
  // The permissions of both login forms, in the order asked.
  static std::vector<std::string> Permissions();

  SocialManager();
  ~SocialManager() override;
  void Awake() override;

  void CallFBInit();
  void OnInitComplete();
  // Completes the login at once when the player is logged in, else starts one.
  void FBLogin();
  void CallFBLogin();
  void CallFBLoginForPublish();
  void HandleLogin(const SocialLoginResult& result);
  void HandlePLogin(const SocialLoginResult& result);
  // Hides the login window and, a second of real time later, fetches the own picture and
  // announces the login.
  void LoginSuccess();
  // Only while logged in: logs out and brings the login controls back.
  void CallFBLogout();

  void User_DisplayNameSet(std::string displayName);
  void User_ProfileImageSet(TexturePtr texture);
  void SetFBAvatars(const TexturePtr& avatar);

  // Fetches a player's picture by social-network id: 256 by 256 for the current player's own id,
  // else 128 by 128. While the player is not logged in, or for an id that is no plain id, nothing
  // is sent and the callback gets none at once. On success the picture goes into `rawImage` when
  // that widget still exists, and to the callback; on failure the error is logged, the widget
  // keeps what it shows and the callback gets none. Either may be none.
  void GetFacebookProfileImage(const std::string& fbID, Handle<RawImage> rawImage, PictureCallback callback);

  void VisitReferences(ReferenceMap& map) override;

 private:
  void LoginComplete();
  // The login window, and the logout control opposite it.
  void ShowLoginWindow(bool shown);
  void ShowOwnPicture(const TexturePtr& picture);
  void SetHomeButtonEnabled(bool enabled);
  // Shows the name and picture kept from the last login at once, before the network answers.
  void ShowKnownPlayer();
  // Logs a failed picture request, or stays quiet when one was logged within the quiet time.
  static void TellPictureFailure(const std::string& error);

  std::unique_ptr<PictureCache> pictures_;
};

}  // namespace Velorin
