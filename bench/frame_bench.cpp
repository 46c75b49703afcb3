// Headless frames (540 × 960, software renderer). The quiz-like screen holds 200 labels and 50
// images; its cases are a frame that looks like the last one (the frame recorder skips it), a
// frame in which only one small label changes (the quiz clock), a frame in which every label's
// text changes (each is laid out and rasterised again) and a full redraw of the same screen for
// comparison (a new clear colour changes every pixel). The splash-like screen is an opaque
// full-screen background with two logos whose canvas groups fade, one step a frame; the
// full-screen fade is the whole screen under one fading group.
#include <benchmark/benchmark.h>
#include <cmath>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/world.h"
#include "platform/frontend/headless_frontend.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace {

using namespace Velorin;

constexpr int kLabels = 200;
constexpr int kImages = 50;

GameObject* Box(const std::string& name, GameObject* parent, Rect r) {
  auto* go = GameObject::Create(name, parent);
  auto* rt = go->rectTransform();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {r.x, r.y};
  rt->sizeDelta = {r.width, r.height};
  return go;
}

TexturePtr Picture(std::uint8_t red) {
  auto t = std::make_shared<Texture>(64, 64, "picture");
  t->Fill({red, 120, 200, 255});
  return t;
}

struct Screen {
  World world;
  // Every frame drawn, as a window draws it: the figures are of drawing.
  HeadlessFrontend frontend{world, FrontendOptions{.drawEveryFrame = true}};
  GameObject* canvas = nullptr;

  Screen() {
    Resources::SetRoot(VELORIN_RESOURCES);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    frontend.SetResizeHandler(
        [scaler](int w, int h) { scaler->Apply(static_cast<float>(w), static_cast<float>(h)); });
  }
};

struct QuizScreen : Screen {
  std::vector<Text*> labels;

  QuizScreen() {
    std::vector<TexturePtr> textures;
    for (int i = 0; i < 10; ++i) textures.push_back(Picture(static_cast<std::uint8_t>(i * 25)));
    for (int i = 0; i < kImages; ++i) {
      auto* image =
          Box("Image", canvas, {static_cast<float>(i % 5) * 216, static_cast<float>(i / 5) * 192, 200, 180})
              ->AddComponent<Image>();
      image->sprite = Sprite::Create(textures[static_cast<std::size_t>(i % 10)], {0, 0, 64, 64});
    }
    for (int i = 0; i < kLabels; ++i) {
      auto* label =
          Box("Label", canvas, {static_cast<float>(i % 4) * 270, static_cast<float>(i / 4) * 38, 260, 36})
              ->AddComponent<Text>();
      label->text = "Label " + std::to_string(i);
      label->fontSize = 30;
      label->color = Color::Black();
      labels.push_back(label);
    }
    frontend.Step();
  }
};

void BM_UnchangedFrame(benchmark::State& state) {
  QuizScreen screen;
  for (auto _ : state) screen.frontend.Step();
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMillisecond);

void BM_FullRedraw(benchmark::State& state) {
  QuizScreen screen;
  int frame = 0;
  for (auto _ : state) {
    screen.frontend.clearColor = ++frame % 2 ? Color{0.1f, 0.1f, 0.1f, 1} : Color::Black();
    screen.frontend.Step();
  }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_OneSmallLabelChanges(benchmark::State& state) {
  QuizScreen screen;
  Text* clock = screen.labels[101];  // in the middle, over the pictures
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    clock->text = "0:" + std::to_string(10 + frame % 50);
    screen.frontend.Step();
  }
}
BENCHMARK(BM_OneSmallLabelChanges)->Unit(benchmark::kMillisecond);

void BM_EveryLabelChanges(benchmark::State& state) {
  QuizScreen screen;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < screen.labels.size(); ++i)
      screen.labels[i]->text = "Label " + std::to_string(i) + " frame " + std::to_string(frame);
    screen.frontend.Step();
  }
}
BENCHMARK(BM_EveryLabelChanges)->Unit(benchmark::kMillisecond);

// Nine labels breathing (their scale animating) over the screen, as the home screen's word cloud
// does: the pictures of their texts are kept and stretched, not set again each frame.
void BM_NineLabelsBreathe(benchmark::State& state) {
  QuizScreen screen;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < 9; ++i) {
      float s = 1 + 0.2f * std::sin(0.05f * static_cast<float>(frame + 7 * static_cast<int>(i)));
      screen.labels[i * 20]->rectTransform()->localScale = {s, s};
    }
    screen.frontend.Step();
  }
}
BENCHMARK(BM_NineLabelsBreathe)->Unit(benchmark::kMillisecond);

struct SplashScreen : Screen {
  std::vector<CanvasGroup*> groups;
  CanvasGroup* whole = nullptr;

  SplashScreen() {
    whole = canvas->AddComponent<CanvasGroup>();
    auto* background = Box("Background", canvas, {0, 0, 1080, 1920})->AddComponent<Image>();
    background->color = Color::White();
    for (float y : {1100.0f, 400.0f}) {
      auto* logo = Box("Logo", canvas, {90, y, 900, 500});
      logo->AddComponent<Image>()->sprite = Sprite::Create(Picture(200), {0, 0, 64, 64});
      groups.push_back(logo->AddComponent<CanvasGroup>());
    }
    frontend.Step();
  }
};

void BM_SplashFadeStep(benchmark::State& state) {
  SplashScreen screen;
  int frame = 0;
  for (auto _ : state) {
    float alpha = static_cast<float>(++frame % 60) / 60;
    for (auto* group : screen.groups) group->alpha = alpha;
    screen.frontend.Step();
  }
}
BENCHMARK(BM_SplashFadeStep)->Unit(benchmark::kMillisecond);

void BM_FullScreenFadeStep(benchmark::State& state) {
  SplashScreen screen;
  int frame = 0;
  for (auto _ : state) {
    screen.whole->alpha = static_cast<float>(++frame % 60) / 60;
    screen.frontend.Step();
  }
}
BENCHMARK(BM_FullScreenFadeStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
