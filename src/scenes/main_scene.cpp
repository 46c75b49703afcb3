#include "content/game_manager.h"
#include "localization/language_list.h"
#include "localization/localization_manager.h"
#include "localization/screen_language_selection.h"
#include "platform/engine/scene.h"
#include "platform/resources/resources.h"
#include "platform/ui/text.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "scenes/scenes.h"
#include "scenes/theme.h"
#include "screens/screen_manager.h"

namespace Velorin {

namespace {

void AddManagers() {
  auto* localization = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
  localization->defaultFont = Resources::LoadFont(kDefaultFontName);
  localization->Languages = DefaultLanguages();
  for (auto& language : localization->Languages) {
    language.sprite = Build::LoadSprite("flags/" + language.tag);
    // The default font covers Latin, Cyrillic and Arabic; Chinese has a font of its own, read
    // when Chinese first becomes current.
    if (language.tag == "zh-Hans") language.fontName = "fonts/WenQuanYiMicroHei";
  }

  auto* catalogue = GameObject::Create("GameManager")->AddComponent<GameManager>();
  catalogue->tags.push_back({"$LINKCOLOR", HexCode(Palette::kLink)});
  GameObject::Create("ScreenManager")->AddComponent<ScreenManager>();
  AddSoundManagers();
}

}  // namespace

void BuildMainScene(Scene& scene) {
  AddManagers();
  GameObject* canvas = Build::RootCanvas("Canvas");
  BuildHomeLayout(canvas);
  scene.Find("ScreenManager")->GetComponent<ScreenManager>()->screens.push_back(BuildLanguageLayout(canvas));
}

}  // namespace Velorin
