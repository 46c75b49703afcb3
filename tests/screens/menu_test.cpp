// The menu as the main scene builds it, over the shipped texts, flags and icons.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "localization/localization_manager.h"
#include "platform/engine/rect_transform.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/scenes.h"
#include "scenes/theme.h"
#include "screens/menu_button.h"
#include "support/scene_world.h"

namespace Velorin {
namespace {

constexpr const char* kEntries[] = {"MenuHome",     "MenuSearch", "MenuLeaderboard",
                                    "MenuLanguage", "MenuAbout",  "MenuFeedback",
                                    "Mute",         "CloseMenu"};

class MenuTest : public Testing::SceneWorld {
 protected:
  MenuTest() {
    world.LoadScene(kMainSceneIndex);
    menu = MenuButton::Instance.get();
    // A window at the reference size, so world rectangles read in reference units.
    menu->gameObject()->parent()->GetComponent<CanvasScaler>()->Apply(1080, 1920);
    Frames(1);
  }

  // Opens the menu and lets the panel slide all the way in.
  void OpenMenu() {
    menu->OnButtonSelected("OpenMenu");
    Seconds(theme.menuSlideSeconds + 0.1f);
  }
  GameObject* Entry(const std::string& name) { return menu->panel->gameObject()->Find("Entries/" + name); }
  RectTransform* Part(const std::string& entry, const char* part) {
    GameObject* object = Entry(entry)->Find(part);
    return object ? object->rectTransform() : nullptr;
  }
  Rect CanvasRect() { return menu->gameObject()->rectTransform()->worldRect(); }
  // Which side of its entry a part sits on: -1 the left half, +1 the right half.
  int Side(const std::string& entry, const char* part) {
    const float row = Entry(entry)->rectTransform()->worldRect().center().x;
    return Part(entry, part)->worldRect().center().x < row ? -1 : 1;
  }

  MenuButton* menu = nullptr;
};

TEST_F(MenuTest, ArabicMirrorsTheMenuAndALeftToRightLanguageRestoresIt) {
  struct Case {
    const char* tag;
    int panelEdge;  // the canvas edge the panel keeps to: -1 left, +1 right
  };
  for (const Case& c : {Case{"en", -1}, Case{"ar", +1}, Case{"es", -1}}) {
    SCOPED_TRACE(c.tag);
    LocalizationManager::ChangeLanguage(c.tag);
    EXPECT_EQ(menu->mirrored(), c.panelEdge > 0);

    menu->OnButtonSelected("OpenMenu");
    Frames(2);
    const Rect canvas = CanvasRect();
    const Rect sliding = menu->panel->worldRect();
    // Part-way in, the panel still reaches past the edge it comes from.
    if (c.panelEdge > 0)
      EXPECT_GT(sliding.xMax(), canvas.xMax() + 1);
    else
      EXPECT_LT(sliding.xMin(), canvas.xMin() - 1);

    Seconds(theme.menuSlideSeconds + 0.1f);
    const Rect panel = menu->panel->worldRect();
    EXPECT_NEAR(panel.width, canvas.width * theme.menuWidthFraction, 1);
    if (c.panelEdge > 0)
      EXPECT_NEAR(panel.xMax(), canvas.xMax(), 1);
    else
      EXPECT_NEAR(panel.xMin(), canvas.xMin(), 1);

    // The icons sit at the edge the panel comes from, and the labels start there.
    for (const char* entry : {"MenuHome", "MenuLanguage", "Mute", "CloseMenu"})
      EXPECT_EQ(Side(entry, "Icon"), c.panelEdge) << entry;
    for (const char* entry : {"MenuSearch", "MenuLeaderboard", "MenuAbout", "MenuFeedback"})
      EXPECT_EQ(Part(entry, "Label")->GetComponent<Text>()->alignment,
                c.panelEdge > 0 ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft)
          << entry;
    menu->OnButtonSelected("CloseMenu");
  }
}

TEST_F(MenuTest, AnOpenMenuMovesToTheOtherEdgeWhenTheLanguageChanges) {
  OpenMenu();
  LocalizationManager::ChangeLanguage("ar");
  Frames(1);
  EXPECT_NEAR(menu->panel->worldRect().xMax(), CanvasRect().xMax(), 1);
  EXPECT_EQ(Side("MenuHome", "Icon"), +1);
}

TEST_F(MenuTest, EveryEntryIsATouchTargetWithAWordOfTheLanguage) {
  LocalizationManager::ChangeLanguage("en");
  const Localization english = CurrentTexts();
  LocalizationManager::ChangeLanguage("es");
  OpenMenu();
  const Localization& spanish = CurrentTexts();
  EXPECT_EQ(menu->leaderboardLabel->text, spanish.Leaderboard);
  EXPECT_EQ(menu->searchLabel->text, spanish.searchTop);
  EXPECT_EQ(menu->homeLabel->text, spanish.menuHome);
  EXPECT_EQ(menu->languageLabel->text, spanish.menuLanguage);
  EXPECT_EQ(menu->muteLabel->text, spanish.menuSound);
  EXPECT_EQ(menu->closeLabel->text, spanish.menuClose);

  // No label of the menu shows a word of the English texts, nor a name of an entry.
  std::set<std::string> englishWords = {"Home",     "Search", "Leaderboard", "Language", "About",
                                        "Feedback", "Sound",  "Mute",        "Close",    "CloseMenu"};
  for (const std::string* word :
       {&english.searchTop, &english.Leaderboard, &english.About, &english.Feedback, &english.menuHome,
        &english.menuLanguage, &english.menuSound, &english.menuClose})
    englishWords.insert(*word);
  for (Text* label : menu->buttonsContainer->GetComponentsInChildren<Text>(true))
    EXPECT_EQ(englishWords.count(label->text), 0u) << label->gameObject()->name << ": " << label->text;

  for (const char* name : kEntries) {
    SCOPED_TRACE(name);
    GameObject* entry = Entry(name);
    ASSERT_NE(entry, nullptr);
    EXPECT_GE(entry->rectTransform()->worldRect().height, theme.minTouchTarget);
    GameObject* label = entry->Find("Label");
    GameObject* icon = entry->Find("Icon");
    EXPECT_TRUE(label && !label->GetComponent<Text>()->text.empty()) << "every entry has its word";
    if (icon) {
      EXPECT_TRUE(icon->GetComponent<Image>()->sprite) << "an icon beside it shows its picture";
    }
  }
  EXPECT_EQ(Entry("MenuLanguage")->Find("Icon")->GetComponent<Image>()->sprite,
            LocalizationManager::CurrentLanguage()->sprite);
  EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << "every icon is found";
}

}  // namespace
}  // namespace Velorin
