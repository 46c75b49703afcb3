#include "online/social_manager.h"

#include "localization/localization_manager.h"
#include "online/user.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/social/login_panel.h"
#include "platform/text/text_util.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Velorin {

namespace {

// The first word of a name split at spaces; empty when the name holds none.
std::string FirstWord(const std::string& name) {
  const auto words = TextUtil::Split(name, " ", true);
  return words.empty() ? std::string() : words.front();
}

// The SDK's login panel says what to do in the language of the moment.
void TellTheLoginPanelWhatToSay() { LoginPanel::instruction = CurrentTexts().loginInstruction; }

}  // namespace

bool SocialManager::IsLoggedIn() { return SocialSdk::Current().IsLoggedIn(); }

std::vector<std::string> SocialManager::Permissions() { return {"public_profile", "email", "user_friends"}; }

void SocialManager::Awake() {
  Instance = this;
  Listen(User::ProfileImageSet, &SocialManager::User_ProfileImageSet);
  Listen(User::DisplayNameSet, &SocialManager::User_DisplayNameSet);
  CallFBInit();
}

void SocialManager::CallFBInit() {
  // The SDK answers later, maybe after this object is gone: the handle is asked first.
  Handle<SocialManager> self(this);
  SocialSdk::Current().Init([self] {
    if (self) self->OnInitComplete();
  });
}

void SocialManager::OnInitComplete() {
  const bool loggedIn = IsLoggedIn();
  Log::Warning(std::string("Social network SDK initialised; logged in: ") + (loggedIn ? "True" : "False"));
  if (loggedIn)
    LoginSuccess();
  else
    ShowLoginWindow(true);
}

void SocialManager::FBLogin() {
  if (IsLoggedIn())
    LoginSuccess();
  else
    CallFBLogin();
}

void SocialManager::CallFBLogin() {
  TellTheLoginPanelWhatToSay();
  Handle<SocialManager> self(this);
  SocialSdk::Current().LogInWithReadPermissions(Permissions(), [self](const SocialLoginResult& result) {
    if (self) self->HandleLogin(result);
  });
}

void SocialManager::CallFBLoginForPublish() {
  TellTheLoginPanelWhatToSay();
  Handle<SocialManager> self(this);
  SocialSdk::Current().LogInWithPublishPermissions(Permissions(), [self](const SocialLoginResult& result) {
    if (self) self->HandlePLogin(result);
  });
}

// An empty error text still means the login did not go through: only its absence counts.
void SocialManager::HandleLogin(const SocialLoginResult& result) {
  if (!result.error && IsLoggedIn()) LoginSuccess();
}

void SocialManager::HandlePLogin(const SocialLoginResult& result) {
  if (!result.error && IsLoggedIn()) LoginSuccess();
}

void SocialManager::LoginSuccess() {
  ShowLoginWindow(false);
  // On real time, so a paused game does not hold the login back. Each login schedules a step
  // of its own.
  Handle<SocialManager> self(this);
  Tweens::DelayedCall(
      kLoginCompleteDelay,
      [self] {
        if (self) self->LoginComplete();
      },
      true);
}

void SocialManager::LoginComplete() {
  Log::Error("LOGIN SUCCESS!");
  // The picture is asked for before the login is announced; it lands on whichever player is
  // current when it arrives.
  Handle<SocialManager> self(this);
  SocialSdk::Current().GraphPictureRequest(kOwnPicturePath, [self](const GraphPictureAnswer& answer) {
    const TexturePtr picture = answer.error && !answer.error->empty() ? nullptr : answer.texture;
    if (const auto user = User::current()) {
      user->SetProfilePicture(picture);
    } else if (self) {
      // The backend has not named the player yet: the picture is kept by no record, but the
      // avatars and the home button show the login all the same.
      self->ShowOwnPicture(picture);
    }
  });
  if (FBLoginSuccess.HasListeners()) FBLoginSuccess.Raise(SocialSdk::Current().AccessToken());
}

