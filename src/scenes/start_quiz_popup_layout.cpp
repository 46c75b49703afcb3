/*
 * Builds the hidden quiz start popup and fills the fields of its Popup_StartQuiz component with
 * the objects made. BuildStartQuizPopupLayout first works out the vertical position of each block,
 * because the card's height is their sum, and then creates the blocks inside the card. Stars and
 * RankSection receive the popup by reference and store their objects in it directly. The
 * leaderboard is laid out in its own scaled units, so its sizes are converted on the way in.
 */
#include "platform/engine/rect_transform.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/text.h"
#include "play/gif_player.h"
#include "play/popup_start_quiz.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "screens/screen_manager.h"

namespace Velorin {

namespace {

constexpr const char* kPopupName = "Popup - StartQuiz";
// Also divides the section's height, so a change here alters the height of each row and not that
// of the section.
constexpr int kRankSlots = 3;
constexpr const char* kStar = "\u2605";
constexpr const char* kStarOutline = "\u2606";

// The four stars in a row, each over its empty outline.
void Stars(GameObject* card, float top, Popup_StartQuiz& popup) {
  // Four stars and the three gaps between them. The last star starts at three stars plus three
  // gaps, so it ends exactly at this width.
  const float width = 4 * theme.starSize + 3 * theme.spacing.small;
  GameObject* row = Build::Group(card, "Stars", TopCentre({width, theme.starSize}, top));
  // Addresses of the popup's own fields, so that the loop can assign them by index. Only the
  // filled stars are stored and hidden; the outlines stay visible beneath them.
  GameObject** stars[] = {&popup.star1, &popup.star2, &popup.star3, &popup.star4};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "star" + std::to_string(i + 1);
    const Place at =
        TopLeft({theme.starSize, theme.starSize}, {i * (theme.starSize + theme.spacing.small), 0});
    Build::Label(row, name + " Outline", {.at = at, .style = theme.starOutline, .text = kStarOutline});
    *stars[i] = Build::Label(row, name, {.at = at, .style = theme.star, .text = kStar})->gameObject();
    (*stars[i])->SetActive(false);
  }
}

// One line of the leaderboard, in the section's own units: the avatar, the name, the score.
GameObject* RankSlot(GameObject* section, int index, float rowHeight) {
  GameObject* slot = Build::Group(section, "Slot " + std::to_string(index + 1),
                                  Top(rowHeight, {0, index * rowHeight, 0, 0}));
  // The section is drawn scaled by rankSectionScale, so a theme size is divided by it to appear at
  // its intended size. At a scale of 0.5, an avatar of 80 becomes 160 units here and shows as 80.
  // The row height and the font size are already in section units and are not converted.
  const float unit = 1 / theme.rankSectionScale;
  const float avatar = theme.rankAvatarSize * unit;
  // Equal insets above and below centre the avatar in the row. With a row of 200 and an avatar of
  // 160, each is 20.
  auto* picture =
      Build::Group(slot, "RawImage", Left(avatar, {0, (rowHeight - avatar) / 2, 0, (rowHeight - avatar) / 2}))
          ->AddComponent<RawImage>();
  picture->raycastTarget = false;
  const float gap = theme.spacing.medium * unit;
  const float scoreWidth = theme.rankScoreWidth * unit;
  TextStyle name{Popup_StartQuiz::kRankNameFontSize, theme.colors.textOnSurface, FontStyle::Normal,
                 TextAnchor::MiddleLeft};
  // The name takes what the avatar and the score leave, with a gap on both sides.
  Text* nameLabel =
      Build::Label(slot, "Name", {.at = Fill({avatar + gap, 0, scoreWidth + gap, 0}), .style = name});
  TextStyle score{Popup_StartQuiz::kRankNameFontSize, theme.colors.textOnSurface, FontStyle::Bold,
                  TextAnchor::MiddleRight};
  Text* scoreLabel = Build::Label(slot, "Score", {.at = Right(scoreWidth), .style = score});
  Build::MirrorForRightToLeft({picture->gameObject(), nameLabel->gameObject(), scoreLabel->gameObject()});
  slot->SetActive(false);
  return slot;
}

// The leaderboard section under the start button: collapsed until entries arrive, then grown to
// its full height, clipping the rows while it grows.
void RankSection(GameObject* card, float top, Popup_StartQuiz& popup) {
  // Divided by the scale so that the section spans the card between its margins once scaled. With
  // 900 between the margins and a scale of 0.5, it is 1800 units wide.
  const float width = (theme.popupCardWidth - 2 * theme.margin) / theme.rankSectionScale;
  GameObject* section = Build::Group(card, "friendRankSection", TopCentre({width, 0}, top));
  section->rectTransform()->localScale = {theme.rankSectionScale, theme.rankSectionScale};
  section->AddComponent<RectMask2D>();
  popup.friendRankSection = section->rectTransform();
  popup.friendRankCanvasGroup = section->AddComponent<CanvasGroup>();
  popup.friendRankCanvasGroup->alpha = 0;
  const float rowHeight = Popup_StartQuiz::kRankSectionHeight / kRankSlots;
  // Pushed from the top row down, so an index in friendRankObjects is also the row's position.
  for (int i = 0; i < kRankSlots; ++i) popup.friendRankObjects.push_back(RankSlot(section, i, rowHeight));
}

}  // namespace

