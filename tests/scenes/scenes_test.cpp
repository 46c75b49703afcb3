#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "content/game_manager.h"
#include "localization/localization_manager.h"
#include "platform/engine/rect_transform.h"
#include "platform/frontend/headless_frontend.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "scenes/scenes.h"
#include "scenes/theme.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

// The game's two scenes over the shipped resources.
class ScenesTest : public Testing::TestWorld {
 protected:
  ScenesTest() : previousRoot(Resources::Root()) {
    Resources::SetRoot(VELORIN_RESOURCES);
    RegisterScenes(world);
  }
  ~ScenesTest() override { Resources::SetRoot(previousRoot); }
  std::filesystem::path previousRoot;
};

// The contrast ratio of two colours, by the relative luminance of WCAG 2.
double Contrast(Color a, Color b) {
  auto channel = [](float c) { return c <= 0.03928f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  auto luminance = [&](Color c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(ScenesTest, TextOnTheBackgroundAndOnCardsKeepsItsContrast) {
  struct Case {
    const char* what;
    Color text, behind;
  };
  const Case cases[] = {
      {"title on the background", theme.title.color, theme.colors.background},
      {"body on the background", theme.body.color, theme.colors.background},
      {"secondary text on the background", theme.secondary.color, theme.colors.background},
      {"credit line on the background", theme.credit.color, theme.colors.background},
      {"text on a card", theme.bodyOnSurface.color, theme.card.color},
      {"text on a raised card", theme.bodyOnSurface.color, theme.raised.color},
      {"a list row's label", theme.listRow.label.color, theme.listRow.face.color},
      {"a secondary button's label", theme.secondaryButton.label.color, theme.secondaryButton.face.color},
      {"a difficulty entry's label", theme.difficultyEntry.label.color, theme.difficultyEntry.face.color},
  };
  for (const Case& c : cases) EXPECT_GE(Contrast(c.text, c.behind), 4.5) << c.what;
}

TEST_F(ScenesTest, MainSceneShowsTheTitleAndGivesTheTextsTheLinkColourOfTheTheme) {
  world.LoadScene(kMainSceneIndex);
  auto* title = world.Find("Canvas/Home/Title")->GetComponent<Text>();
  EXPECT_EQ(title->text, "Velorin");
  EXPECT_GE(Contrast(title->color, world.Find("Canvas/Background")->GetComponent<Image>()->color), 4.5);

  // The about texts' link tag is written from the theme, so the colour lives in one place.
  bool linkTag = false;
  for (const auto& tag : GameManager::Instance->tags)
    if (tag.tag == "$LINKCOLOR") linkTag = tag.value == HexCode(Palette::kLink);
  EXPECT_TRUE(linkTag);
}

TEST_F(ScenesTest, TheChineseFontIsReadOnlyWhenChineseBecomesCurrent) {
  world.LoadScene(kMainSceneIndex);
  auto& languages = LocalizationManager::Instance->Languages;
  auto chinese = std::find_if(languages.begin(), languages.end(), [](auto& l) { return l.tag == "zh-Hans"; });
  ASSERT_NE(chinese, languages.end());
  EXPECT_EQ(chinese->font, nullptr) << "not read at start-up";
  EXPECT_FALSE(chinese->fontName.empty());

  std::shared_ptr<FontAsset> heard;
  LocalizationManager::OnFontChanged.Add([&](std::shared_ptr<FontAsset> f) { heard = f; });
  LocalizationManager::ChangeLanguage("zh-Hans");
  ASSERT_NE(chinese->font, nullptr);
  EXPECT_EQ(heard, chinese->font);
  LocalizationManager::ChangeLanguage("en");
  EXPECT_EQ(heard, LocalizationManager::Instance->defaultFont);
}

TEST_F(ScenesTest, NothingOfTheSplashStaysLoadedOnceTheMainSceneIsUp) {
  world.LoadScene(kStartSceneIndex);
  auto* logo = world.Find("SplashCanvas/VelorinLogo")->GetComponent<Image>();
  ASSERT_TRUE(logo->sprite);
  std::weak_ptr<Texture> texture = logo->sprite->texture;
  world.LoadScene(kMainSceneIndex);
  EXPECT_TRUE(texture.expired()) << "the resource cache let the splash logo go";
}

// The main scene on a screen of `width` × `height`, its canvas fitted the way the game does it.
struct SizedMainScene {
  SizedMainScene(World& world, int width, int height)
      : frontend(world, FrontendOptions{.width = width, .height = height}) {
    frontend.SetResizeHandler([&world](int w, int h) {
      for (auto* root : world.activeScene()->GetRootGameObjects())
        if (auto* scaler = root->GetComponent<CanvasScaler>())
          scaler->Apply(static_cast<float>(w), static_cast<float>(h));
    });
    world.LoadScene(kMainSceneIndex);
    frontend.Step();
  }
  HeadlessFrontend frontend;
};

TEST_F(ScenesTest, TallPhonesMatchTheWidthAndKeepTheScreensInTheSafeArea) {
  SizedMainScene tall(world, 1125, 2436);
  auto* scaler = world.Find("Canvas")->GetComponent<CanvasScaler>();
  EXPECT_FLOAT_EQ(scaler->scaleFactor(), 1125.0f / 1080) << "the whole reference width fits";
  // The first run opens the language screen.
  Rect screen = world.Find("Canvas/Language")->rectTransform()->worldRect();
  const float k = scaler->scaleFactor();
  EXPECT_NEAR(screen.y, theme.safeAreaBottom * k, 0.5f);
  EXPECT_NEAR(screen.yMax(), 2436 - theme.safeAreaTop * k, 0.5f);

  world.Find("Canvas/Menu/buttonsContainer")->SetActive(true);
  tall.frontend.Step();
  Rect panel = world.Find("Canvas/Menu/buttonsContainer/MenuPanel")->rectTransform()->worldRect();
  EXPECT_NEAR(panel.y, 0, 0.5f) << "the menu's panel still reaches the bottom of the screen";
  EXPECT_NEAR(panel.yMax(), 2436, 0.5f) << "and the top";
}

TEST_F(ScenesTest, TheSearchPlaceholderKeepsToOneLineInEveryLanguage) {
  SizedMainScene phone(world, 540, 960);
  auto* hint = world.Find("Canvas/Search/SearchString/Placeholder")->GetComponent<Text>();
  ASSERT_NE(hint, nullptr);
  const float width = hint->rectTransform()->rect().width;
  for (const char* tag : {"en", "es", "fr", "it", "ar", "zh-Hans", "ru"}) {
    LocalizationManager::ChangeLanguage(tag);
    phone.frontend.Step();
    EXPECT_EQ(hint->text, CurrentTexts().searchFieldEmpty) << tag;
    EXPECT_LE(hint->Measure(hint->ResolvedFontSize(), 0).x, width + 0.01f) << tag;
  }
  // A text longer than the field shrinks rather than take a second line the field has no room for.
  hint->text = "Busca una estructura, un órgano o un músculo…";
  phone.frontend.Step();
  ASSERT_GT(hint->Measure(hint->fontSize, 0).x, width);
  EXPECT_LT(hint->ResolvedFontSize(), hint->fontSize);
  EXPECT_LE(hint->Measure(hint->ResolvedFontSize(), 0).x, width + 0.01f);
  EXPECT_EQ(hint->horizontalOverflow, HorizontalWrapMode::Overflow);
}

TEST_F(ScenesTest, OrdinaryPhonesKeepTheBlendedMatchAndTheWholeScreen) {
  SizedMainScene phone(world, 1080, 1920);
  Rect screen = world.Find("Canvas/Language")->rectTransform()->worldRect();
  EXPECT_FLOAT_EQ(screen.y, 0);
  EXPECT_FLOAT_EQ(screen.height, 1920);
  EXPECT_FLOAT_EQ(world.Find("Canvas")->GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.5f);
}

}  // namespace
}  // namespace Velorin