void SocialManager::CallFBLogout() {
  if (!IsLoggedIn()) return;
  SocialSdk::Current().LogOut();
  SetHomeButtonEnabled(true);
  if (homeFBLoginButton)
    if (GameObject* child = homeFBLoginButton->gameObject()->Find("RawImage"))
      if (auto* picture = child->GetComponent<RawImage>()) picture->enabled = false;
  ShowLoginWindow(true);
}

void SocialManager::User_DisplayNameSet(std::string displayName) {
  Text* homeLabel = nullptr;
  if (homeFBLoginButton)
    if (GameObject* child = homeFBLoginButton->gameObject()->Find("Text"))
      homeLabel = child->GetComponent<Text>();
  for (Text* label : userNameDisplays) {
    if (!label) continue;
    Log::Info("SETTING NAME FROM DISPLAY NAME CHANGING: " + displayName);
    // A player's name is shown as typed: tags in it are letters, not markup.
    label->supportRichText = false;
    if (label == homeLabel)
      label->text = IsLoggedIn() ? TextUtil::ToVisualOrder(FirstWord(displayName)) : std::string();
    else
      label->text = TextUtil::ToVisualOrder(displayName);
  }
}

void SocialManager::User_ProfileImageSet(TexturePtr texture) { ShowOwnPicture(texture); }

void SocialManager::ShowOwnPicture(const TexturePtr& picture) {
  SetHomeButtonEnabled(false);
  SetFBAvatars(picture);
}

void SocialManager::SetFBAvatars(const TexturePtr& avatar) {
  for (RawImage* image : avatarObjects) {
    if (!image) continue;
    image->texture = avatar;
    image->enabled = true;
  }
}

void SocialManager::SetHomeButtonEnabled(bool enabled) {
  if (!homeFBLoginButton) return;
  homeFBLoginButton->enabled = enabled;
  if (auto* button = homeFBLoginButton->GetComponent<Button>()) button->enabled = enabled;
}

void SocialManager::GetFacebookProfileImage(const std::string& fbID, Handle<RawImage> rawImage,
                                            PictureCallback callback) {
  if (!IsLoggedIn()) {
    if (callback) callback(nullptr);
    return;
  }
  // The id comes from other players' records and becomes part of a request path: only a plain
  // id may, so that no "../", '?' or '&' can point the request anywhere else.
  if (!IsGraphUserId(fbID)) {
    Log::Error("Refused to ask for the picture of an id that is not a plain social-network id.");
    if (callback) callback(nullptr);
    return;
  }
  bool ownId = false;
  if (auto user = User::current()) {
    auto id = user->ExternalIds.find(kFacebookIdKey);
    ownId = id != user->ExternalIds.end() && id->second == fbID;
  }
  const std::string path =
      "/" + fbID + "/picture?type=square" + (ownId ? kOwnPictureSize : kOtherPictureSize);
  // The answer may come after this manager is gone, so it captures nothing of it.
  SocialSdk::Current().GraphPictureRequest(path,
                                           [fbID, rawImage, callback](const GraphPictureAnswer& answer) {
                                             if (answer.error && !answer.error->empty()) {
                                               Log::Error(*answer.error);
                                               if (callback) callback(nullptr);
                                               return;
                                             }
                                             Log::Warning("GOT RESPONSE FOR PROFILE IMAGE FOR: " + fbID);
                                             if (rawImage && answer.texture)
                                               rawImage->texture = answer.texture;
                                             if (callback) callback(answer.texture);
                                           });
}

void SocialManager::ShowLoginWindow(bool shown) {
  if (LeaderboardLoginWindow) LeaderboardLoginWindow->SetActive(shown);
  if (logoutControl) logoutControl->SetActive(!shown);
}

void SocialManager::VisitReferences(ReferenceMap& map) {
  map(LeaderboardLoginWindow);
  map(logoutControl);
  map(homeFBLoginButton);
  for (RawImage*& image : avatarObjects) map(image);
  for (Text*& label : userNameDisplays) map(label);
}

}  // namespace Velorin
