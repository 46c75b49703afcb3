/*
 * Checks scene components that adapt to the current language: label fonts, a language icon, copied
 * texts, and right-to-left mirroring of alignment, placement, sprites and bars. Tests build their
 * objects in a content world whose managers are already running, switch language through
 * LocalizationManager::ChangeLanguage and read the widget fields back. The components differ in
 * when they act: font listeners and mirrors respond to the change itself, while the language
 * button and the brag card read their data when their object is activated. Languages are partly
 * reached by index, so the tests depend on the order of the manager's list.
 */
#include <gtest/gtest.h>

#include "localization/brag_screen_localizer.h"
#include "localization/font_change_listener.h"
#include "localization/language_button_updater.h"
#include "localization/right_to_left_mirror.h"
#include "platform/engine/rect_transform.h"
#include "platform/resources/assets.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "support/content_world.h"

namespace Velorin {
namespace {

class LocalizationComponentsTest : public Testing::ContentWorld {
 protected:
  // Test bodies use LocalizationManager::Instance and its loaded texts straight away, so the
  // managers have to be started before any body runs.
  LocalizationComponentsTest() { StartManagers(); }
};

TEST_F(LocalizationComponentsTest, FontListenerChangesPlainLabelsAtTheNextChangeOnly) {
  auto arabic = std::make_shared<FontAsset>();
  // Index 4 is the "ar" entry; the switch to "ar" below must hand out exactly this font.
  LocalizationManager::Instance->Languages[4].font = arabic;
  auto own = std::make_shared<FontAsset>();

  auto* plain = GameObject::Create("Plain")->AddComponent<Text>();
  plain->font = own;
  plain->gameObject()->AddComponent<FontChangeListener>();
  auto* rich = GameObject::Create("Rich")->AddComponent<RichText>();
  rich->font = own;
  rich->gameObject()->AddComponent<FontChangeListener>();
  EXPECT_EQ(plain->font, own) << "nothing is applied when created";

  LocalizationManager::ChangeLanguage("ar");
  EXPECT_EQ(plain->font, arabic);
  EXPECT_EQ(rich->font, own) << "rich-text labels keep their font";

  // Without a font of its own the language gives the manager's default font.
  auto fallback = std::make_shared<FontAsset>();
  LocalizationManager::Instance->defaultFont = fallback;
  LocalizationManager::ChangeLanguage("es");
  EXPECT_EQ(plain->font, fallback);

  // A destroyed listener no longer hears the event.
  GameObject::Destroy(plain->gameObject());
  // The frame lets the destruction finish before the event is raised again.
  Frames(1);
  LocalizationManager::ChangeLanguage("ar");
  // Two listeners were added and one is destroyed, so one subscription remains: the rich label's,
  // which stays subscribed although its label keeps its font.
  EXPECT_EQ(LocalizationManager::OnFontChanged.ListenerCount(), 1u);
}

TEST_F(LocalizationComponentsTest, LanguageButtonShowsTheCurrentIconEachTimeItShows) {
  // Each icon is a separate sprite object, so comparing pointers is enough to tell the languages
  // apart.
  auto flag = [](const char* name) {
    auto s = Sprite::Create(std::make_shared<Texture>(1, 1), {0, 0, 1, 1});
    s->name = name;
    return s;
  };
  auto& languages = LocalizationManager::Instance->Languages;
  languages[0].sprite = flag("en");
  languages[1].sprite = flag("es");
  auto* button = GameObject::Create("LanguageButton");
  // Components are added while the object is inactive, so the first activation below is the moment
  // at which the icon is picked.
  button->SetActive(false);
  auto* image = button->AddComponent<Image>();
  button->AddComponent<LanguageButtonUpdater>();

  button->SetActive(true);
  EXPECT_EQ(image->sprite, languages[0].sprite);
  LocalizationManager::ChangeLanguage("es");
  EXPECT_EQ(image->sprite, languages[0].sprite) << "it does not follow changes while shown";
  // Hiding and showing again makes the button read the language anew: the icon moves from entry 0
  // ("en") to entry 1 ("es").
  button->SetActive(false);
  button->SetActive(true);
  EXPECT_EQ(image->sprite, languages[1].sprite);
}

TEST_F(LocalizationComponentsTest, BragLocalizerCopiesItsTextsWhenShown) {
  auto* card = GameObject::Create("Brag");
  // Inactive until the label pointers and the texts are set, because the copy happens on
  // activation and would otherwise run before they are there.
  card->SetActive(false);
  auto* localizer = card->AddComponent<BragScreenLocalizer>();
  localizer->tryBeatingMe = GameObject::Create("Try", card)->AddComponent<Text>();
  localizer->smartyPants = GameObject::Create("Smarty", card)->AddComponent<Text>();
  // Writing into the loaded record keeps the expected words independent of the text files.
  LocalizationManager::localization.get()->TryBeatingMe = "Try beating me!";
  LocalizationManager::localization.get()->SmartyPants = "Smarty pants";
  card->SetActive(true);
  EXPECT_EQ(localizer->tryBeatingMe->text, "Try beating me!");
  EXPECT_EQ(localizer->smartyPants->text, "Smarty pants");
}

TEST_F(LocalizationComponentsTest, MirrorFlipsAlignmentAndPlacementWhileArabicIsCurrent) {
  auto* label = GameObject::Create("Paragraph")->AddComponent<Text>();
  label->alignment = TextAnchor::UpperLeft;
  RectTransform* rt = label->rectTransform();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {0.25f, 1};
  rt->pivot = {0, 1};
  rt->anchoredPosition = {48, -32};
  auto* mirror = label->gameObject()->AddComponent<RightToLeftMirror>();
  mirror->mirrorPlacement = true;
  Frames(1);
  EXPECT_EQ(label->alignment, TextAnchor::UpperLeft) << "English keeps the design";

  LocalizationManager::ChangeLanguage("ar");
  EXPECT_EQ(label->alignment, TextAnchor::UpperRight);
  // Mirroring takes each x to 1 - x and swaps the two anchors: 0 to 0.25 becomes 0.75 to 1. The
  // pivot goes from 0 to 1, the x position changes sign, and y values stay.
  EXPECT_EQ(rt->anchorMin, (Vector2{0.75f, 1}));
  EXPECT_EQ(rt->anchorMax, (Vector2{1, 1}));
  EXPECT_EQ(rt->pivot, (Vector2{1, 1}));
  EXPECT_EQ(rt->anchoredPosition, (Vector2{-48, -32}));

  // A copy made while mirrored still knows the design, and both go back with the language.
  GameObject* copy = GameObject::Instantiate(label->gameObject(), nullptr);
  Frames(1);
  EXPECT_EQ(copy->GetComponent<Text>()->alignment, TextAnchor::UpperRight);
  LocalizationManager::ChangeLanguage("es");
  EXPECT_EQ(label->alignment, TextAnchor::UpperLeft);
  EXPECT_EQ(copy->GetComponent<Text>()->alignment, TextAnchor::UpperLeft);
  EXPECT_EQ(rt->anchoredPosition, (Vector2{48, -32}));
  EXPECT_EQ(copy->rectTransform()->anchorMin, (Vector2{0, 1}));
}

TEST_F(LocalizationComponentsTest, AnArrowShowsItsMirroredSpriteWhileArabicIsCurrent) {
  auto right = Sprite::Create(std::make_shared<Texture>(1, 1), {0, 0, 1, 1});
  auto left = Sprite::Create(std::make_shared<Texture>(1, 1), {0, 0, 1, 1});
  auto* arrow = GameObject::Create("Arrow")->AddComponent<Image>();
  // The sprite in place before the mirror is added is the design, which must come back after
  // Arabic.
  arrow->sprite = right;
  arrow->gameObject()->AddComponent<RightToLeftMirror>()->mirroredSprite = left;
  Frames(1);
  EXPECT_EQ(arrow->sprite, right);
  LocalizationManager::ChangeLanguage("ar");
  EXPECT_EQ(arrow->sprite, left);
  LocalizationManager::ChangeLanguage("en");
  EXPECT_EQ(arrow->sprite, right);
}

TEST_F(LocalizationComponentsTest, ABarGrowsFromTheRightWhileArabicIsCurrent) {
  GameObject* track = GameObject::Create("Bar");
  auto* slider = track->AddComponent<Slider>();
  slider->fillRect = GameObject::Create("Fill", track)->rectTransform();
  slider->SetValue(0.25f);
  track->AddComponent<RightToLeftMirror>();
  Frames(1);
  EXPECT_EQ(slider->fillRect->anchorMin.x, 0);
  EXPECT_EQ(slider->fillRect->anchorMax.x, 0.25f);
  LocalizationManager::ChangeLanguage("ar");
  // The value is still 0.25; filled from the right, that quarter spans 1 - 0.25 = 0.75 to 1.
  EXPECT_EQ(slider->fillRect->anchorMin.x, 0.75f);
  EXPECT_EQ(slider->fillRect->anchorMax.x, 1);
  LocalizationManager::ChangeLanguage("en");
  // The direction has to be restored along with the anchors, since it decides from which side
  // later values fill.
  EXPECT_EQ(slider->direction, Slider::Direction::LeftToRight);
  EXPECT_EQ(slider->fillRect->anchorMax.x, 0.25f);
}

}  // namespace
}  // namespace Velorin
