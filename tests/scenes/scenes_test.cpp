#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/game_manager.h"
#include "content/game_quiz_data.h"
#include "content/quiz_data.h"
#include "localization/localization_manager.h"
#include "platform/engine/rect_transform.h"
#include "platform/frontend/headless_frontend.h"
#include "platform/resources/resources.h"
#include "platform/social/login_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "play/answer_btns.h"
#include "play/screen_quiz.h"
#include "scenes/scenes.h"
#include "scenes/theme.h"
#include "screens/hyperlink_handler.h"
#include "sound/button_sound.h"
#include "support/scene_world.h"

namespace Velorin {
namespace {

// The game's two scenes over the shipped resources.
class ScenesTest : public Testing::SceneWorld {};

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
  // Taken by reference, so that the iterator found below sees the font that ChangeLanguage fills
  // in. In a copy of the list the font would stay null.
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
  // Going back to English raises the event again, this time with the default font.
  EXPECT_EQ(heard, LocalizationManager::Instance->defaultFont);
}

TEST_F(ScenesTest, NothingOfTheSplashStaysLoadedOnceTheMainSceneIsUp) {
  world.LoadScene(kStartSceneIndex);
  auto* logo = world.Find("SplashCanvas/VelorinLogo")->GetComponent<Image>();
  ASSERT_TRUE(logo->sprite);
  // A weak pointer watches the texture without keeping it alive. A shared pointer here would
  // itself hold the texture, and it could never expire.
  std::weak_ptr<Texture> texture = logo->sprite->texture;
  world.LoadScene(kMainSceneIndex);
  EXPECT_TRUE(texture.expired()) << "the resource cache let the splash logo go";
}

// The main scene on a screen of `width` × `height`, its canvas fitted the way the game does it.
struct SizedMainScene {
  SizedMainScene(World& world, int width, int height)
      : frontend(world, FrontendOptions{.width = width, .height = height}) {
    // The handler looks up the active scene on each call, so it can be installed before the scene
    // is loaded. It captures the world by reference, so the world must outlive the frontend.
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
  // Width scales by 1125 / 1080, about 1.04, and height by 2436 / 1920, about 1.27. Following the
  // width alone keeps the sides from being cut off.
  EXPECT_FLOAT_EQ(scaler->scaleFactor(), 1125.0f / 1080) << "the whole reference width fits";
  // The first run opens the language screen.
  Rect screen = world.Find("Canvas/Language")->rectTransform()->worldRect();
  // Theme insets are in reference units and world rectangles in pixels, so an inset of 100 units
  // would measure about 104 pixels here.
  const float k = scaler->scaleFactor();
  EXPECT_NEAR(screen.y, theme.safeAreaBottom * k, 0.5f);
  EXPECT_NEAR(screen.yMax(), 2436 - theme.safeAreaTop * k, 0.5f);

  // The container is switched on directly, without the menu's open command, and needs a step
  // before its panel is measured.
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
  // At exactly the reference size the screen starts at 0 and keeps all 1920 units, so no safe-area
  // inset is taken off. The match of 0.5 weighs width and height equally.
  EXPECT_FLOAT_EQ(screen.y, 0);
  EXPECT_FLOAT_EQ(screen.height, 1920);
  EXPECT_FLOAT_EQ(world.Find("Canvas")->GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.5f);
}

// Every control of the main scene is heard when it is used: through a ButtonSound, or by a
// sound of its own (the menu's entries, the answers, share), never both.
TEST_F(ScenesTest, EveryControlOfTheMainSceneIsHeardOnce) {
  world.LoadScene(kMainSceneIndex);
  GameObject* canvas = world.Find("Canvas");
  std::vector<Component*> controls;
  for (Button* b : canvas->GetComponentsInChildren<Button>(true)) controls.push_back(b);
  for (Toggle* t : canvas->GetComponentsInChildren<Toggle>(true)) controls.push_back(t);
  for (HyperlinkHandler* h : canvas->GetComponentsInChildren<HyperlinkHandler>(true)) controls.push_back(h);
  ASSERT_GT(controls.size(), 30u);
  GameObject* menu = world.Find("Canvas/Menu");
  for (Component* control : controls) {
    GameObject* object = control->gameObject();
    const bool own = object->GetComponent<PlaysOwnSound>() != nullptr;
    const bool sound = object->GetComponent<ButtonSound>() != nullptr;
    EXPECT_NE(own, sound) << object->name;
    bool inMenu = false;
    for (GameObject* up = object; up; up = up->parent()) inMenu = inMenu || up == menu;
    if (inMenu) {
      EXPECT_TRUE(own) << object->name << ": the menu plays its own sound";
    }
    if (object->GetComponent<AnswerBtns>()) {
      EXPECT_TRUE(own) << object->name;
    }
  }
  // The social login's panel is made later, by the SDK, and its close control is heard too.
  LoginPanel* panel = LoginPanel::Show("BCDF-GHJK", "http://127.0.0.1/social/device", {});
  ASSERT_NE(panel->closeButton, nullptr);
  EXPECT_NE(panel->closeButton->GetComponent<ButtonSound>(), nullptr);
}

// Each state of an answer button: its label reads at 4.5:1 or better on its background, and the
// mark of a right or a wrong answer at 3:1 (a graphic), so colour is never the only sign.
TEST_F(ScenesTest, AnswerButtonsReadInEveryState) {
  world.LoadScene(kMainSceneIndex);
  Screen_Quiz* quiz = Screen_Quiz::Instance.get();
  ASSERT_NE(quiz, nullptr);
  struct State {
    const char* name;
    Color background;
  };
  const State states[] = {{"default", quiz->DefaultColor},
                          {"unselected", quiz->UnselectedColor},
                          {"right", quiz->CorrectColor},
                          {"wrong", quiz->WrongColor}};
  for (const State& state : states) {
    quiz->ChangeAllColorButtons(state.background);
    for (GameObject* object : quiz->AnswerBtns) {
      auto* answer = object->GetComponent<AnswerBtns>();
      ASSERT_TRUE(answer && answer->txt && answer->mark);
      EXPECT_EQ(answer->img->color, state.background);
      EXPECT_GE(Contrast(answer->txt->color, state.background), 4.5) << state.name;
      if (answer->mark->gameObject()->activeSelf()) {
        EXPECT_GE(Contrast(answer->mark->color, state.background), 3.0) << state.name;
      }
    }
  }
  quiz->ChangeAllColorButtons(quiz->CorrectColor);
  EXPECT_TRUE(quiz->AnswerBtns[0]->GetComponent<AnswerBtns>()->mark->gameObject()->activeSelf())
      << "the check stays";
}

// On an ECG strip the marker is a ring centred on the feature, which shows through it, and the
// enlarged strip is at least twice as wide as in the question, opens on the feature and pans.
TEST_F(ScenesTest, StripsAreMarkedByARingAndZoomToTwiceTheirSize) {
  world.LoadScene(kMainSceneIndex);
  Seconds(1);
  Screen_Quiz* quiz = Screen_Quiz::Instance.get();
  const QuizCategory* ecg = GameManager::Instance->FindCategoryIgnoringCase("EC01 ECG");
  ASSERT_TRUE(quiz && ecg);
  auto isStrip = [](const QuizQuestion& q) { return q.question.starts_with("ecg_"); };
  auto first = std::find_if(ecg->questions.begin(), ecg->questions.end(), isStrip);
  ASSERT_NE(first, ecg->questions.end());
  const QuizQuestion& strip = *first;
  const std::vector<GameQuizData> data{GameQuizData("EC01 ECG", "", &strip, {"A", "B", "C"})};
  quiz->Open({data});
  Seconds(1);
  ASSERT_TRUE(quiz->questionOpen());
  ASSERT_TRUE(quiz->pin->sprite && quiz->pin->sprite->texture);
  EXPECT_EQ(quiz->pin->sprite->texture->name(), "ui/ring");
  EXPECT_EQ(quiz->pin->rectTransform()->pivot, (Vector2{0.5f, 0.5f})) << "centred on the feature";
  const float shown = quiz->QuestionImage->rectTransform()->size().x;

  quiz->Zoom();
  Frames(2);
  GameObject* copy = quiz->NewZoomedImage->Find("MainImage");
  ASSERT_NE(copy, nullptr);
  EXPECT_GE(copy->rectTransform()->size().x, 2 * shown);
  auto* pan = quiz->NewZoomedImage->GetComponent<ScrollRect>();
  ASSERT_NE(pan, nullptr);
  EXPECT_TRUE(pan->horizontal);
  EXPECT_FALSE(pan->vertical);
  // The feature is on screen: its point lies inside the visible part of the strip.
  const Rect view = quiz->ZoomImageNewParent->worldRect();
  const Rect image = copy->rectTransform()->worldRect();
  const float x = image.x + strip.pin.x * image.width;
  EXPECT_GE(x, view.x);
  EXPECT_LE(x, view.x + view.width);
  quiz->ExitZoom();
  EXPECT_EQ(quiz->pin->sprite->texture->name(), "ui/ring");
}

}  // namespace
}  // namespace Velorin
