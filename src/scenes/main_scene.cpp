#include "content/game_manager.h"
#include "localization/font_change_listener.h"
#include "localization/language_list.h"
#include "localization/localization_manager.h"
#include "online/gs_manager.h"
#include "online/social_manager.h"
#include "platform/engine/browser_turn.h"
#include "platform/resources/resources.h"
#include "platform/social/login_panel.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "play/popup_quiz_selection.h"
#include "play/popup_start_quiz.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "scenes/scenes.h"
#include "scenes/theme.h"
#include "screens/iphone_x_scalar.h"
#include "screens/popup_window.h"
#include "screens/screen_manager.h"
#include "sound/music_manager.h"

namespace Velorin {

namespace {

ScreenManager* AddManagers() {
  auto* localization = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
  localization->defaultFont = Resources::LoadFont(kDefaultFontName);
  localization->Languages = DefaultLanguages();
  for (auto& language : localization->Languages) {
    language.sprite = Build::LoadSprite("flags/" + language.tag);
    // The default font covers Latin, Cyrillic and Arabic; Chinese has a font of its own, read
    // when Chinese first becomes current.
    if (language.tag == "zh-Hans") language.fontName = "fonts/WenQuanYiMicroHei";
  }
  // Labels that keep their font (rich text, names typed by players) find Chinese there too.
  TextLayouter::SetFallbackFontNames({"fonts/WenQuanYiMicroHei"});

  auto* catalogue = GameObject::Create("GameManager")->AddComponent<GameManager>();
  catalogue->tags.push_back({"$LINKCOLOR", HexCode(Palette::kLink)});
  return GameObject::Create("ScreenManager")->AddComponent<ScreenManager>();
}

}  // namespace

// The screen manager lists every screen and popup of the canvas, in drawing order.
void ListScreens(ScreenManager* manager, GameObject* canvas) {
  manager->screens = canvas->GetComponentsInChildren<Screen>(true);
  for (PopupWindow* popup : canvas->GetComponentsInChildren<PopupWindow>(true))
    manager->PopupWindows.push_back(popup->gameObject());
}

// On a tall phone each screen, and the menu over them, keeps to the safe area, while the
// background, the menu's dim and its panel still cover the whole screen.
void KeepToSafeArea(const ScreenManager& manager, GameObject* canvas) {
  auto* scaler = canvas->GetComponent<CanvasScaler>();
  auto inset = [scaler](GameObject* area, float top, float bottom) {
    if (!area) return;
    auto* scalar = area->AddComponent<IPhoneXScalar>();
    scalar->scaler = scaler;
    scalar->safeArea = area->rectTransform();
    scalar->topOffset = top;
    scalar->bottomOffset = bottom;
  };
  for (Screen* screen : manager.screens) inset(screen->gameObject(), theme.safeAreaTop, theme.safeAreaBottom);
  inset(canvas->Find("Menu"), theme.safeAreaTop, theme.safeAreaBottom);
  // The dim and the panel reach back out over the insets; the entries keep to the safe area.
  inset(canvas->Find("Menu/buttonsContainer"), -theme.safeAreaTop, -theme.safeAreaBottom);
  inset(canvas->Find("Menu/buttonsContainer/MenuPanel/Entries"), theme.safeAreaTop, theme.safeAreaBottom);
}

// Every plain label takes the font of the language chosen at start-up and after.
void FollowLanguageFonts(GameObject* canvas) {
  for (Text* label : canvas->GetComponentsInChildren<Text>(true))
    if (!dynamic_cast<RichText*>(label) && !label->GetComponent<FontChangeListener>())
      label->gameObject()->AddComponent<FontChangeListener>();
}

// The online managers live as long as the main scene, which is loaded once a run: the social
// SDK starts once and the backend's availability is followed from then on.
SocialManager* AddOnlineManagers() {
  GameObject::Create("GSManager")->AddComponent<GSManager>();
  return GameObject::Create("SocialManager")->AddComponent<SocialManager>();
}

// The places that show the player's name and picture, and the login window, go to the social
// login.
void WireSocial(SocialManager* social, const HomeLayout& home, const LeaderboardLayout& leaderboard) {
  social->homeFBLoginButton = home.loginButton;
  social->userNameDisplays = {home.loginName};
  social->avatarObjects = {home.loginAvatar, leaderboard.ownAvatar};
  social->LeaderboardLoginWindow = leaderboard.loginWindow;
  social->logoutControl = leaderboard.logoutControl;
}

// The social login's panel is made by the SDK when a login has its code; it takes the game's look
// and its controls are heard like every other.
void StyleLoginPanel() {
  LoginPanel::Shown.Add([](LoginPanel* panel) { GiveControlsTheirSound(panel->gameObject()); });
  LoginPanel::look = LoginPanelLook{
      theme.colors.dim,          theme.colors.surface, theme.colors.raisedCard, theme.colors.textOnSurface,
      theme.referenceResolution, theme.margin,         theme.loginCardHeight,   theme.cornerRadius,
      theme.loginCloseSize,      theme.loginCodeSize,  theme.loginAddressSize,  theme.fontSizes.title};
}

void BuildMainScene(Scene&) {
  // Each layout is a stage of its own for the browser's sake (GiveBrowserATurn).
  ScreenManager* screens = AddManagers();
  MusicManager* music = AddSoundManagers();
  SocialManager* social = AddOnlineManagers();
  StyleLoginPanel();
  GiveBrowserATurn();
  GameObject* canvas = Build::RootCanvas("Canvas");
  BuildBackground(canvas);
  const HomeLayout home = BuildHomeLayout(canvas, social);
  GiveBrowserATurn();
  BuildLanguageLayout(canvas);
  BuildAboutLayout(canvas);
  BuildFeedbackLayout(canvas);
  GiveBrowserATurn();
  BuildQuizLayout(canvas);
  BuildReviewResultsLayout(canvas);
  GiveBrowserATurn();
  BuildSearchLayout(canvas);
  GiveBrowserATurn();
  WireSocial(social, home, BuildLeaderboardLayout(canvas, social));
  Popup_StartQuiz* startQuiz = BuildStartQuizPopupLayout(canvas);
  startQuiz->difficultyPopup = BuildQuizSelectionLayout(canvas);
  music->SoundImage = Handle<Image>(BuildMenuLayout(canvas).muteIcon);
  GiveBrowserATurn();
  ListScreens(screens, canvas);
  KeepToSafeArea(*screens, canvas);
  FollowLanguageFonts(canvas);
  GiveBrowserATurn();
  GiveControlsTheirSound(canvas);
}

}  // namespace Velorin
