#include <gtest/gtest.h>

#include <algorithm>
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

TEST_F(ScenesTest, MainSceneShowsTheTitleInTheThemeAndLinksInTheLinkColour) {
  world.LoadScene(kMainSceneIndex);
  auto* title = world.Find("Canvas/Home/Title")->GetComponent<Text>();
  EXPECT_EQ(title->text, "Velorin");
  EXPECT_EQ(title->fontSize, theme.fontSizes.title);
  EXPECT_EQ(title->color, theme.colors.text);
  EXPECT_EQ(world.Find("Canvas/Background")->GetComponent<Image>()->color, theme.colors.background);

  bool linkTag = false;
  for (const auto& tag : GameManager::Instance->tags)
    if (tag.tag == "$LINKCOLOR") linkTag = tag.value == "#3399FF";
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
