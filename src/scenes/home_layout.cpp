#include <string_view>

#include "online/social_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "scenes/builders.h"
#include "scenes/grid_layout.h"
#include "scenes/layouts.h"
#include "screens/category_button.h"
#include "screens/screen_home.h"
#include "screens/word_cloud_object.h"

namespace Velorin {

namespace {

struct CardEntry {
  std::string_view category;
  std::string_view icon;
};

// The playable anatomy categories, in the order of the pack.
constexpr CardEntry kAnatomy[] = {
    {"AN01 Head and Neck", "icons/head_neck"},
    {"AN02 Thorax", "icons/thorax"},
    {"AN03 Abdomen", "icons/abdomen"},
    {"AN04 Pelvis", "icons/pelvis"},
    {"AN05 Brain", "icons/brain"},
    {"AN06 Whole Body", "icons/whole_body"},
    {"AN07 Muscles", "icons/muscles"},
};
constexpr CardEntry kEcg{"EC01 ECG", "icons/ecg"};
constexpr CardEntry kMedicine{"MD01 Medicine", "icons/medicine"};

// Where the words of the cloud sit, from the screen's centre (y up), one per category: scattered
// over the whole height and far enough apart that their drift of 25 units never makes two touch.
struct CloudSpot {
  std::string_view category;
  Vector2 offset;
};
constexpr CloudSpot kCloud[] = {
    {"AN02 Thorax", {-250, 760}},    {"AN05 Brain", {230, 560}},    {"AN01 Head and Neck", {-120, 360}},
    {"EC01 ECG", {280, 160}},        {"AN04 Pelvis", {-280, -40}},  {"AN07 Muscles", {180, -240}},
    {"MD01 Medicine", {-200, -440}}, {"AN03 Abdomen", {250, -640}}, {"AN06 Whole Body", {-60, -840}},
};

// The faint drifting words behind the cards; they never take the pointer.
void WordCloud(GameObject* home, Screen_Home& screen) {
  GameObject* cloud = Build::Group(home, "WordCloud", Fill());
  TextStyle style{theme.fontSizes.title, theme.colors.wordCloud, FontStyle::Bold};
  for (const CloudSpot& spot : kCloud) {
    Text* word =
        Build::Label(cloud, std::string(spot.category) + " Word",
                     {.at = Centre({theme.referenceResolution.x, theme.fontSizes.title * 1.5f}, spot.offset),
                      .style = style});
    word->gameObject()->AddComponent<WordCloudObject>();
    screen.wordCloud.push_back({word, std::string(spot.category)});
  }
}

// Heights of the list's rows, so the scrolling column knows them before anything is drawn.
void PreferHeight(GameObject* object, float height) {
  object->AddComponent<LayoutElement>()->preferredHeight = height;
}

// A card named after its category: the icon over the localized name.
CategoryButton* Card(GameObject* parent, const CardEntry& entry, Place at = Fill()) {
  Button* button =
      Build::Button(parent, std::string(entry.category), {.at = at, .style = theme.categoryCard});
  const float iconTop = theme.spacing.large;
  Image* icon = Build::Picture(
      button->gameObject(), "Icon",
      {.at = TopCentre({theme.categoryIconSize, theme.categoryIconSize}, iconTop), .sprite = entry.icon});
  const float nameTop = iconTop + theme.categoryIconSize + theme.spacing.small;
  Text* name =
      Build::Label(button->gameObject(), "Label",
                   {.at = Fill({theme.spacing.medium, nameTop, theme.spacing.medium, theme.spacing.small}),
                    .style = theme.categoryCard.label,
                    .bestFit = true});
  auto* card = button->gameObject()->AddComponent<CategoryButton>();
  card->category = std::string(entry.category);
  card->image = icon;
  card->label = name;
  button->onClick.AddPersistentListener(card, &CategoryButton::OnSelected);
  return card;
}

}  // namespace

Image* BuildBackground(GameObject* canvas) {
  return Build::Panel(canvas, "Background", {.style = theme.backdrop, .blocksPointer = false});
}

namespace {

// The login button: the default avatar as its face until the player's picture arrives, the
// first name beside it on the side of the title.
void LoginButton(GameObject* home, SocialManager* social, HomeLayout& out) {
  const float size = theme.homeLoginAvatarSize;
  Image* face = Build::Picture(home, "homeFBLoginButton",
                               {.at = TopRight({size, size}, {theme.margin, (theme.topBarHeight - size) / 2}),
                                .sprite = "ui/avatar_default"});
  face->raycastTarget = true;  // the picture is the button's face and takes the tap
  auto* button = face->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  if (social) button->onClick.AddPersistentListener(social, &SocialManager::FBLogin);
  out.loginAvatar = Build::Group(face->gameObject(), "RawImage")->AddComponent<RawImage>();
  out.loginAvatar->enabled = false;
  out.loginAvatar->raycastTarget = false;
  TextStyle nameStyle = theme.body;
  nameStyle.alignment = TextAnchor::MiddleRight;
  const float width = theme.homeLoginNameWidth;
  out.loginName = Build::Label(face->gameObject(), "Text",
                               {.at = {{0, 0}, {0, 1}, {1, 0.5f}, {-theme.spacing.small, 0}, {width, 0}},
                                .style = nameStyle,
                                .bestFit = true});
  out.loginName->supportRichText = false;
  out.loginName->raycastTarget = false;
  Build::MirrorForRightToLeft({face->gameObject(), out.loginName->gameObject()});
  out.loginButton = face;
}

}  // namespace

HomeLayout BuildHomeLayout(GameObject* canvas, SocialManager* social) {
  HomeLayout out;
  out.screen = Build::ScreenObject<Screen_Home>(canvas, "Home");
  GameObject* home = out.screen->gameObject();
  WordCloud(home, *out.screen);
  // The title bar leaves room for the menu control at its leading edge.
  const float barSide = theme.margin + theme.menuIconSize + theme.spacing.medium;
  out.title = Build::Label(
      home, "Title",
      {.at = Top(theme.topBarHeight, {barSide, 0, barSide, 0}), .style = theme.title, .text = "Velorin"});

  ScrollRect* list = Build::ScrollList(home, "Categories",
                                       {.at = Fill({theme.margin, theme.topBarHeight, theme.margin, 0}),
                                        .spacing = theme.spacing.large,
                                        .padding = {0, theme.spacing.medium, 0, theme.margin}});
  GameObject* content = list->content->gameObject();
  BuildReviewEntryLayout(content, *out.screen);

  GridLayout* grid = Build::Grid(content, "Anatomy", {.cellSize = theme.categoryCardSize});
  for (const CardEntry& entry : kAnatomy) out.categories.push_back(Card(grid->gameObject(), entry));
  PreferHeight(grid->gameObject(), grid->HeightFor(static_cast<int>(std::size(kAnatomy))));

  // The bonus section: a heading over each of its two cards.
  const float headingHeight = theme.fontSizes.heading * 1.5f;
  const float bonusHeight = headingHeight + theme.spacing.small + theme.categoryCardSize.y;
  GridLayout* bonus = Build::Grid(content, "Bonus", {.cellSize = {theme.categoryCardSize.x, bonusHeight}});
  PreferHeight(bonus->gameObject(), bonusHeight);
  Text* headings[2] = {};
  const CardEntry* bonusCards[2] = {&kEcg, &kMedicine};
  const char* headingNames[2] = {"bonusECG", "bonusMedicine"};
  for (int i = 0; i < 2; ++i) {
    GameObject* cell = Build::Group(bonus->gameObject(), std::string(bonusCards[i]->category) + " Section");
    headings[i] = Build::Label(cell, headingNames[i],
                               {.at = Top(headingHeight), .style = theme.heading, .bestFit = true});
    out.categories.push_back(Card(cell, *bonusCards[i], Bottom(theme.categoryCardSize.y)));
  }
  out.screen->bonusECG = headings[0];
  out.screen->bonusMedicine = headings[1];

  // Shown to English players only; it tells who made the game.
  Button* who =
      Build::Button(content, "whoButton", {.style = theme.secondaryButton, .label = "Who made Velorin?"});
  PreferHeight(who->gameObject(), theme.primaryButtonHeight);
  who->onClick.AddPersistentListener([] {
    if (Screen* about = Screen::Find("About")) about->Open({});
  });
  out.screen->whoButton = who->gameObject();
  LoginButton(home, social, out);
  return out;
}

}  // namespace Velorin
