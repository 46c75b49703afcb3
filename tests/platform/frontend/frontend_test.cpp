#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/frontend/window_frontend.h"
#include "platform/render/render_fixture.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/sdl_renderer.h"

namespace Velorin {
namespace {

using Testing::NearRgb;

class HeadlessFrontendTest : public Testing::RenderTest {};

TEST_F(HeadlessFrontendTest, EachStepIsOneSixtiethOfASecond) {
  for (int i = 0; i < 30; ++i) frontend.Step();
  EXPECT_DOUBLE_EQ(frontend.clock(), 0.5);
  EXPECT_NEAR(Time::unscaledTime(), 0.5f, 1e-4);
}

TEST_F(HeadlessFrontendTest, TheResizeHandlerHearsTheSizeAndEveryNewScene) {
  std::vector<Size> heard;
  frontend.SetResizeHandler([&](int w, int h) { heard.push_back({w, h}); });
  frontend.Step();
  frontend.Step();
  EXPECT_THAT(heard, testing::ElementsAre(Size{200, 200}));

  frontend.Resize(120, 300);
  frontend.Step();
  EXPECT_EQ(heard.back(), (Size{120, 300}));

  // A new scene is fitted as it becomes active, before any of its objects starts.
  world.RegisterScene(1, "Next", [](Scene&) { GameObject::Create("Root"); });
  heard.clear();
  world.LoadScene(1);
  EXPECT_EQ(heard.size(), 1u);
  frontend.Step();
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(HeadlessFrontendTest, ScreenshotsAreReadablePngsOfTheLastFrame) {
  ColourBox("Box", canvas, {0, 0, 100, 50}, Color::Red());
  frontend.Step();
  auto dir = std::filesystem::path(VELORIN_BINARY_DIR) / "test-output";
  std::filesystem::create_directories(dir);
  auto file = dir / "headless_frontend_shot.png";
  std::filesystem::remove(file);
  ASSERT_TRUE(frontend.Screenshot(file));

  SdlSurfacePtr png(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->w, 200);
  EXPECT_EQ(png->h, 200);
  SdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0));
  auto pixel = [&](int x, int y) {
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return Rgba8{p[0], p[1], p[2], p[3]};
  };
  EXPECT_THAT(pixel(10, 190), NearRgb(kRed));  // the bottom-left box, in rows from the top
  EXPECT_THAT(pixel(10, 10), NearRgb(kClear));

  EXPECT_FALSE(frontend.Screenshot(dir / "no such folder" / "x.png"));
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "cannot write"));
}

// The window frontend on SDL's dummy video driver: a real window and renderer without a
// display, fed with SDL events as a desktop would send them. With the software render driver no
// GL library is loaded.
class WindowFrontendTest : public Testing::TestWorld {
 protected:
  WindowFrontendTest() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    frontend = WindowFrontend::Create(world, {100, 200});
    world.SetInputRouter([this](const InputEvent& e) { received.push_back(e); });
  }
  ~WindowFrontendTest() override {
    frontend.reset();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  }

  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  std::unique_ptr<WindowFrontend> frontend;
  std::vector<InputEvent> received;
};

// A window asked larger than the display opens as large as fits, in the same shape.
TEST(WindowSizeTest, ASizeLargerThanTheDisplayFitsItKeepingTheShape) {
  struct Case {
    Size wanted, area, opened;
  };
  const Case cases[] = {
      {{540, 960}, {1920, 1040}, {540, 960}},     // fits: unchanged
      {{1125, 2436}, {1920, 1040}, {480, 1040}},  // too tall: the height decides
      {{2000, 1000}, {1280, 1040}, {1280, 640}},  // too wide: the width decides
      {{1125, 2436}, {1000, 1000}, {461, 1000}},  // rounded down, so it still fits
      {{540, 960}, {0, 0}, {540, 960}},           // no display known: as asked
  };
  for (const Case& c : cases) {
    const Size opened = WindowFrontend::FitWithin(c.wanted, c.area);
    EXPECT_EQ(opened, c.opened) << c.wanted.width << "x" << c.wanted.height << " in " << c.area.width << "x"
                                << c.area.height << " gave " << opened.width << "x" << opened.height;
  }
}

TEST_F(WindowFrontendTest, SdlEventsBecomeInputInPixelsFromTheBottomLeft) {
  if (!frontend) GTEST_SKIP() << "no dummy video driver";
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 30;
  Push(e);
  e.button.which = SDL_TOUCH_MOUSEID;  // made up from a touch: ignored
  Push(e);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 77;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  Push(f);
  f.tfinger.fingerId = 78;
  Push(f);
  f.type = SDL_FINGERUP;
  f.tfinger.fingerId = 77;
  Push(f);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  Push(k);
  k.key.keysym.sym = SDLK_F1;  // not one of ours
  Push(k);
  frontend->Step();

  ASSERT_EQ(received.size(), 5u);
  EXPECT_EQ(received[0].type, InputType::PointerDown);
  EXPECT_EQ(received[0].pointerId, 0);
  EXPECT_EQ(received[0].position, (Vector2{10, 170}));
  EXPECT_EQ(received[1].pointerId, 1);
  EXPECT_EQ(received[1].position, (Vector2{50, 150}));
  EXPECT_EQ(received[2].pointerId, 2);
  EXPECT_EQ(received[3].type, InputType::PointerUp);
  EXPECT_EQ(received[3].pointerId, 1);
  EXPECT_EQ(received[4].key, Key::Escape);

  received.clear();
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 79;  // takes the freed id
  Push(f);
  frontend->Step();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].pointerId, 1);
}

