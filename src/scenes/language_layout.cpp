/*
 * Builds the language screen under the canvas: a title at the top, a grid of flag toggles below
 * it, the continue button at the bottom and a notice in the space left between. A running `top`
 * offset carries the height used so far from one block to the next, so the blocks have to be laid
 * out in this order. The toggles share one group that sits on the grid, and the finished controls
 * and captions are stored in the screen component for its own code to use.
 */
#include "localization/language_list.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "scenes/builders.h"
#include "scenes/grid_layout.h"
#include "scenes/layouts.h"
#include "screens/screen_language_selection.h"

namespace Velorin {

namespace {

constexpr int kFlagColumns = 3;

// The captions of the continue button, each in its own language; the Arabic one is stored in
// display form (presentation forms, right to left), as every Arabic text of the game is.
void SetCaptions(Screen_LanguageSelection& screen) {
  screen.continue_english = "Continue";
  screen.continue_spanish = "Continuar";
  screen.continue_arabic = "\uFE94\uFECC\uFE91\uFE8E\uFE98\uFEE3";
  screen.continue_chinese = "继续";
  screen.continue_russian = "Продолжить";
  screen.continue_italian = "Continua";
  screen.continue_french = "Continuer";
}

}  // namespace

Screen_LanguageSelection* BuildLanguageLayout(GameObject* canvas) {
  auto* screen = Build::ScreenObject<Screen_LanguageSelection>(canvas, "Language");
  GameObject* root = screen->gameObject();
  // Hidden until the screen manager opens it.
  root->SetActive(false);

  // Built before the other children so that they draw over it. It blocks the pointer, so a press
  // beside the controls does not reach what lies behind the screen.
  screen->coloredBG =
      Build::Panel(root, "coloredBG", {.style = theme.backdrop, .blocksPointer = true})->gameObject();

  float top = theme.topBarHeight;
  const Insets sides{theme.margin, 0, theme.margin, 0};
  const float titleHeight = theme.fontSizes.title * 2;
  screen->chooseLanguage = Build::Label(
      root, "chooseLanguage",
      {.at = Top(titleHeight, {sides.left, top, sides.right, 0}), .style = theme.title, .bestFit = true});
  top += titleHeight + theme.spacing.large;

  const Vector2 gridSpacing{theme.spacing.large, theme.spacing.large};
  // Placed with a height of 0, so the space the flags take has to be worked out from the row count
  // further down.
  GridLayout* grid = Build::Grid(root, "Languages",
                                 {.at = Top(0, {0, top, 0, 0}),
                                  .columns = kFlagColumns,
                                  .cellSize = theme.flagBadge,
                                  .spacing = gridSpacing});
  screen->toggleGroup = grid->gameObject()->AddComponent<ToggleGroup>();
  for (const LanguageEntry& language : kLanguageList) {
    const std::string tag(language.tag);
    const std::string flag = "flags/" + tag;
    Toggle* toggle = Build::Toggle(grid->gameObject(), tag, {});
    // The flag sits inside the face, so the checkmark shows around it as the selection ring.
    Build::Picture(toggle->gameObject(), "Flag", {.at = Fill(Uniform(theme.spacing.small)), .sprite = flag});
    toggle->SetGroup(screen->toggleGroup);
    // Pushed in the order of kLanguageList, so a toggle has the same index here as its language
    // has there.
    screen->languageButtonToggles.push_back(toggle);
  }
  // Rounds up so that a partly filled row counts: 7 flags in 3 columns give (7 + 2) / 3 = 3 rows,
  // and 6 give 8 / 3 = 2. Rows have one gap fewer than their number.
  const int rows = (static_cast<int>(kLanguageList.size()) + kFlagColumns - 1) / kFlagColumns;
  top += rows * theme.flagBadge.y + (rows - 1) * gridSpacing.y + theme.spacing.large;

  Button* next =
      Build::Button(root, "continueButton",
                    {.at = Bottom(theme.primaryButtonHeight, {sides.left, 0, sides.right, theme.margin}),
                     .style = theme.primaryButton,
                     .label = "Continue"});
  screen->continueButton = next;
  screen->continueButtonText = Build::LabelOf(next);
  SetCaptions(*screen);

  // Adds up the button's margin and height plus a gap, so the notice ends above the button.
  const float bottom = theme.margin + theme.primaryButtonHeight + theme.spacing.large;
  TextStyle notice = theme.small;
  notice.alignment = TextAnchor::UpperCenter;
  screen->translationDisclaimers.push_back(Build::Label(root, "TranslationDisclaimer",
                                                        {.at = Fill({sides.left, top, sides.right, bottom}),
                                                         .style = notice,
                                                         .bestFit = true,
                                                         .minSize = theme.fontSizes.credit}));
  return screen;
}

}  // namespace Velorin
