/*
 * Builds the object trees of the about and feedback screens and stores the labels in the screens'
 * fields. Both have a title bar over a scrolling list of text cards, made by the same helpers. The
 * labels are created without text. The cards are added in reading order, since the list stacks its
 * children from top to bottom.
 */
#include "localization/right_to_left_mirror.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/vertical_layout_group.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "screens/hyperlink_handler.h"
#include "screens/screen_about.h"
#include "screens/screen_feedback.h"

namespace Velorin {

namespace {

// The width of the menu control with its gaps, kept free on both sides so that the title stays
// centred on the screen.
const float kBarSide = theme.margin + theme.menuIconSize + theme.spacing.medium;
const float kVersionHeight = theme.fontSizes.small * 3.0f;

Text* TitleBar(GameObject* screen, const std::string& name) {
  return Build::Label(
      screen, name,
      {.at = Top(theme.topBarHeight, {kBarSide, 0, kBarSide, 0}), .style = theme.title, .bestFit = true});
}

// A card that grows with the rich text inside it; the text's links open through the handler.
RichText* TextCard(GameObject* parent, const std::string& cardName, const std::string& labelName) {
  // The card lets the pointer through, while the rich label inside keeps taking it, so taps reach
  // the links.
  Image* card = Build::Panel(parent, cardName, {.style = theme.card, .blocksPointer = false});
  auto* stack = card->gameObject()->AddComponent<VerticalLayoutGroup>();
  const float inset = theme.spacing.large;
  stack->padding = {inset, inset, inset, inset};
  stack->childForceExpandHeight = false;
  // A copy, so the alignment set here does not change the theme for other users of the style.
  TextStyle style = theme.bodyOnSurface;
  style.alignment = TextAnchor::UpperLeft;
  RichText* label = Build::RichLabel(card->gameObject(), labelName, {.style = style});
  label->gameObject()->AddComponent<HyperlinkHandler>();
  // Here mirrorPlacement is left at its default, unlike in Build::MirrorForRightToLeft, which
  // turns it on.
  label->gameObject()->AddComponent<RightToLeftMirror>();
  return label;
}

ScrollRect* Paragraphs(GameObject* screen) {
  // Clears the title bar and the version line below it. BuildAboutLayout gives that line the same
  // kVersionHeight, so the two must change together.
  const float top = theme.topBarHeight + kVersionHeight + theme.spacing.medium;
  // The list runs down to the screen's bottom edge; the margin is padding inside it, after the
  // last card.
  return Build::ScrollList(screen, "Body",
                           {.at = Fill({theme.margin, top, theme.margin, 0}),
                            .spacing = theme.spacing.medium,
                            .padding = {0, 0, 0, theme.margin}});
}

}  // namespace

Screen_About* BuildAboutLayout(GameObject* canvas) {
  auto* about = Build::ScreenObject<Screen_About>(canvas, "About");
  GameObject* screen = about->gameObject();
  about->aboutTitle = TitleBar(screen, "aboutTitle");
  about->version = Build::Label(
      screen, "version",
      {.at = Top(kVersionHeight, {theme.margin, theme.topBarHeight, theme.margin, 0}), .style = theme.small});
  // Cards belong under the content object, which stacks them and grows with them, not under the
  // list's own object.
  GameObject* container = Paragraphs(screen)->content->gameObject();
  about->bodyContainer = container;
  about->body = TextCard(container, "Paragraph", "body");
  return about;
}

Screen_Feedback* BuildFeedbackLayout(GameObject* canvas) {
  auto* feedback = Build::ScreenObject<Screen_Feedback>(canvas, "Feedback");
  GameObject* screen = feedback->gameObject();
  feedback->feedbackTitle = TitleBar(screen, "feedbackTitle");
  GameObject* list = Paragraphs(screen)->content->gameObject();
  feedback->feedbackBody1 = TextCard(list, "Body1", "feedbackBody1");
  feedback->feedbackPositive = TextCard(list, "Positive", "feedbackPositive");
  feedback->feedbackBody2 = TextCard(list, "Body2", "feedbackBody2");
  feedback->feedbackNegative = TextCard(list, "Negative", "feedbackNegative");
  feedback->feedbackBody3 = TextCard(list, "Body3", "feedbackBody3");
  // The version line closes the list, on the background like the about screen's.
  TextStyle versionStyle = theme.small;
  feedback->version = Build::RichLabel(list, "version", {.style = versionStyle});
  return feedback;
}

}  // namespace Velorin
