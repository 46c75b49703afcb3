#include "online/social_manager.h"

#include "localization/localization_manager.h"
#include "online/picture_cache.h"
#include "online/user.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/social/login_panel.h"
#include "platform/storage/player_prefs.h"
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

std::string SocialManager::KnownName() { return PlayerPrefs::GetString(kKnownNameKey, ""); }

SocialManager::SocialManager() = default;
SocialManager::~SocialManager() = default;

std::vector<std::string> SocialManager::Permissions() { return {"public_profile", "email", "user_friends"}; }

void SocialManager::Awake() {
  Instance = this;
  pictures_ = std::make_unique<PictureCache>(PictureCache::DefaultFolder());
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

void SocialManager::ShowKnownPlayer() {
  const std::string name = KnownName();
  if (!name.empty()) User_DisplayNameSet(name);
  if (TexturePtr picture = pictures_ ? pictures_->Find(kOwnPictureKey).picture : nullptr)
    ShowOwnPicture(picture);
}

void SocialManager::LoginComplete() {
  Log::Error("LOGIN SUCCESS!");
  ShowKnownPlayer();
  // The picture is asked for before the login is announced; it lands on whichever player is
  // current when it arrives.
  Handle<SocialManager> self(this);
  SocialSdk::Current().GraphPictureRequest(kOwnPicturePath, [self](const GraphPictureAnswer& answer) {
    TexturePtr picture = answer.error && !answer.error->empty() ? nullptr : answer.texture;
    // A fresh picture is kept for the next time the network is away; without one the kept
    // picture stands in, rather than an empty square.
    if (self && self->pictures_) {
      if (picture)
        self->pictures_->Store(kOwnPictureKey, picture);
      else
        picture = self->pictures_->Find(kOwnPictureKey).picture;
    }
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
  // The device plays as nobody in particular again: the name goes with the picture, here and
  // in what the device keeps.
  PlayerPrefs::DeleteKey(kKnownNameKey);
  if (pictures_) pictures_->Forget(kOwnPictureKey);
  for (Text* label : userNameDisplays)
    if (label) label->text.clear();
  SetHomeButtonEnabled(true);
  if (homeFBLoginButton)
    if (GameObject* child = homeFBLoginButton->gameObject()->Find("RawImage"))
      if (auto* picture = child->GetComponent<RawImage>()) picture->enabled = false;
  ShowLoginWindow(true);
  if (FBLogoutDone.HasListeners()) FBLogoutDone.Raise();
}

void SocialManager::User_DisplayNameSet(std::string displayName) {
  // The logged-in player's real name is kept for the times the network is away; the device's
  // own sign-in name is no one's.
  if (IsLoggedIn() && !displayName.empty() &&
      TextUtil::ToUpperInvariant(displayName).find("ANONYMOUS") == std::string::npos)
    PlayerPrefs::SetString(kKnownNameKey, displayName);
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
  // A picture kept lately is shown without asking; an older one stands in when asking fails.
  const std::string key = fbID + (ownId ? "-256" : "-128");
  PictureCache::Found kept = pictures_ ? pictures_->Find(key) : PictureCache::Found{};
  if (kept.fresh) {
    if (rawImage) rawImage->texture = kept.picture;
    if (callback) callback(kept.picture);
    return;
  }
  Handle<SocialManager> self(this);
  // The answer may come after this manager is gone: it asks the handle first.
  SocialSdk::Current().GraphPictureRequest(
      path, [self, key, fbID, rawImage, callback, stale = kept.picture](const GraphPictureAnswer& answer) {
        if (answer.error && !answer.error->empty()) {
          TellPictureFailure(*answer.error);
          if (stale && rawImage) rawImage->texture = stale;
          if (callback) callback(stale);
          return;
        }
        Log::Warning("GOT RESPONSE FOR PROFILE IMAGE FOR: " + fbID);
        if (self && self->pictures_ && answer.texture) self->pictures_->Store(key, answer.texture);
        if (rawImage && answer.texture) rawImage->texture = answer.texture;
        if (callback) callback(answer.texture);
      });
}

void SocialManager::TellPictureFailure(const std::string& error) {
  static StaticValue<std::chrono::steady_clock::time_point> lastTold{std::chrono::steady_clock::time_point{}};
  const auto now = std::chrono::steady_clock::now();
  if (lastTold.get() != std::chrono::steady_clock::time_point{} &&
      now - lastTold.get() < kPictureFailureQuiet)
    return;
  lastTold = now;
  Log::Warning("Players' pictures could not be fetched (" + error +
               "); their default pictures show, and further failures within a minute are not logged");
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
