#pragma once
// The layout of each screen and popup, one source file each (<screen>_layout.cpp). A layout
// builds its objects under the canvas it is given and returns the components that the scene
// hands to the game's managers and screens, so the scene file only calls the layouts in order and
// wires the results.
#include <vector>

#include "platform/engine/game_object.h"

namespace Velorin {

class CanvasGroup;
class CategoryButton;
class Image;
class MenuButton;
class PopupWindow;
class Popup_leaderboard;
class RawImage;
class Screen_Leaderboard;
class SocialManager;
class Screen_About;
class Screen_Feedback;
class Screen_Home;
class Text;

// The splash of the start scene: the two logos over the background.
struct SplashLayout {
  Image* background = nullptr;
  CanvasGroup* backendLogoGroup = nullptr;
  CanvasGroup* velorinLogoGroup = nullptr;
};
SplashLayout BuildSplashLayout(GameObject* canvas);

// The navy backdrop behind every screen.
Image* BuildBackground(GameObject* canvas);

// The home screen: the title bar, the category cards in a scrolling grid, the bonus section
// and the button only English players see.
struct HomeLayout {
  Screen_Home* screen = nullptr;
  Text* title = nullptr;
  std::vector<CategoryButton*> categories;
  // The login button at the trailing end of the title bar, with its children "Text" (the first
  // name) and "RawImage" (the player's picture).
  Image* loginButton = nullptr;
  Text* loginName = nullptr;
  RawImage* loginAvatar = nullptr;
};
HomeLayout BuildHomeLayout(GameObject* canvas, SocialManager* social);

// The music manager with its clips and icons; the menu sets its SoundImage.
class MusicManager;
MusicManager* AddSoundManagers();
// Every control under `root` (buttons, toggles, links), templates included, plays "swipe" when
// a press on it is released, unless it plays a sound of its own (PlaysOwnSound).
void GiveControlsTheirSound(GameObject* root);

// The language screen, hidden until it is opened.
class Screen_LanguageSelection;
Screen_LanguageSelection* BuildLanguageLayout(GameObject* canvas);

Screen_About* BuildAboutLayout(GameObject* canvas);
Screen_Feedback* BuildFeedbackLayout(GameObject* canvas);

// The search screen with its result rows and the preview of a result.
class Screen_Search;
Screen_Search* BuildSearchLayout(GameObject* canvas);

// The category popup over the screens, and the difficulty popup over it; the scene hands the
// second to the first.
class Popup_StartQuiz;
class Popup_QuizSelection;
Popup_StartQuiz* BuildStartQuizPopupLayout(GameObject* canvas);
Popup_QuizSelection* BuildQuizSelectionLayout(GameObject* canvas);

// The quiz screen with its pause panel, results, brag card and rate dialog, hidden until it is
// opened; also the manager that shares the brag picture.
class Screen_Quiz;
Screen_Quiz* BuildQuizLayout(GameObject* canvas);

// The leaderboard screen: the tabs, the player's own score, the global and friends lists, the
// login window over them and the logout control; its login and logout go to `social`.
struct LeaderboardLayout {
  Screen_Leaderboard* screen = nullptr;
  Popup_leaderboard* panel = nullptr;
  GameObject* loginWindow = nullptr;
  RawImage* ownAvatar = nullptr;
  GameObject* logoutControl = nullptr;
};
LeaderboardLayout BuildLeaderboardLayout(GameObject* canvas, SocialManager* social);

// The review of what is due: the entry at the top of the home screen's list (its counter goes on
// the home screen's object), and the screen "Review" with the results of a review.
class ReviewHomeEntry;
class Screen_Review;
ReviewHomeEntry* BuildReviewEntryLayout(GameObject* list, Screen_Home& home);
Screen_Review* BuildReviewResultsLayout(GameObject* canvas);

// The menu over everything: the control that opens it and the panel of its entries.
struct MenuLayout {
  MenuButton* menu = nullptr;
  Image* muteIcon = nullptr;  // the sound switch's icon, which the music manager keeps up to date
};
MenuLayout BuildMenuLayout(GameObject* canvas);

}  // namespace Velorin
