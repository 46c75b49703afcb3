#pragma once
// The layout of each screen and popup, one source file each (<screen>_layout.cpp). A layout
// builds its objects under the canvas it is given and returns the components that the scene
// hands to the Parts, so the scene file only calls the layouts in order and wires the results.
#include "platform/engine/game_object.h"

namespace Velorin {

class CanvasGroup;
class Image;
class Text;

// The splash of the start scene: the two logos over the background.
struct SplashLayout {
  Image* background = nullptr;
  CanvasGroup* backendLogoGroup = nullptr;
  CanvasGroup* velorinLogoGroup = nullptr;
};
SplashLayout BuildSplashLayout(GameObject* canvas);

// The home screen, so far its top: the title and the tagline over the background.
struct HomeLayout {
  Image* background = nullptr;
  Text* title = nullptr;
  Text* tagline = nullptr;
};
HomeLayout BuildHomeLayout(GameObject* canvas);

// The music manager with its clips and icons; the menu sets its SoundImage.
class MusicManager;
MusicManager* AddSoundManagers();

// The language screen, hidden until it is opened.
class Screen_LanguageSelection;
Screen_LanguageSelection* BuildLanguageLayout(GameObject* canvas);

}  // namespace Velorin
