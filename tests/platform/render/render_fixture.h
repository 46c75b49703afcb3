#pragma once
// A headless frontend of 200 × 200 pixels over the test world, with a canvas at scale 1 (canvas
// units are screen pixels), an event system, the packaged font, and helpers to place coloured
// boxes, to ask for a line of text and to read the last frame's pixels from the bottom-left.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/frontend/headless_frontend.h"
#include "platform/render/scene_drawer.h"
#include "platform/resources/assets.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_fixture.h"
#include "support/test_world.h"

namespace Velorin::Testing {

inline std::shared_ptr<FontAsset> LoadTestFont(const std::string& file = "DejaVuSans.ttf") {
  auto font = std::make_shared<FontAsset>();
  font->name = file;
  font->path = std::string(VELORIN_RESOURCES) + "/fonts/" + file;
  std::ifstream in(font->path, std::ios::binary);
  font->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return font;
}

// One span of text in `font` at 16 pixels, in a box of `width` × `height`.
inline TextRequest OneSpan(const std::shared_ptr<FontAsset>& font, std::string text, float width,
                           float height) {
  TextRequest r;
  r.font = font;
  r.spans.resize(1);
  r.spans[0].text = std::move(text);
  r.fontSize = 16;
  r.width = width;
  r.height = height;
  return r;
}

// A texture of one colour.
inline TexturePtr SolidTexture(int w, int h, Rgba8 colour) {
  auto t = std::make_shared<Texture>(w, h, "solid");
  t->Fill(colour);
  return t;
}

class RenderTest : public TestWorld {
 protected:
  static constexpr int kSize = 200;
  static constexpr Rgba8 kRed{255, 0, 0, 255};
  static constexpr Rgba8 kGreen{0, 255, 0, 255};
  static constexpr Rgba8 kBlue{0, 0, 255, 255};
  static constexpr Rgba8 kClear{0, 0, 0, 255};

  RenderTest() : frontend(world, {kSize, kSize}) {
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {kSize, kSize};
    frontend.SetResizeHandler(
        [this](int w, int h) { scaler->Apply(static_cast<float>(w), static_cast<float>(h)); });
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    font = LoadTestFont();
    frontend.drawer()->SetDefaultFont(font);
  }

  static GameObject* Box(std::string name, GameObject* parent, Rect rect) {
    return Testing::Box(std::move(name), parent, rect);
  }
  // An untextured image of one colour.
  static Image* ColourBox(std::string name, GameObject* parent, Rect rect, Color colour) {
    auto* image = Box(std::move(name), parent, rect)->AddComponent<Image>();
    image->color = colour;
    return image;
  }

  // Draws one frame and keeps its picture.
  void Draw() {
    frontend.Step();
    frame = frontend.Capture();
    ASSERT_TRUE(frame);
  }
  // A pixel of the last frame, with y from the bottom as world coordinates have it.
  Rgba8 At(int x, int y) const { return frame->GetPixel(x, kSize - 1 - y); }
  // How many pixels of the last frame inside (or outside) a screen rectangle differ from `base`.
  int Inked(Rect r, bool inside, Rgba8 base = kClear) const {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        bool in = r.Contains({x + 0.5f, y + 0.5f});
        if (in == inside && !(At(x, y) == base)) ++n;
      }
    return n;
  }

  HeadlessFrontend frontend;
  GameObject* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
  EventSystem* events = nullptr;
  std::shared_ptr<FontAsset> font;
  TexturePtr frame;
};

// Channels equal within ±2, alpha ignored.
MATCHER_P(NearRgb, expected, "") {
  auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
  *result_listener << "is (" << int(arg.r) << ", " << int(arg.g) << ", " << int(arg.b) << ")";
  return near(arg.r, expected.r) && near(arg.g, expected.g) && near(arg.b, expected.b);
}

}  // namespace Velorin::Testing
