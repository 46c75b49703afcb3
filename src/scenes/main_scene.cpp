#include "content/game_manager.h"
#include "localization/language_list.h"
#include "localization/localization_manager.h"
#include "platform/engine/world.h"
#include "platform/resources/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "scenes/scene_building.h"
#include "scenes/scenes.h"
#include "screens/screen_manager.h"

namespace Velorin {

using namespace SceneBuilding;

namespace {

const Color kBackground = Color::FromHex(0x17324D);

void AddManagers() {
  auto* localization = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
  localization->defaultFont = Resources::LoadFont(kDefaultFontName);
  localization->Languages = DefaultLanguages();
  for (auto& language : localization->Languages) {
    language.sprite = WholeSprite("flags/" + language.tag);
    // The default font covers Latin, Cyrillic and Arabic; Chinese has a font of its own.
    if (language.tag == "zh-Hans") language.font = Resources::LoadFont("fonts/WenQuanYiMicroHei");
  }

  auto* catalogue = GameObject::Create("GameManager")->AddComponent<GameManager>();
  // The colour of the links in the about and feedback texts.
  catalogue->tags.push_back({"$LINKCOLOR", "#3399FF"});
  GameObject::Create("ScreenManager")->AddComponent<ScreenManager>();
}

}  // namespace

void BuildMainScene(Scene&) {
  AddManagers();
  GameObject* canvas = CreateCanvas("Canvas");
  CreateStretched("Background", canvas)->AddComponent<Image>()->color = kBackground;
  GameObject* title = CreateCentred("Title", canvas, {1000, 200}, {0, 200});
  AddLabel(title, "Velorin", 120, Color::White());
  GameObject* tagline = CreateCentred("Tagline", canvas, {1000, 120}, {0, 40});
  AddLabel(tagline, "Anatomy quiz", 56, Color::FromHex(0xF2F5F7));
}

}  // namespace Velorin
