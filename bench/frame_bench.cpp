// One headless frame (540 × 960, software renderer) of a screen with 200 labels and 50 images:
// unchanged from frame to frame, where only cached pictures are drawn, next to a frame in which
// every label's text changes, so every label is laid out and rasterised again.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/world.h"
#include "platform/frontend/headless_frontend.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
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

struct Screen {
  World world;
  HeadlessFrontend frontend{world};
  std::vector<Text*> labels;

  Screen() {
    Resources::SetRoot(VELORIN_RESOURCES);
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    frontend.SetResizeHandler(
        [scaler](int w, int h) { scaler->Apply(static_cast<float>(w), static_cast<float>(h)); });

    std::vector<TexturePtr> textures;
    for (int i = 0; i < 10; ++i) {
      auto t = std::make_shared<Texture>(64, 64, "picture");
      t->Fill({static_cast<std::uint8_t>(i * 25), 120, 200, 255});
      textures.push_back(t);
    }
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
  Screen screen;
  for (auto _ : state) screen.frontend.Step();
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMillisecond);

void BM_EveryLabelChanges(benchmark::State& state) {
  Screen screen;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < screen.labels.size(); ++i)
      screen.labels[i]->text = "Label " + std::to_string(i) + " frame " + std::to_string(frame);
    screen.frontend.Step();
  }
}
BENCHMARK(BM_EveryLabelChanges)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
