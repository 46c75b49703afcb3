#pragma once
// The look of the game in one place: every colour, type size, spacing, corner, button and panel
// style that a layout uses. Sizes are in units of the 1080×1920 reference canvas. Layout files
// take their values from here and write no literal colour or size of their own.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/ui/text.h"

namespace Velorin {

// The palette as 0xRRGGBB. scripts/make-logos reads these lines (name = 0xRRGGBB;), so keep
// one colour to a line in this form.
namespace Palette {
inline constexpr unsigned kNavy = 0x17324D;        // the background; text on surfaces
inline constexpr unsigned kSurface = 0xFFFFFF;     // cards, popups, list rows
inline constexpr unsigned kRaisedCard = 0xF2F5F7;  // a card raised over a surface
inline constexpr unsigned kTextOnBackground = 0xF2F5F7;
inline constexpr unsigned kTextSecondary = 0xA9BCCD;
inline constexpr unsigned kAccent = 0x1BA39C;  // primary buttons, selection
inline constexpr unsigned kAccentPressed = 0x15857F;
// Deep enough that white on them reads at 4.9:1 and 5.3:1 (the answer buttons' labels).
inline constexpr unsigned kRight = 0x24804A;
inline constexpr unsigned kWrong = 0xC03B3B;
inline constexpr unsigned kUnselected = 0x9AA7B2;
inline constexpr unsigned kLink = 0x3399FF;  // the $LINKCOLOR tag of the about texts
inline constexpr unsigned kBlack = 0x000000;
inline constexpr unsigned kLogoPin = 0xE4572E;  // the dot of the product logo's pin only
}  // namespace Palette

// "#RRGGBB", as the text tags and style sheets write a colour.
inline std::string HexCode(unsigned rgb) {
  char out[8];
  std::snprintf(out, sizeof out, "#%06X", rgb & 0xFFFFFF);
  return out;
}

struct TextStyle {
  int size = 44;
  Color color{};
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

// A nine-sliced picture from the resources tinted with a colour; no sprite: a plain fill.
struct PanelStyle {
  std::string_view sprite{};
  Color color{};
};

struct ButtonStyle {
  PanelStyle face{};
  Color pressed{};  // the face's colour while held
  TextStyle label{};
  float height = 144;
};

struct Theme {
  struct Colors {
    Color background = Color::FromHex(Palette::kNavy);
    Color surface = Color::FromHex(Palette::kSurface);
    Color textOnSurface = Color::FromHex(Palette::kNavy);
    Color raisedCard = Color::FromHex(Palette::kRaisedCard);
    Color text = Color::FromHex(Palette::kTextOnBackground);
    Color textSecondary = Color::FromHex(Palette::kTextSecondary);
    Color accent = Color::FromHex(Palette::kAccent);
    Color accentPressed = Color::FromHex(Palette::kAccentPressed);
    Color right = Color::FromHex(Palette::kRight);
    Color wrong = Color::FromHex(Palette::kWrong);
    Color unselected = Color::FromHex(Palette::kUnselected);
    Color answer = Color::FromHex(Palette::kSurface);
    Color link = Color::FromHex(Palette::kLink);
    Color dim = Color::FromHex(Palette::kBlack, 0.55f);
    Color wordCloud = Color::FromHex(Palette::kTextSecondary, 0.15f);
  } colors;

  struct FontSizes {
    int title = 72;
    int heading = 56;
    int body = 44;
    int answer = 44;
    int small = 34;
    int credit = 34;    // about 12 CSS px on a phone: the smallest text that reads there
    int display = 144;  // the brag card's percentage
  } fontSizes;

  // Spacing keeps to an 8-unit grid.
  struct Spacing {
    float small = 16;
    float medium = 24;
    float large = 48;
  } spacing;