// The category popup: a card over a dim, from the top: the icon and the title, the stars, the
// preview, the start button and the leaderboard section. A tap on the dim or the close control
// closes it.
Popup_StartQuiz* BuildStartQuizPopupLayout(GameObject* canvas) {
  // Hidden from the start, so that the popup wakes when it is first shown, with its fields set.
  GameObject* popup = Build::Group(canvas, kPopupName);
  popup->SetActive(false);
  popup->AddComponent<CanvasGroup>();
  auto* window = popup->AddComponent<Popup_StartQuiz>();
  // Shared by the dim and the close button. It captures nothing and finds the popup by kPopupName,
  // the same name the object is created with, and does nothing when there is no ScreenManager.
  auto close = [] {
    if (ScreenManager::Instance) ScreenManager::Instance->ClosePopupWindow(kPopupName);
  };
  Button* dim = Build::Button(popup, "Dim", {.style = {theme.dimmer, theme.colors.dim}});
  dim->onClick.AddPersistentListener(close);

  // Converted from section units to card units. The full height is reserved from the start, so the
  // card keeps its size while the section grows.
  const float sectionHeight = Popup_StartQuiz::kRankSectionHeight * theme.rankSectionScale;
  // A running offset from the card's top: each block notes its top, then moves y past its own
  // height and the gap below. With a margin of 40, a header of 100 and a gap of 20, the stars
  // start at 160. The last step adds the bottom margin, which makes y the card's height, so a new
  // block must be added to this sum before the card is created.
  float y = theme.margin;
  const float headerTop = y;
  y += theme.popupHeaderHeight + theme.spacing.medium;
  const float starsTop = y;
  y += theme.starSize + theme.spacing.medium;
  const float previewTop = y;
  y += theme.previewFrameSize + theme.spacing.large;
  const float buttonTop = y;
  y += theme.primaryButtonHeight + theme.spacing.medium;
  const float sectionTop = y;
  y += sectionHeight + theme.margin;

  GameObject* card = Build::Panel(popup, "Card", {.at = Centre({theme.popupCardWidth, y})})->gameObject();

  const float iconSize = theme.popupHeaderHeight;
  window->categoryIcon =
      Build::Picture(card, "categoryIcon", {.at = TopLeft({iconSize, iconSize}, {theme.margin, headerTop})});
  const float closeSize = theme.minTouchTarget;
  const float titleSide = theme.margin + iconSize + theme.spacing.medium;
  // The left inset clears the icon and a gap, the right one the width of the close button, so a
  // long title shrinks to fit between them.
  window->title = Build::Label(card, "title",
                               {.at = Top(iconSize, {titleSide, headerTop, theme.margin + closeSize, 0}),
                                .style = theme.headingOnSurface,
                                .bestFit = true});
  Button* closeButton =
      Build::Button(card, "Close",
                    {.at = TopRight({closeSize, closeSize}, {theme.spacing.medium, theme.spacing.medium}),
                     .style = theme.iconButton});
  Build::Picture(
      closeButton->gameObject(), "Icon",
      {.at = Fill(Uniform(theme.spacing.medium)), .sprite = "ui/close", .color = theme.colors.textOnSurface});
  closeButton->onClick.AddPersistentListener(close);
  // All three are mirrored together, since the title's insets are uneven and match the icon and
  // the button only on their own sides.
  Build::MirrorForRightToLeft(
      {window->categoryIcon->gameObject(), window->title->gameObject(), closeButton->gameObject()});

  Stars(card, starsTop, *window);

  Image* frame = Build::Panel(card, "PreviewFrame",
                              {.at = TopCentre({theme.previewFrameSize, theme.previewFrameSize}, previewTop),
                               .style = theme.raised,
                               .blocksPointer = false});
  Image* preview =
      Build::Picture(frame->gameObject(), "GifPlayer", {.at = Fill(Uniform(theme.spacing.medium))});
  // Sits on the same object as the preview's Image, and that object is what the popup keeps.
  preview->gameObject()->AddComponent<GifPlayer>();
  window->GifPlayer = preview->gameObject();

  window->startQuizButton =
      Build::Button(card, "startQuizButton",
                    {.at = Top(theme.primaryButtonHeight, {theme.margin, buttonTop, theme.margin, 0}),
                     .label = "Start Quiz"});
  RankSection(card, sectionTop, *window);
  window->defaultAvatar = Resources::LoadTexture("ui/avatar_default");

  return window;
}

}  // namespace Velorin
