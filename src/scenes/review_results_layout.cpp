// The review's results: the title and the count of right answers, the rows of the structures
// answered (a mark, the name over the days until it comes back), and Next at the bottom.
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "review/screen_review.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"

namespace Velorin {

namespace {

// One structure: the mark at the leading edge, the name over the days until it comes back.
GameObject* Row(GameObject* parent) {
  const float h = theme.reviewRowHeight;
  const float pad = theme.spacing.medium;
  const float mark = theme.reviewMarkSize;
  Image* row =
      Build::Panel(parent, "entryTemplate", {.at = Top(h), .style = theme.card, .blocksPointer = false});
  GameObject* object = row->gameObject();
  Image* icon = Build::Picture(
      object, "Mark",
      {.at = Left(mark, {pad, (h - mark) / 2, 0, (h - mark) / 2}), .color = theme.colors.textOnSurface});
  const float textLeft = pad + mark + pad;
  TextStyle nameStyle = theme.bodyOnSurface;
  nameStyle.alignment = TextAnchor::MiddleLeft;
  TextStyle whenStyle = theme.smallOnSurface;
  whenStyle.alignment = TextAnchor::MiddleLeft;
  // The name may take two lines; the days take one under it.
  const float vpad = theme.spacing.small;
  const float whenHeight = theme.fontSizes.small * 1.4f;
  Text* name = Build::Label(
      object, "Name",
      {.at = Fill({textLeft, vpad, pad, vpad + whenHeight}), .style = nameStyle, .bestFit = true});
  Text* when =
      Build::Label(object, "When",
                   {.at = Bottom(whenHeight, {textLeft, 0, pad, vpad}), .style = whenStyle, .bestFit = true});
  for (Graphic* graphic :
       {static_cast<Graphic*>(icon), static_cast<Graphic*>(name), static_cast<Graphic*>(when)})
    graphic->raycastTarget = false;
  Build::MirrorForRightToLeft({icon->gameObject(), name->gameObject(), when->gameObject()});
  object->AddComponent<LayoutElement>()->preferredHeight = h;
  object->SetActive(false);
  return object;
}

}  // namespace

Screen_Review* BuildReviewResultsLayout(GameObject* canvas) {
  auto* screen = Build::ScreenObject<Screen_Review>(canvas, "Review");
  GameObject* root = screen->gameObject();
  const float m = theme.margin;
  // The title keeps clear of the menu's control at the leading edge, as every screen's does.
  const float barSide = theme.margin + theme.menuIconSize + theme.spacing.medium;
  screen->title = Build::Label(
      root, "title",
      {.at = Top(theme.topBarHeight, {barSide, 0, barSide, 0}), .style = theme.title, .bestFit = true});
  float top = theme.topBarHeight;
  auto band = [&](float height) {
    Place at = Top(height, {m, top, m, 0});
    top += height + theme.spacing.medium;
    return at;
  };
  screen->summary = Build::Label(
      root, "summary", {.at = band(theme.fontSizes.heading * 1.5f), .style = theme.heading, .bestFit = true});

  const float nextArea = theme.primaryButtonHeight + 2 * m;
  ScrollRect* list =
      Build::ScrollList(root, "Rows", {.at = Fill({m, top, m, nextArea}), .spacing = theme.spacing.small});
  screen->Content = list->content.get();
  screen->entryTemplate = Row(root);
  screen->checkMark = Build::LoadSprite("ui/check");
  screen->crossMark = Build::LoadSprite("ui/cross");

  Button* next = Build::Button(root, "nextButton", {.at = Bottom(theme.primaryButtonHeight, {m, 0, m, m})});
  screen->nextButton = next;
  screen->nextLabel = Build::Label(next->gameObject(), "nextLabel",
                                   {.at = Fill({theme.spacing.medium, 0, theme.spacing.medium, 0}),
                                    .style = theme.primaryButton.label,
                                    .bestFit = true});
  screen->nextLabel->raycastTarget = false;
  next->onClick.AddPersistentListener(screen, &Screen_Review::GoHome);
  return screen;
}

}  // namespace Velorin