  Vector2 referenceResolution{1080, 1920};
  // On tall phones the screens keep clear of the notch above and the home indicator below.
  float safeAreaTop = 128;
  float safeAreaBottom = 96;
  float margin = 48;
  float cornerRadius = 32;  // the border of the nine-sliced button and panel pictures
  float minTouchTarget = 96;
  float primaryButtonHeight = 144;
  float topBarHeight = 160;
  float answerButtonHeight = 160;
  float listRowHeight = 112;
  // The home screen's category cards: the icon over the localized name.
  Vector2 categoryCardSize{460, 300};
  float categoryIconSize = 160;
  // The menu panel covers this share of the width; its rows are touch targets with room to spare.
  float menuWidthFraction = 0.75f;
  float menuRowHeight = 128;
  float menuIconSize = 96;
  float menuSlideSeconds = 0.25f;
  // The splash logos keep their own proportions inside these boxes.
  Vector2 backendLogoBox{900, 500};
  Vector2 productLogoBox{900, 700};
  // A language flag on the language screen, inside its selection ring.
  Vector2 flagBadge{288, 288};
  // The quiz setup popups: cards over a dim, the category popup's preview frame and stars, and
  // the difficulty entries.
  float popupCardWidth = 960;
  float popupHeaderHeight = 160;
  float previewFrameSize = 600;
  float starSize = 96;
  float difficultyEntryHeight = 128;
  // The leaderboard section counts its height in units of its own (it grows to 140 of them, its
  // names are 17 high), drawn this many times larger so that its rows show at the sizes below.
  float rankSectionScale = 2.2f;
  float rankAvatarSize = 96;
  float rankScoreWidth = 240;
  // The home screen's login button: the player's picture in a circle, the first name beside it.
  float homeLoginAvatarSize = 96;
  float homeLoginNameWidth = 220;
  // The leaderboard screen: its tabs, the line under them with the player's own score, and the
  // list lines (rank, avatar at rankAvatarSize, name, score at rankScoreWidth).
  float leaderboardTabHeight = 112;
  float leaderboardOwnScoreHeight = 120;
  float leaderboardRowHeight = 128;
  float leaderboardRankWidth = 140;
  float leaderboardLoginIconSize = 240;
  // The quiz: the row of the score and the two count chips, the clock's badge, the credit line
  // under the picture, the pin, the zoom control, the marks of the answer buttons.
  float quizScoreRowHeight = 96;
  Vector2 countChipSize{136, 72};
  float timeBadgeSize = 112;
  float creditLineHeight = 128;  // three lines of the longest credit
  Vector2 pinSize{60, 80};
  Vector2 stripMarkerSize{72, 72};  // the ring that marks a point on an ECG strip
  float zoomControlSize = 112;
  float answerMarkSize = 64;
  int answerButtonCount = 4;
  // The quiz's cards: the pause panel, the results' score bar, the brag card, the rate dialog.
  Vector2 pauseCardSize{840, 620};
  float scoreBarHeight = 64;
  Vector2 bragCardSize{936, 1000};
  Vector2 rateCardSize{900, 720};
  // The search screen: the chevron of a result row, and in the preview the name bar under the
  // picture, the pin and the explore markers of the other structures.
  float searchChevronSize = 48;
  float searchNameHeight = 160;
  float searchPinSize = 72;
  float searchMarkerSize = 48;
  // The social login's panel: a card with the code large, the address under it, a close control.
  float loginCardHeight = 600;
  float loginCloseSize = 112;
  int loginCodeSize = 120;
  int loginAddressSize = 40;
  int loginInstructionSize = 40;
  // The review: the home entry, and on its results a row per structure (its mark, its name over
  // the days until it comes back).
  float reviewEntryHeight = 144;
  float reviewRowHeight = 208;
  float reviewMarkSize = 64;
  float searchMarkerRingSize = 76;  // the white ring of the chosen marker

  // Styles are made of the values above, so each value is written once.
  TextStyle title{fontSizes.title, colors.text, FontStyle::Bold};
  TextStyle heading{fontSizes.heading, colors.text, FontStyle::Bold};
  TextStyle body{fontSizes.body, colors.text};
  TextStyle secondary{fontSizes.body, colors.textSecondary};
  TextStyle small{fontSizes.small, colors.textSecondary};
  TextStyle credit{fontSizes.credit, colors.textSecondary};
  TextStyle bodyOnSurface{fontSizes.body, colors.textOnSurface};
  TextStyle headingOnSurface{fontSizes.heading, colors.textOnSurface, FontStyle::Bold};
  TextStyle titleOnSurface{fontSizes.title, colors.textOnSurface, FontStyle::Bold};
  TextStyle displayOnSurface{fontSizes.display, colors.accent, FontStyle::Bold};
  TextStyle countChip{fontSizes.body, colors.surface, FontStyle::Bold};
  TextStyle smallOnSurface{fontSizes.small, colors.textOnSurface};

  PanelStyle card{"ui/panel", colors.surface};
  PanelStyle raised{"ui/panel", colors.raisedCard};
  PanelStyle backdrop{{}, colors.background};
  PanelStyle dimmer{{}, colors.dim};
  PanelStyle rightChip{"ui/button", colors.right};
  PanelStyle wrongChip{"ui/button", colors.wrong};
  PanelStyle scoreBarTrack{"ui/button", colors.unselected};
  PanelStyle scoreBarFill{"ui/button", colors.accent};

  ButtonStyle primaryButton{{"ui/button", colors.accent},
                            colors.accentPressed,
                            {fontSizes.body, colors.surface, FontStyle::Bold},
                            primaryButtonHeight};
  ButtonStyle secondaryButton{{"ui/button", colors.surface},
                              colors.raisedCard,
                              {fontSizes.body, colors.textOnSurface, FontStyle::Bold},
                              primaryButtonHeight};
  ButtonStyle answerButton{{"ui/button", colors.answer},
                           colors.raisedCard,
                           {fontSizes.answer, colors.textOnSurface},
                           answerButtonHeight};
  ButtonStyle categoryCard{{"ui/panel", colors.surface},
                           colors.raisedCard,
                           {fontSizes.body, colors.textOnSurface, FontStyle::Bold},
                           categoryCardSize.y};
  // A control that is only its picture: no face of its own.
  ButtonStyle iconButton{{{}, Color::Clear()}, colors.dim, {fontSizes.body, colors.text}, minTouchTarget};
  ButtonStyle difficultyEntry{{"ui/button", colors.raisedCard},
                              colors.unselected,
                              {fontSizes.body, colors.textOnSurface, FontStyle::Bold},
                              difficultyEntryHeight};
  TextStyle star{fontSizes.heading, colors.accent, FontStyle::Bold};
  TextStyle starOutline{fontSizes.heading, colors.unselected};
  ButtonStyle listRow{{"ui/panel", colors.surface},
                      colors.raisedCard,
                      {fontSizes.body, colors.textOnSurface, FontStyle::Normal, TextAnchor::MiddleLeft},
                      listRowHeight};
};

inline const Theme theme{};

}  // namespace Velorin
