#include "content/game_manager.h"
#include "localization/font_change_listener.h"
#include "localization/language_list.h"
#include "localization/localization_manager.h"
#include "platform/resources/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "scenes/scenes.h"
#include "scenes/theme.h"
#include "screens/popup_window.h"
#include "screens/screen_manager.h"
#include "sound/music_manager.h"

namespace Velorin {

namespace {

ScreenManager* AddManagers() {
  auto* localization = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
  localization->defaultFont = Resources::LoadFont(kDefaultFontName);
  localization->Languages = DefaultLanguages();
  for (auto& language : localization->Languages) {
    language.sprite = Build::LoadSprite("flags/" + language.tag);
    // The default font covers Latin, Cyrillic and Arabic; Chinese has a font of its own, read
    // when Chinese first becomes current.
    if (language.tag == "zh-Hans") language.fontName = "fonts/WenQuanYiMicroHei";
  }
  // Labels that keep their font (rich text, names typed by players) find Chinese there too.
  TextLayouter::SetFallbackFontNames({"fonts/WenQuanYiMicroHei"});

  auto* catalogue = GameObject::Create("GameManager")->AddComponent<GameManager>();
  catalogue->tags.push_back({"$LINKCOLOR", HexCode(Palette::kLink)});
  return GameObject::Create("ScreenManager")->AddComponent<ScreenManager>();
}

}  // namespace

// The screen manager lists every screen and popup of the canvas, in drawing order.
void ListScreens(ScreenManager* manager, GameObject* canvas) {
  manager->screens = canvas->GetComponentsInChildren<Screen>(true);
  for (PopupWindow* popup : canvas->GetComponentsInChildren<PopupWindow>(true))
    manager->PopupWindows.push_back(popup->gameObject());
}

// Every plain label takes the font of the language chosen at start-up and after.
void FollowLanguageFonts(GameObject* canvas) {
  for (Text* label : canvas->GetComponentsInChildren<Text>(true))
    if (!dynamic_cast<RichText*>(label) && !label->GetComponent<FontChangeListener>())
      label->gameObject()->AddComponent<FontChangeListener>();
}

void BuildMainScene(Scene&) {
  ScreenManager* screens = AddManagers();
  MusicManager* music = AddSoundManagers();
  GameObject* canvas = Build::RootCanvas("Canvas");
  BuildBackground(canvas);
  BuildHomeLayout(canvas);
  BuildLanguageLayout(canvas);
  BuildAboutLayout(canvas);
  BuildFeedbackLayout(canvas);
  BuildQuizLayout(canvas);
  BuildStartQuizPopupLayout(canvas);
  music->SoundImage = Handle<Image>(BuildMenuLayout(canvas).muteIcon);
  ListScreens(screens, canvas);
  FollowLanguageFonts(canvas);
}

}  // namespace Velorin
