#include "localization/right_to_left_mirror.h"
#include "online/popup_leaderboard.h"
#include "online/screen_leaderboard.h"
#include "online/social_manager.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"

namespace Velorin {

namespace {

const float kBarSide = theme.margin + theme.menuIconSize + theme.spacing.medium;

// One list line, hidden as the template: the rank at the leading edge, the avatar, the name, and
// the score at the trailing edge. Each part keeps its edge in a right-to-left language.
GameObject* EntryTemplate(GameObject* parent) {
  Image* face =
      Build::Panel(parent, "EntryObject",
                   {.at = Top(theme.leaderboardRowHeight), .style = theme.card, .blocksPointer = false});
  GameObject* row = face->gameObject();
  row->AddComponent<LayoutElement>()->preferredHeight = theme.leaderboardRowHeight;
  const float gap = theme.spacing.medium;
  const float rankWidth = theme.leaderboardRankWidth;
  const float avatar = theme.rankAvatarSize;
  const float vertical = (theme.leaderboardRowHeight - avatar) / 2;

  TextStyle rankStyle = theme.headingOnSurface;
  rankStyle.size = theme.fontSizes.body;
  Text* rank =
      Build::Label(row, "Rank", {.at = Left(rankWidth, {gap, 0, 0, 0}), .style = rankStyle, .bestFit = true});
  GameObject* avatarObject =
      Build::Group(row, "Avatar", Left(avatar, {gap + rankWidth + gap, vertical, 0, vertical}));
  avatarObject->AddComponent<RawImage>();
  TextStyle nameStyle = theme.bodyOnSurface;
  nameStyle.alignment = TextAnchor::MiddleLeft;
  const float nameLeft = gap + rankWidth + gap + avatar + gap;
  Text* name = Build::Label(
      row, "Name",
      {.at = Fill({nameLeft, 0, gap + theme.rankScoreWidth + gap, 0}), .style = nameStyle, .bestFit = true});
  name->supportRichText = false;
  TextStyle scoreStyle = theme.headingOnSurface;
  scoreStyle.size = theme.fontSizes.body;
  scoreStyle.alignment = TextAnchor::MiddleRight;
  Text* score =
      Build::Label(row, "Score",
                   {.at = Right(theme.rankScoreWidth, {0, 0, gap, 0}), .style = scoreStyle, .bestFit = true});
  Build::MirrorForRightToLeft({rank->gameObject(), avatarObject, name->gameObject(), score->gameObject()});
  row->SetActive(false);
  return row;
}

// A tab: a toggle of the group whose label is the caption the panel sets.
Toggle* Tab(GameObject* tabs, const std::string& name, Place at, ToggleGroup* group, bool on) {
  Toggle* tab = Build::Toggle(tabs, name, {.at = at, .isOn = on});
  tab->SetGroup(group);
  return tab;
}

// The window over the lists while the player is not logged in: the avatar as the sign of a
// login, and the control that starts one.
GameObject* LoginWindow(GameObject* panel, float top, SocialManager* social, Popup_leaderboard* board) {
  Image* window =
      Build::Panel(panel, "LeaderboardLoginWindow", {.at = Fill({0, top, 0, 0}), .style = theme.card});
  GameObject* object = window->gameObject();
  const float icon = theme.leaderboardLoginIconSize;
  Build::Picture(
      object, "Icon",
      {.at = Centre({icon, icon}, {0, icon / 2 + theme.spacing.large}), .sprite = "ui/avatar_default"});
  Button* login = Build::Button(
      object, "LeaderboardLoginButton",
      {.at = Centre({theme.popupCardWidth / 2, theme.primaryButtonHeight}, {0, -theme.spacing.large})});
  Image* arrow = Build::Picture(
      login->gameObject(), "Icon",
      {.at = Fill(Uniform(theme.spacing.medium)), .sprite = "ui/arrow_right", .color = theme.colors.surface});
  arrow->raycastTarget = false;
  // Forward points the way the language reads.
  arrow->gameObject()->AddComponent<RightToLeftMirror>()->mirroredSprite = Build::LoadSprite("ui/arrow_left");
  login->onClick.AddPersistentListener(social, &SocialManager::FBLogin);
  // What logging in is for, under the button.
  TextStyle hint = theme.bodyOnSurface;
  hint.alignment = TextAnchor::UpperCenter;
  board->loginHint = Build::Label(
      object, "loginHint",
      {.at = Centre({theme.popupCardWidth, theme.fontSizes.body * 3.2f},
                    {0, -theme.spacing.large * 2 - theme.primaryButtonHeight - theme.fontSizes.body * 1.6f}),
       .style = hint,
       .bestFit = true});
  return object;
}

}  // namespace

LeaderboardLayout BuildLeaderboardLayout(GameObject* canvas, SocialManager* social) {
  LeaderboardLayout out;
  auto* screen = Build::ScreenObject<Screen_Leaderboard>(canvas, "Leaderboard");
  out.screen = screen;
  GameObject* root = screen->gameObject();
  screen->title = Build::Label(
      root, "title",
      {.at = Top(theme.topBarHeight, {kBarSide, 0, kBarSide, 0}), .style = theme.title, .bestFit = true});

  // The logout control at the trailing end of the title bar: the player's own picture with a
  // cross over its corner.
  const float avatar = theme.homeLoginAvatarSize;
  Button* logout =
      Build::Button(root, "logoutButton",
                    {.at = TopRight({avatar, avatar}, {theme.margin, (theme.topBarHeight - avatar) / 2}),
                     .style = theme.iconButton});
  auto* own = Build::Group(logout->gameObject(), "Avatar")->AddComponent<RawImage>();
  own->enabled = false;
  own->raycastTarget = false;
  const float badge = avatar / 2;
  Build::Picture(logout->gameObject(), "Icon", {.at = BottomRight({badge, badge}), .sprite = "ui/cross"})
      ->raycastTarget = false;
  logout->onClick.AddPersistentListener(social, &SocialManager::CallFBLogout);
  Build::MirrorForRightToLeft({logout->gameObject()});
  out.ownAvatar = own;
  // Until the social login says the player is logged in there is nobody to log out.
  logout->gameObject()->SetActive(false);
  out.logoutControl = logout->gameObject();

  GameObject* panelObject = Build::Group(
      root, "Popup_leaderboard", Fill({theme.margin, theme.topBarHeight, theme.margin, theme.margin}));
  auto* panel = panelObject->AddComponent<Popup_leaderboard>();
  panel->defaultAvatar = Resources::LoadTexture("ui/avatar_default");

  float top = 0;
  const float lineHeight = theme.fontSizes.body * 1.5f;
  panel->areYouNumber1 = Build::Label(panelObject, "areYouNumber1",
                                      {.at = Top(lineHeight), .style = theme.secondary, .bestFit = true});
  top += lineHeight + theme.spacing.small;

  GameObject* tabs = Build::Group(panelObject, "Tabs", Top(theme.leaderboardTabHeight, {0, top, 0, 0}));
  auto* group = tabs->AddComponent<ToggleGroup>();
  const float half = (theme.referenceResolution.x - 2 * theme.margin - theme.spacing.medium) / 2;
  Toggle* global = Tab(tabs, "GlobalTab", Left(half), group, true);
  Toggle* friends = Tab(tabs, "FriendsTab", Right(half), group, false);
  Build::MirrorForRightToLeft({global->gameObject(), friends->gameObject()});
  panel->btn_GlobalRanking =
      Build::Label(global->gameObject(), "Label", {.at = Fill(), .style = theme.countChip, .bestFit = true});
  panel->btn_FriendRanking =
      Build::Label(friends->gameObject(), "Label", {.at = Fill(), .style = theme.countChip, .bestFit = true});
  top += theme.leaderboardTabHeight + theme.spacing.small;

  // The heading over the player's own total and rank.
  GameObject* ownLine =
      Build::Group(panelObject, "OwnScore", Top(theme.leaderboardOwnScoreHeight, {0, top, 0, 0}));
  TextStyle heading = theme.small;
  heading.alignment = TextAnchor::UpperCenter;
  screen->yourScore =
      Build::Label(ownLine, "yourScore", {.at = Top(theme.fontSizes.small * 1.3f), .style = heading});
  TextStyle mine = theme.heading;
  mine.alignment = TextAnchor::LowerCenter;
  panel->myScore =
      Build::Label(ownLine, "myScore", {.at = Fill({0, theme.fontSizes.small * 1.3f, 0, 0}), .style = mine});
  top += theme.leaderboardOwnScoreHeight + theme.spacing.medium;

  // The two lists in the same place; the tabs choose which one shows.
  const Build::ScrollListOptions listOptions{.at = Fill({0, top, 0, 0}), .spacing = theme.spacing.small};
  ScrollRect* globalList = Build::ScrollList(panelObject, "GlobalList", listOptions);
  ScrollRect* friendsList = Build::ScrollList(panelObject, "FriendsList", listOptions);
  friendsList->gameObject()->SetActive(false);
  panel->GlobalContent = globalList->content->gameObject();
  panel->FriendsContent = friendsList->content->gameObject();
  global->onValueChanged.AddPersistentListener(globalList->gameObject(),
                                               [](GameObject* list, bool on) { list->SetActive(on); });
  friends->onValueChanged.AddPersistentListener(friendsList->gameObject(),
                                                [](GameObject* list, bool on) { list->SetActive(on); });
  panel->EntryObject = EntryTemplate(panelObject);

  out.panel = panel;
  // While the backend is away the lists stay empty; this line says so over them.
  TextStyle offline = theme.secondary;
  offline.alignment = TextAnchor::UpperCenter;
  panel->offlineNote = Build::Label(panelObject, "offlineNote",
                                    {.at = Fill({0, top + theme.spacing.large, 0, 0}), .style = offline});
  panel->offlineNote->gameObject()->SetActive(false);
  out.loginWindow = LoginWindow(panelObject, top, social, panel);
  // Hidden until it is first opened, so the panel asks for nothing at start-up: its first
  // showing is the player's first look at the boards.
  root->SetActive(false);
  return out;
}

}  // namespace Velorin
