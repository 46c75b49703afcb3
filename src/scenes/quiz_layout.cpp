/*
 * Builds the object tree of the quiz screen in code: BuildQuizLayout creates the screen, then
 * hands it to one helper per region. The helpers share the screen object and the Screen_Quiz,
 * whose fields they fill with the labels, images, buttons and colours it works with, and they bind
 * buttons to its methods. Vertical positions agree through the constants at the top, so the
 * picture, credit line and answers change together when a theme size changes. Overlays such as
 * pause, results, brag card, zoom and rate dialog are built complete and then switched off. The
 * order of the helper calls matters, because later siblings are drawn over earlier ones.
 */
#include <cmath>
#include <string>
#include <vector>

#include "localization/brag_screen_localizer.h"
#include "localization/right_to_left_mirror.h"
#include "platform/engine/rect_transform.h"
#include "platform/services/rate_prompt.h"
#include "platform/ui/button.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/ratio_fitter.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "play/answer_btns.h"
#include "play/mobile_manager.h"
#include "play/screen_quiz.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "screens/hyperlink_handler.h"
#include "sound/button_sound.h"

namespace Velorin {

namespace {

// The menu's control keeps the leading corner of every screen; the pause control sits beside it.
const float kPauseLeft = theme.margin + theme.menuIconSize + theme.spacing.medium;
// Space the header leaves free on each side. It is measured from the leading side, where two
// controls stand, and used on both sides so that the header stays centred in the bar.
const float kBarSide = kPauseLeft + theme.minTouchTarget + theme.spacing.small;
// One gap fewer than there are buttons: four buttons give four heights and three gaps. Answers()
// steps by height plus gap, so both must use the same spacing or the top button leaves the stack.
const float kAnswersHeight =
    theme.answerButtonCount * theme.answerButtonHeight + (theme.answerButtonCount - 1) * theme.spacing.medium;
// The picture area lies between the score row and the credit line above the answers.
const float kPictureTop = theme.topBarHeight + theme.quizScoreRowHeight + theme.spacing.small;
// Counted up from the bottom of the screen: margin, answers, a gap, then the credit line.
// QuestionArea subtracts the credit line's height again to place that line directly below the
// picture.
const float kPictureBottom = theme.margin + kAnswersHeight + theme.spacing.medium + theme.creditLineHeight;

// Looks the screen up at the time of the tap, so it does not matter whether Home exists when this
// layout is built. Without a Home screen the tap does nothing.
void OpenHome() {
  if (Screen* home = Screen::Find("Home")) home->Open({});
}

// A label on a button made without one, named after the field it stands for.
Text* ButtonLabel(Button* button, const std::string& name, const ButtonStyle& style) {
  // Only the sides are inset, so the text may use the button's full height while best fit shrinks
  // long translations to the width. The label is returned because the callers keep it in a quiz
  // field, through which its text can be set.
  return Build::Label(button->gameObject(), name,
                      {.at = Fill({theme.spacing.medium, 0, theme.spacing.medium, 0}),
                       .style = style.label,
                       .bestFit = true});
}

// The top bar: pause beside the menu's control, the header in the middle, the clock at the
// trailing edge.
void TopBar(GameObject* screen, Screen_Quiz& quiz) {
  // Half of the height left over in the bar goes above the button, which centres it vertically.
  // With a bar of 120 and a target of 80, the inset would be 20.
  Button* pause = Build::Button(screen, "PauseButton",
                                {.at = TopLeft({theme.minTouchTarget, theme.minTouchTarget},
                                               {kPauseLeft, (theme.topBarHeight - theme.minTouchTarget) / 2}),
                                 .style = theme.iconButton});
  // Two bars make the pause sign.
  const Vector2 bar{theme.spacing.small, theme.minTouchTarget / 2};
  // Distance of each bar's centre from the button's centre. As a bar is equally wide, the gap
  // between them is one bar wide too: with a spacing of 8 the bars cover -12 to -4 and 4 to 12.
  const float apart = theme.spacing.small;
  Build::Panel(pause->gameObject(), "BarLeft",
               {.at = Centre(bar, {-apart, 0}), .style = {{}, theme.colors.text}, .blocksPointer = false});
  Build::Panel(pause->gameObject(), "BarRight",
               {.at = Centre(bar, {apart, 0}), .style = {{}, theme.colors.text}, .blocksPointer = false});
  // The listener holds the quiz's address, so the quiz has to live as long as the button. Both
  // belong to the same screen object tree.
  pause->onClick.AddPersistentListener(&quiz, &Screen_Quiz::Pause);

  quiz.question = Build::Label(screen, "question",
                               {.at = Top(theme.topBarHeight, {kBarSide, 0, kBarSide, 0}),
                                .style = {theme.fontSizes.body, theme.colors.text, FontStyle::Bold},
                                .bestFit = true});

  // Kept as a vector because its height is needed again to centre the badge vertically in the bar.
  const Vector2 badge{theme.timeBadgeSize, theme.timeBadgeSize};
  quiz.timeCircle = Build::Picture(screen, "TimeCircle",
                                   {.at = TopRight(badge, {theme.margin, (theme.topBarHeight - badge.y) / 2}),
                                    .sprite = "ui/button",
                                    .color = theme.colors.accent,
                                    .preserveAspect = false});
  // The same colour the circle is built with, so restoring timeColor after a warning gives back
  // the initial look. Change the two together.
  quiz.timeColor = theme.colors.accent;
  quiz.timeWarningColor = theme.colors.wrong;
  // The text is a child of the circle, so it moves with it. That is why only the circle is listed
  // for mirroring below.
  quiz.TimeText =
      Build::Label(quiz.timeCircle->gameObject(), "TimeText",
                   {.at = Fill(), .style = {theme.fontSizes.body, theme.colors.surface, FontStyle::Bold}});
  // In Arabic the menu's control moves to the right edge, and the bar follows it.
  Build::MirrorForRightToLeft({pause->gameObject(), quiz.timeCircle->gameObject()});
}

// The score at the leading edge; the right and wrong counts as chips at the trailing edge.
void ScoreRow(GameObject* screen, Screen_Quiz& quiz) {
  // The row starts where the top bar ends. kPictureTop adds the same two heights, so the picture
  // area begins just below this row.
  GameObject* row = Build::Group(
      screen, "ScoreRow", Top(theme.quizScoreRowHeight, {theme.margin, theme.topBarHeight, theme.margin, 0}));
  TextStyle scoreStyle = theme.heading;
  scoreStyle.alignment = TextAnchor::MiddleLeft;
  // Width kept free for the chips: two chips, the small gap between them and a medium gap before
  // the score. Without it a long score would run under the chips.
  const float chips = 2 * theme.countChipSize.x + theme.spacing.small + theme.spacing.medium;
  quiz.score =
      Build::Label(row, "score", {.at = Fill({0, 0, chips, 0}), .style = scoreStyle, .bestFit = true});
  // Centres the chips vertically in the row.
  const float y = (theme.quizScoreRowHeight - theme.countChipSize.y) / 2;
  Image* wrong = Build::Panel(
      row, "WrongChip",
      {.at = TopRight(theme.countChipSize, {0, y}), .style = theme.wrongChip, .blocksPointer = false});
  // Shifted inwards by one chip and a gap, so it stands to the left of the wrong chip, which
  // touches the row's edge. The offset relies on both chips having the same width.
  Image* right =
      Build::Panel(row, "RightChip",
                   {.at = TopRight(theme.countChipSize, {theme.countChipSize.x + theme.spacing.small, y}),
                    .style = theme.rightChip,
                    .blocksPointer = false});
  // A mark beside each count, so the chips do not rest on colour alone.
  auto chip = [](Image* face, const std::string& name, std::string_view sprite) {
    // Taken from the chip's height so that the mark scales with the chip. The same value is the
    // left inset of the count's label.
    const float icon = theme.countChipSize.y - theme.spacing.medium;
    Build::Picture(
        face->gameObject(), "Mark",
        {.at = Left(icon, {theme.spacing.small, theme.spacing.small / 2, 0, theme.spacing.small / 2}),
         .sprite = sprite,
         .color = theme.colors.surface});
    TextStyle style = theme.countChip;
    style.alignment = TextAnchor::MiddleRight;
    // Starts at "0", so the chip shows a valid count before the first answer. The name is passed
    // in because the two counts are told apart by it in the tree.
    return Build::Label(face->gameObject(), name,
                        {.at = Fill({icon, 0, theme.spacing.medium, 0}), .style = style, .text = "0"});
  };
  quiz.CorrectCountText = chip(right, "CorrectCountText", "ui/check");
  quiz.WrongCountText = chip(wrong, "WrongCountText", "ui/cross");
  Build::MirrorForRightToLeft({quiz.score->gameObject(), right->gameObject(), wrong->gameObject()});
}

// The picture with its pin and zoom control, the text card in the same place, the credit line.
void QuestionArea(GameObject* screen, Screen_Quiz& quiz) {
  // Shared by the picture panel and the question card, so that the card covers exactly the
  // picture's place, zoom control included.
  const Insets area{theme.margin, kPictureTop, theme.margin, kPictureBottom};
  Image* display =
      Build::Panel(screen, "DisplayImage", {.at = Fill(area), .style = theme.raised, .blocksPointer = false});
  // Replaces the colour that came with the raised style by a nearly clear one; the panel is only a
  // faint frame behind the picture.
  display->color = Color::FromHex(Palette::kSurface, 0.08f);
  quiz.DisplayImage = display->gameObject();

  // The picture keeps its own shape inside the area, so the pin's fractions of it hold.
  Image* picture = Build::Picture(quiz.DisplayImage, "MainImage",
                                  {.at = Fill(Uniform(theme.spacing.small)), .preserveAspect = false});
  auto* fitter = picture->gameObject()->AddComponent<AspectRatioFitter>();
  // Fits the largest rectangle of the set aspect ratio into the parent. A ratio of 2 in a space of
  // 300 by 200 gives 300 by 150, with the rest left empty above and below.
  fitter->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
  quiz.QuestionImage = picture;
  // A child of the picture and not of the area: anchors given as fractions then refer to the
  // visible image, not to the empty strips beside it.
  quiz.pin = Build::Picture(picture->gameObject(), "pin", {.at = Centre(theme.pinSize), .sprite = "ui/pin"});
  quiz.stripMarker = Build::LoadSprite("ui/ring");
  quiz.stripMarkerSize = theme.stripMarkerSize;

  const Vector2 zoomSize{theme.zoomControlSize, theme.zoomControlSize};
  Button* zoom = Build::Button(quiz.DisplayImage, "Button",
                               {.at = BottomRight(zoomSize, {theme.spacing.small, theme.spacing.small}),
                                .style = theme.primaryButton,
                                .label = "+"});
  // Both sizes are raised, since the maximum size limits a label that is fitted to its box; the
  // font size alone would then have no visible effect.
  Build::LabelOf(zoom)->fontSize = theme.fontSizes.title;
  Build::LabelOf(zoom)->resizeTextMaxSize = theme.fontSizes.title;
  zoom->onClick.AddPersistentListener(&quiz, &Screen_Quiz::Zoom);
  // Shown in the enlarged copy only, where the same corner leaves the zoom.
  Button* unzoom = Build::Button(zoom->gameObject(), "Unzoom", {.style = theme.primaryButton});
  Build::Picture(
      unzoom->gameObject(), "Icon",
      {.at = Fill(Uniform(theme.spacing.medium)), .sprite = "ui/close", .color = theme.colors.surface});
  // Off in the original, so only the zoom control is seen there. As a child of the zoom button it
  // belongs to the picture area's subtree and is copied along with it.
  unzoom->gameObject()->SetActive(false);

  // Marks an image question: the pin on the picture names the structure asked for.
  quiz.Search = Build::Picture(quiz.DisplayImage, "Search",
                               {.at = TopLeft({theme.pinSize.x * 0.6f, theme.pinSize.y * 0.6f},
                                              {theme.spacing.medium, theme.spacing.medium}),
                                .sprite = "ui/pin",
                                .color = theme.colors.textSecondary})
                    ->gameObject();

  // The card takes the taps, so the zoom control under it stays out of reach.
  Image* card = Build::Panel(screen, "QuestionCard", {.at = Fill(area), .style = theme.card});
  // The quiz gets the label, not the card. The card is the label's parent, and it is the card that
  // has to be switched on for the text to show.
  quiz.QuestionText =
      Build::Label(card->gameObject(), "QuestionText",
                   {.at = Fill(Uniform(theme.spacing.large)), .style = theme.bodyOnSurface, .bestFit = true});
  card->gameObject()->SetActive(false);

  // Takes the credit line's height back off kPictureBottom, leaving margin, answers and one gap.
  // The line's upper edge therefore meets the lower edge of the picture area.
  const Insets credit{theme.margin, 0, theme.margin, kPictureBottom - theme.creditLineHeight};
  GameObject* line = Build::Group(screen, "Credit", Bottom(theme.creditLineHeight, credit));
  TextStyle ccStyle = theme.credit;
  ccStyle.fontStyle = FontStyle::Bold;
  // The band is as wide as the line is high, a square at the leading edge. The source text starts
  // one small gap after it, so both positions depend on creditLineHeight.
  quiz.CC = Build::Label(line, "CC", {.at = Left(theme.creditLineHeight), .style = ccStyle, .text = "CC"})
                ->gameObject();
  TextStyle sourceStyle = theme.credit;
  sourceStyle.alignment = TextAnchor::MiddleLeft;
  quiz.SourceText = Build::Label(line, "SourceText",
                                 {.at = Fill({theme.creditLineHeight + theme.spacing.small, 0, 0, 0}),
                                  .style = sourceStyle,
                                  .bestFit = true,
                                  .minSize = theme.fontSizes.credit});
}

// The four answer buttons, full width at the bottom; each label shrinks to fit two lines and
// leaves room for the mark at the trailing edge.
void Answers(GameObject* screen, Screen_Quiz& quiz) {
  GameObject* stack = Build::Group(screen, "AnswerBtns",
                                   Bottom(kAnswersHeight, {theme.margin, 0, theme.margin, theme.margin}));
  for (int i = 0; i < theme.answerButtonCount; ++i) {
    // Buttons are placed from the bottom, but i counts from the top. With four buttons, i = 0 is
    // raised by three steps of height plus gap and i = 3 by none, so AnswerBtn1 is the topmost.
    const float bottom = static_cast<float>(theme.answerButtonCount - 1 - i) *
                         (theme.answerButtonHeight + theme.spacing.medium);
    Button* button = Build::Button(
        stack, "AnswerBtn" + std::to_string(i + 1),
        {.at = Bottom(theme.answerButtonHeight, {0, 0, 0, bottom}), .style = theme.answerButton});
    // The mark with a gap on either side. It is reserved on both sides of the label, though the
    // mark stands on one, so that centred text stays centred on the button and the layout needs no
    // change when a mark appears.
    const float markRoom = theme.answerMarkSize + 2 * theme.spacing.medium;
    Text* label = Build::Label(button->gameObject(), "Label",
                               {.at = Fill({markRoom, theme.spacing.small, markRoom, theme.spacing.small}),
                                .style = theme.answerButton.label,
                                .bestFit = true});
    // Equal insets above and below leave a square for the mark: a button of 100 with a mark of 40
    // gives 30 each. No sprite is set here; the quiz receives the check and the cross separately
    // below.
    Image* mark = Build::Picture(
        button->gameObject(), "Mark",
        {.at = Right(theme.answerMarkSize,
                     {0, (theme.answerButtonHeight - theme.answerMarkSize) / 2, theme.spacing.medium,
                      (theme.answerButtonHeight - theme.answerMarkSize) / 2}),
         .color = theme.colors.surface});
    mark->gameObject()->SetActive(false);
    // An answer is heard as right or wrong.
    button->gameObject()->AddComponent<PlaysOwnSound>();
    auto* answer = button->gameObject()->AddComponent<AnswerBtns>();
    answer->txt = label;
    answer->mark = mark;
    // Appended from top to bottom, so the index in the list is the position on the screen. The
    // list is not cleared first, so this must run once per quiz.
    quiz.AnswerBtns.push_back(button->gameObject());
  }
  quiz.CorrectColor = theme.colors.right;
  quiz.WrongColor = theme.colors.wrong;
  // Should match the face colour of theme.answerButton, or a button reset to this colour would
  // differ from one freshly built.
  quiz.DefaultColor = theme.colors.answer;
  quiz.UnselectedColor = theme.colors.unselected;
  quiz.AnswerTextColor = theme.answerButton.label.color;
  quiz.MarkedAnswerTextColor = theme.colors.surface;
  quiz.checkMark = Build::LoadSprite("ui/check");
  quiz.crossMark = Build::LoadSprite("ui/cross");
}

// The container of the enlarged picture: everything under the top bar, over a backdrop that
// covers the whole screen.
void ZoomLayer(GameObject* screen, Screen_Quiz& quiz) {
  GameObject* container = Build::Group(screen, "ZoomImageNewParent", Fill({0, theme.topBarHeight, 0, 0}));
  // The negative inset pushes the backdrop's top edge beyond the container, by as much as the
  // container was lowered. It thus covers the top bar while the enlarged picture keeps below it.
  Build::Panel(container, "Backdrop", {.at = Fill({0, -theme.topBarHeight, 0, 0}), .style = theme.backdrop});
  quiz.ZoomImageNewParent = container->rectTransform();
  container->SetActive(false);
}

// A dimmer with a card in its centre: title at the top, two buttons stacked from the bottom.
// Resume and Quit call the quiz directly, and the dimmer is the object that is switched to show or
// hide all of it.
void PausePanel(GameObject* screen, Screen_Quiz& quiz) {
  Image* dim = Build::Panel(screen, "PauseScreen", {.style = theme.dimmer});
  quiz.PauseScreen = dim->gameObject();
  Image* card =
      Build::Panel(quiz.PauseScreen, "Card", {.at = Centre(theme.pauseCardSize), .style = theme.card});
  const float inset = theme.spacing.large;
  quiz.pause = Build::Label(card->gameObject(), "pause",
                            {.at = Top(theme.fontSizes.title * 2.0f, {inset, inset, inset, 0}),
                             .style = theme.titleOnSurface,
                             .bestFit = true});
  const float second = inset;
  // Measured from the card's bottom, so the upper button gets the larger value. With an inset of
  // 24, a button height of 80 and a gap of 16 the lower one starts at 24 and the upper one at 120.
  const float first = second + theme.primaryButtonHeight + theme.spacing.medium;
  Button* resume = Build::Button(
      card->gameObject(), "Resume",
      {.at = Bottom(theme.primaryButtonHeight, {inset, 0, inset, first}), .style = theme.primaryButton});
  quiz.btn_ResumeQuiz = ButtonLabel(resume, "btn_ResumeQuiz", theme.primaryButton);
  resume->onClick.AddPersistentListener(&quiz, &Screen_Quiz::UnPause);
  // A copy, so that the new face colour applies to this button alone and the shared theme stays as
  // it is.
  ButtonStyle quitStyle = theme.secondaryButton;
  quitStyle.face.color = theme.colors.raisedCard;
  Button* quit =
      Build::Button(card->gameObject(), "Quit",
                    {.at = Bottom(theme.primaryButtonHeight, {inset, 0, inset, second}), .style = quitStyle});
  quiz.btn_QuitQuiz = ButtonLabel(quit, "btn_QuitQuiz", quitStyle);
  quit->onClick.AddPersistentListener(&quiz, &Screen_Quiz::QuitQuiz);
  quiz.PauseScreen->SetActive(false);
}

// The score bar: a track with a fill that the slider stretches to its value.
Slider* ScoreBar(GameObject* parent, Place at) {
  Image* track =
      Build::Panel(parent, "GOSlider", {.at = at, .style = theme.scoreBarTrack, .blocksPointer = false});
  // The slider places the fill by its anchors, which are fractions of the fill's parent. This
  // group is that parent, so a full value reaches the end of the track.
  GameObject* area = Build::Group(track->gameObject(), "Fill Area");
  Image* fill = Build::Panel(area, "Fill", {.style = theme.scoreBarFill, .blocksPointer = false});
  auto* slider = track->gameObject()->AddComponent<Slider>();
  slider->fillRect = Handle<RectTransform>(fill->rectTransform());
  // The bar only displays a score; the player must not be able to drag it.
  slider->interactable = false;
  // Makes the bar fill from the right in right-to-left languages.
  track->gameObject()->AddComponent<RightToLeftMirror>();
  return slider;
}

// The retry sign, drawn rather than loaded: a ring open at its upper right whose clockwise end
// carries an arrowhead. White on clear, so the picture's colour tints it.
SpritePtr RetryIcon() {
  // The drawing's square in pixels. The outer radius of 36 around the centre at 48 leaves 12
  // pixels to the edge, room for the arrowhead, which reaches up to about y = 92.
  constexpr int kSize = 96;
  constexpr int kSamples = 4;  // per axis, for smooth edges
  constexpr float kCentre = kSize / 2.0f;
  constexpr float kOuter = 36, kInner = 26;
  constexpr float kGapFrom = 20, kGapTo = 75;  // degrees, counter-clockwise from the right
  constexpr float kPi = 3.14159265f;
  const float end = kGapTo * kPi / 180;
  const float mid = (kOuter + kInner) / 2;
  // The arrowhead: its base across the ring at the arc's end, its tip ahead along the turn.
  const Vector2 base{kCentre + mid * std::cos(end), kCentre + mid * std::sin(end)};
  // Unit vectors at the arc's end: radial points away from the centre, ahead along the clockwise
  // tangent. At 75 degrees they are about (0.26, 0.97) and (0.97, -0.26), so the tip points right
  // and slightly down, into the gap.
  const Vector2 radial{std::cos(end), std::sin(end)};
  const Vector2 ahead{std::sin(end), -std::cos(end)};
  // The base reaches 15 to each side of the ring's middle line, while the ring itself reaches only
  // 5, so the head stands out by 10 on both sides. Its corners are near (60, 92) and (52, 63), its
  // tip near (72, 74).
  const Vector2 a{base.x + radial.x * 15, base.y + radial.y * 15};
  const Vector2 b{base.x - radial.x * 15, base.y - radial.y * 15};
  const Vector2 tip{base.x + ahead.x * 17, base.y + ahead.y * 17};
  auto side = [](Vector2 p, Vector2 q, Vector2 r) {
    // Cross product of pq and pr: positive when r lies left of the line from p to q, negative when
    // right, zero on it.
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  auto inside = [&](Vector2 p) {
    const float dx = p.x - kCentre, dy = p.y - kCentre;
    const float r = std::sqrt(dx * dx + dy * dy);
    // atan2 gives -180 to 180; negative angles are turned into 0 to 360 to use the same scale as
    // the gap's limits.
    float angle = std::atan2(dy, dx) * 180 / kPi;
    if (angle < 0) angle += 360;
    if (r >= kInner && r <= kOuter && !(angle > kGapFrom && angle < kGapTo)) return true;
    const float s1 = side(a, b, p), s2 = side(b, tip, p), s3 = side(tip, a, p);
    // A point is in the triangle when it lies on the same side of all three edges. Accepting both
    // signs makes the order of the corners irrelevant, and points on an edge count as inside.
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
  };
  std::vector<Rgba8> pixels(static_cast<std::size_t>(kSize * kSize));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Counts how many of the pixel's 16 sample points fall on the sign. The samples sit at the
      // centres of a 4 by 4 grid, at 0.125, 0.375, 0.625 and 0.875 of the pixel.
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Rows run from the top; the drawing's y runs up.
          const Vector2 p{x + (sx + 0.5f) / kSamples, kSize - (y + (sy + 0.5f) / kSamples)};
          covered += inside(p) ? 1 : 0;
        }
      // Coverage becomes opacity by integer division: 16 hits give 255, 8 give 127, 1 gives 15.
      // The product is at most 4080 and the result never exceeds 255, so the cast loses nothing.
      const auto alpha = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
      pixels[static_cast<std::size_t>(y * kSize + x)] = {255, 255, 255, alpha};
    }
  // The pixels are moved into the texture, so the vector must not be used after this line.
  auto texture = std::make_shared<Texture>(kSize, kSize, std::move(pixels), "retry icon");
  return Sprite::Create(texture, {0, 0, static_cast<float>(kSize), static_cast<float>(kSize)});
}

// The results: the score counting up over its bar, the best score, the count of right answers,
// the review list of the missed structures and Next.
void ResultsPanel(GameObject* screen, Screen_Quiz& quiz) {
  Image* panel = Build::Panel(screen, "GameOverFailed", {.style = theme.backdrop});
  GameObject* root = panel->gameObject();
  quiz.GameOverFailed = root;
  const float m = theme.margin;
  // Running distance from the panel's top, captured by reference in band(). Each call takes the
  // next strip and advances it, so the order of the calls is the order on the screen. With a
  // margin of 20, a gap of 10 and a first height of 60, the second strip starts at 90.
  float top = m;
  auto band = [&](float height) {
    Place at = Top(height, {m, top, m, 0});
    top += height + theme.spacing.medium;
    return at;
  };
  quiz.CongratsTitle =
      Build::Label(root, "CongratsTitle",
                   {.at = band(theme.fontSizes.title * 1.5f), .style = theme.title, .bestFit = true});
  quiz.GOscore = Build::Label(root, "GOscore",
                              {.at = band(theme.fontSizes.title * 1.6f),
                               .style = {theme.fontSizes.title, theme.colors.text, FontStyle::Bold},
                               .bestFit = true});
  quiz.GOSlider = ScoreBar(root, band(theme.scoreBarHeight));
  quiz.bestScore =
      Build::Label(root, "bestScore",
                   {.at = band(theme.fontSizes.heading * 1.5f), .style = theme.heading, .bestFit = true});
  quiz.newBestColor = theme.colors.right;
  quiz.GOCorrectAnswers =
      Build::Label(root, "GOCorrectAnswers",
                   {.at = band(theme.fontSizes.body * 1.5f), .style = theme.secondary, .bestFit = true});
  quiz.reviewListHeader =
      Build::Label(root, "reviewListHeader",
                   {.at = band(theme.fontSizes.heading * 1.4f), .style = theme.heading, .bestFit = true});

  // The button with a margin below and one above it. The list ends there, so rows cannot scroll
  // under the buttons.
  const float nextArea = theme.primaryButtonHeight + 2 * m;
  // By now top has passed the last band and its gap, so the list takes whatever height remains. A
  // new band has to be added before this line to push the list down.
  ScrollRect* list = Build::ScrollList(root, "ReviewList",
                                       {.at = Fill({m, top, m, nextArea}), .spacing = theme.spacing.small});
  quiz.Content = list->content.get();

  // The template of one missed structure: a white row with its label inside the row's margins.
  // A tap opens the structure in the search screen's preview; the chevron says so.
  Image* row = Build::Panel(root, "failedEntry", {.at = Top(theme.listRowHeight), .style = theme.card});
  // The row's own panel serves as the button's graphic, so pressing it tints the whole row.
  row->gameObject()->AddComponent<Button>()->targetGraphic = row;
  TextStyle entryStyle = theme.bodyOnSurface;
  entryStyle.alignment = TextAnchor::MiddleCenter;
  const float chevronRoom = theme.searchChevronSize + 2 * theme.spacing.medium;
  Text* label = Build::Label(
      row->gameObject(), "Label",
      {.at = Fill({theme.spacing.medium, 0, chevronRoom, 0}), .style = entryStyle, .bestFit = true});
  label->resizeTextMaxSize = theme.fontSizes.body;
  label->resizeTextMinSize = theme.fontSizes.small;
  // The label and the chevron ignore the pointer, so a tap on them reaches the row's button.
  label->raycastTarget = false;
  Image* chevron = Build::Picture(
      row->gameObject(), "Chevron",
      {.at = Right(theme.searchChevronSize,
                   {0, (theme.listRowHeight - theme.searchChevronSize) / 2, theme.spacing.medium,
                    (theme.listRowHeight - theme.searchChevronSize) / 2}),
       .sprite = "ui/chevron",
       .color = theme.colors.textOnSurface});
  chevron->raycastTarget = false;
  Build::MirrorForRightToLeft({label->gameObject(), chevron->gameObject()});
  // A layout group sizes its children by their layout elements, so copies placed in the list keep
  // the row's height.
  row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = theme.listRowHeight;
  quiz.failedEntry = row->gameObject();
  row->gameObject()->SetActive(false);

  // Retry at the leading edge, shown only when something was missed; Next takes the rest.
  const float h = theme.primaryButtonHeight;
  HorizontalLayoutGroup* buttons = Build::Row(root, "ResultsButtons", {.at = Bottom(h, {m, 0, m, m})});
  buttons->childForceExpandHeight = true;
  Button* retry = Build::Button(buttons->gameObject(), "retryButton", {.style = theme.secondaryButton});
  auto* retrySize = retry->gameObject()->AddComponent<LayoutElement>();
  // Width equals height, which makes the button square. With no flexible width it never grows, and
  // the spare width goes to Next, whose flexible width is 1; when retry is hidden, Next can fill
  // the row.
  retrySize->minWidth = retrySize->preferredWidth = h;
  retrySize->flexibleWidth = 0;
  Image* icon = Build::Picture(
      retry->gameObject(), "Icon",
      {.at = Fill(Uniform(theme.spacing.medium + theme.spacing.small)), .color = theme.colors.textOnSurface});
  // Assigned after building because this sprite is made in memory and has no asset name to pass to
  // Build::Picture.
  icon->sprite = RetryIcon();
  icon->raycastTarget = false;
  retry->onClick.AddPersistentListener(&quiz, &Screen_Quiz::RetryMissed);
  quiz.retryButton = retry;
  retry->gameObject()->SetActive(false);

  Button* next = Build::Button(buttons->gameObject(), "gameOverNextButton", {});
  next->gameObject()->AddComponent<LayoutElement>()->flexibleWidth = 1;
  quiz.gameOverNextButton = next;
  quiz.NextButtonLabel = ButtonLabel(next, "NextButtonLabel", theme.primaryButton);
  // Switched off last, once all children and quiz fields are in place; showing the results needs
  // only this root.
  root->SetActive(false);
}

// The brag card: inside the capture area the product name, the player, the percentage and the
// category on a framed card; the share button and a way home outside it.
void BragPanel(GameObject* screen, Screen_Quiz& quiz) {
  Image* panel = Build::Panel(screen, "GameOverComplete", {.style = theme.backdrop});
  GameObject* root = panel->gameObject();
  quiz.GameOverComplete = root;

  // The capture starts at the area's pivot, so the pivot sits at its lower-left corner.
  const Vector2 card = theme.bragCardSize;
  // Half of the strip taken by the share button and its margin. Raising the card by it centres the
  // card in the space above: with a button of 80 and a margin of 20, it moves up by 50.
  const float lift = (theme.primaryButtonHeight + theme.margin) / 2;
  Place at = Centre(card, {0, lift});
  at.pivot = {0, 0};
  // The position belongs to the pivot, so moving the pivot to the corner needs a shift by half the
  // card. A card of 600 by 800 with a lift of 50 gets (-300, -350) and covers the same place as
  // before; changing the pivot alone would push it right and up by half its size.
  at.position = {-card.x / 2, -card.y / 2 + lift};
  GameObject* capture = Build::Group(root, "ScreenshotCaptureArea", at);
  quiz.ScreenshotCaptureArea = capture->rectTransform();
  // Lies inside the capture area so that the margin around the frame is part of the captured
  // picture too.
  Build::Panel(capture, "Background", {.style = theme.backdrop, .blocksPointer = false});
  Image* frame = Build::Panel(capture, "Frame",
                              {.at = Fill(Uniform(theme.spacing.medium)),
                               .style = {"ui/panel", theme.colors.accent},
                               .blocksPointer = false});
  // Nested in the frame and smaller by one small spacing on each side; the strip left uncovered is
  // the visible coloured border.
  Image* face =
      Build::Panel(frame->gameObject(), "Card",
                   {.at = Fill(Uniform(theme.spacing.small)), .style = theme.card, .blocksPointer = false});
  GameObject* inside = face->gameObject();

  const float m = theme.margin;
  float top = m;
  // Works like the band in ResultsPanel but measures from the inner card, so its labels too must
  // be created in top-to-bottom order.
  auto band = [&](float height) {
    Place place = Top(height, {m, top, m, 0});
    top += height + theme.spacing.medium;
    return place;
  };
  TextStyle product = theme.titleOnSurface;
  product.color = theme.colors.accent;
  Build::Label(inside, "ProductName",
               {.at = band(theme.fontSizes.title * 1.4f), .style = product, .text = "Velorin"});
  TextStyle secondaryOnCard{theme.fontSizes.body, theme.colors.unselected};
  Text* smarty =
      Build::Label(inside, "SmartyPants",
                   {.at = band(theme.fontSizes.body * 1.5f), .style = secondaryOnCard, .bestFit = true});
  quiz.bragName = Build::Label(
      inside, "bragName",
      {.at = band(theme.fontSizes.heading * 1.6f), .style = theme.headingOnSurface, .bestFit = true});
  quiz.bragPercent = Build::Label(
      inside, "bragPercent",
      {.at = band(theme.fontSizes.display * 1.4f), .style = theme.displayOnSurface, .bestFit = true});
  quiz.bragCategory = Build::Label(
      inside, "bragCategory",
      {.at = band(theme.fontSizes.heading * 2.4f), .style = theme.headingOnSurface, .bestFit = true});
  Text* tryBeating =
      Build::Label(inside, "TryBeatingMe",
                   {.at = band(theme.fontSizes.body * 2.4f), .style = theme.bodyOnSurface, .bestFit = true});
  // Sits on the panel's root and receives the two labels that have no field in the quiz.
  auto* localizer = root->AddComponent<BragScreenLocalizer>();
  localizer->tryBeatingMe = tryBeating;
  localizer->smartyPants = smarty;

  Button* share = Build::Button(root, "bragButton", {.at = Bottom(theme.primaryButtonHeight, {m, 0, m, m})});
  quiz.bragButton = share;
  // Sharing plays its sound itself.
  share->gameObject()->AddComponent<PlaysOwnSound>();
  quiz.shareLabel = ButtonLabel(share, "shareLabel", theme.primaryButton);
  // Over the share button: the message that goes with the card, then where a share saved it.
  TextStyle note = theme.small;
  note.color = theme.colors.text;
  // Its bottom inset adds the share button's margin and height and a small gap, so the text stands
  // just above the button. The band has room for about two lines of small text.
  quiz.bigDeal = Build::Label(root, "bigDeal",
                              {.at = Bottom(theme.fontSizes.small * 2.6f,
                                            {m, 0, m, m + theme.primaryButtonHeight + theme.spacing.small}),
                               .style = note,
                               .bestFit = true});
  Button* close = Build::Button(root, "CloseBrag",
                                {.at = TopRight({theme.minTouchTarget, theme.minTouchTarget}, {m / 2, m / 2}),
                                 .style = theme.iconButton});
  Build::Picture(
      close->gameObject(), "Icon",
      {.at = Fill(Uniform(theme.spacing.medium)), .sprite = "ui/close", .color = theme.colors.text});
  // Bound to a free function, unlike the quiz's own buttons: leaving from here goes straight to
  // Home and calls no method of the quiz.
  close->onClick.AddPersistentListener(OpenHome);
  // Away from the menu's control, which takes the other corner in Arabic.
  Build::MirrorForRightToLeft({close->gameObject()});
  root->SetActive(false);
}

// The in-game form of the rate prompt; the prompt writes its texts when it shows it.
void RateDialogLayout(GameObject* screen) {
  Image* dim = Build::Panel(screen, "RateDialog", {.style = theme.dimmer});
  auto* dialog = dim->gameObject()->AddComponent<RateDialog>();
  Image* card =
      Build::Panel(dim->gameObject(), "Card", {.at = Centre(theme.rateCardSize), .style = theme.card});
  GameObject* inside = card->gameObject();
  const float m = theme.margin;
  dialog->title = Build::Label(inside, "Title",
                               {.at = Top(theme.fontSizes.title * 1.6f, {m, m, m, 0}),
                                .style = theme.headingOnSurface,
                                .bestFit = true});
  // Height of the button block from the card's bottom: two buttons, the gap between them and the
  // margin. The message ends one gap above it, and the same sizes place the buttons below, so
  // change them together.
  const float buttons = 2 * theme.primaryButtonHeight + theme.spacing.medium + m;
  dialog->message = Build::Label(inside, "Message",
                                 {.at = Fill({m, m + theme.fontSizes.title * 1.6f + theme.spacing.medium, m,
                                              buttons + theme.spacing.medium}),
                                  .style = theme.bodyOnSurface,
                                  .bestFit = true});
  // The single space gives the button a label without visible text, ready for the prompt to fill.
  dialog->rateButton =
      Build::Button(inside, "RateButton",
                    {.at = Bottom(theme.primaryButtonHeight,
                                  {m, 0, m, m + theme.primaryButtonHeight + theme.spacing.medium}),
                     .label = " "});
  ButtonStyle later = theme.secondaryButton;
  later.face.color = theme.colors.raisedCard;
  dialog->postponeButton =
      Build::Button(inside, "LaterButton",
                    {.at = Bottom(theme.primaryButtonHeight, {m, 0, m, m}), .style = later, .label = " "});
  dialog->storeLink = std::string(kAndroidStoreLink) + "?action=write-review";
  // A static pointer finds the dialog even while its object is inactive. There is one such
  // pointer, so building the layout again makes it refer to the newer dialog.
  RateDialog::Instance = dialog;
  dim->gameObject()->SetActive(false);
}

}  // namespace

// Builds everything under the given canvas and returns the screen component, which belongs to its
// game object and is not for the caller to delete. MobileManager gets an object of its own outside
// the screen, so switching the screen off leaves it active.
Screen_Quiz* BuildQuizLayout(GameObject* canvas) {
  GameObject::Create("MobileManager")->AddComponent<MobileManager>();
  auto* quiz = Build::ScreenObject<Screen_Quiz>(canvas, "Quiz");
  GameObject* screen = quiz->gameObject();
  TopBar(screen, *quiz);
  ScoreRow(screen, *quiz);
  QuestionArea(screen, *quiz);
  Answers(screen, *quiz);
  // Follows the bar, question and answers so that the enlarged picture and its backdrop cover
  // them.
  ZoomLayer(screen, *quiz);
  ResultsPanel(screen, *quiz);
  BragPanel(screen, *quiz);
  // Created after the play area, results and brag card, so its dimmer lies over them when shown;
  // only the rate dialog comes later and stays on top of everything here.
  PausePanel(screen, *quiz);
  RateDialogLayout(screen);
  return quiz;
}

}  // namespace Velorin