// No input field has the focus here, so SDL's text input is off: the digits and letters must
// still arrive, as keys.
TEST_F(WindowFrontendTest, KeysArriveAsKeysWithoutAFocusedField) {
  if (!frontend) GTEST_SKIP() << "no dummy video driver";
  const std::pair<SDL_Keycode, Key> cases[] = {
      {SDLK_0, Key::Digit0},    {SDLK_7, Key::Digit7},     {SDLK_KP_3, Key::Digit3},
      {SDLK_KP_0, Key::Digit0}, {SDLK_a, Key::A},          {SDLK_z, Key::Z},
      {SDLK_SPACE, Key::Space}, {SDLK_TAB, Key::Tab},      {SDLK_AC_BACK, Key::Escape},
      {SDLK_UP, Key::Up},       {SDLK_DOWN, Key::Down},    {SDLK_LEFT, Key::Left},
      {SDLK_RIGHT, Key::Right}, {SDLK_RETURN, Key::Enter},
  };
  for (const auto& [sym, key] : cases) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = sym;
    Push(k);
  }
  frontend->Step();
  ASSERT_EQ(received.size(), std::size(cases));
  for (std::size_t i = 0; i < received.size(); ++i) {
    EXPECT_EQ(received[i].type, InputType::Key);
    EXPECT_EQ(received[i].key, cases[i].second) << "case " << i << ": " << KeyName(cases[i].second);
  }
}

TEST_F(WindowFrontendTest, TheLastFrameCanBeCapturedAfterItWasShown) {
  if (!frontend) GTEST_SKIP() << "no dummy video driver";
  auto* box = GameObject::Create("Box");
  auto* rt = box->rectTransform();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->sizeDelta = {50, 50};
  box->AddComponent<Image>()->color = Color::Red();
  frontend->Step();
  TexturePtr shot = frontend->Capture();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 100);
  EXPECT_EQ(shot->height(), 200);
  EXPECT_THAT(shot->GetPixel(10, 190), NearRgb(Rgba8{255, 0, 0, 255}));
  EXPECT_THAT(shot->GetPixel(90, 10), NearRgb(Rgba8{0, 0, 0, 255}));
}

TEST_F(WindowFrontendTest, ClosingTheWindowStopsTheLoop) {
  if (!frontend) GTEST_SKIP() << "no dummy video driver";
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
  EXPECT_EQ(frontend->Run(), 0);
  EXPECT_TRUE(frontend->quitting());
}

// Without an accelerated renderer (the dummy driver has no OpenGL; a software rasteriser is
// treated alike) a window is drawn in memory and shown through its framebuffer, and a partial
// frame sends only its own area to the window.
TEST(WindowSurfaceTest, AWindowWithoutAcceleratedRendererShowsWhatWasDrawnAndOnlyWhatChanged) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video driver";
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 100, 80, 0);
  ASSERT_TRUE(window) << SDL_GetError();
  LogCapture log;
  {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::CreateForWindow(window);
    ASSERT_TRUE(renderer);
    EXPECT_TRUE(log.ContainsPrefix(LogLevel::Info, "no accelerated renderer"));
    EXPECT_EQ(renderer->outputSize(), (Size{100, 80}));

    SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_TRUE(shown);
    auto at = [&](int x, int y) {  // from the top-left, as the window holds it
      Uint32 p = static_cast<Uint32*>(shown->pixels)[y * shown->pitch / 4 + x];
      Uint8 r, g, b;
      SDL_GetRGB(p, shown->format, &r, &g, &b);
      return Rgba8{r, g, b, 255};
    };
    renderer->BeginFrame(Color::Black());
    renderer->FillRect({0, 0, 100, 80}, Color::Red());
    renderer->EndFrame();
    renderer->Present();
    EXPECT_THAT(at(50, 40), NearRgb(Rgba8{255, 0, 0, 255}));

    // Paint the window by hand outside the area, then draw the area alone.
    SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 255));
    ASSERT_TRUE(renderer->BeginPartialFrame(Color::Black(), {0, 0, 20, 20}));
    renderer->FillRect({0, 0, 20, 20}, Color{0, 1, 0, 1});
    renderer->EndFrame();
    renderer->Present();
    EXPECT_THAT(at(5, 75), NearRgb(Rgba8{0, 255, 0, 255})) << "the area reached the window";
    EXPECT_THAT(at(50, 20), NearRgb(Rgba8{0, 0, 255, 255})) << "and nothing else was copied";
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
}  // namespace Velorin
