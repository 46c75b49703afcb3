#pragma once
// What runs a world frame by frame and shows it: the window frontend (a real window, the real
// clock, mouse, touch and keyboard) or the headless one (a picture in memory and a fake clock).
// Both draw the world's UI with the scene drawer in the world's draw step, and both can capture
// the screen. The automation runner drives either through this interface.
//
// The app decides which object is the canvas: it sets a resize handler, which the frontend calls
// with the screen's size in pixels before the first frame, whenever the size changes, and when a
// new scene has become the active one (its canvas needs scaling too).
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/texture.h"
#include "platform/render/renderer.h"

namespace Velorin {

class FrameRecorder;
class Scene;
class SceneDrawer;
class SdlRenderer;
class TextRenderer;
class World;

struct FrontendOptions {
  int width = 540;  // window points (window) or pixels (headless); portrait like a phone
  int height = 960;
  const char* title = "Velorin";
  Color clearColor = Color::Black();
  // Headless: draw every frame, read or not (benchmarks of drawing), instead of only the frames
  // whose pixels are read.
  bool drawEveryFrame = false;
};

class Frontend {
 public:
  using ResizeHandler = std::function<void(int width, int height)>;

  virtual ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  World& world() const { return world_; }

  // One frame: input, World::Step (which draws), then the picture is shown. False once the
  // frontend has been asked to quit (the window closed, Quit called).
  virtual bool Step() = 0;
  // Steps until asked to quit; returns the process's exit code.
  int Run();
  void Quit() { quit_ = true; }
  bool quitting() const { return quit_; }

  // Seconds on the frontend's clock: real time for the window, frames × 1/60 headless.
  virtual double clock() const = 0;
  // The time one Step lets pass on that clock, as far as it is known in advance.
  virtual float frameTime() const { return 1.0f / 60; }
  // The drawn screen in pixels (what world coordinates measure).
  Size screenSize() const;

  void SetResizeHandler(ResizeHandler handler) { resize_ = std::move(handler); }
  // Calls the resize handler when the screen size or the active scene changed since last time.
  // Every frame does this first; call it to place things on screen before the first frame.
  void CheckScreen();

  // The last finished frame, whole; null before the first frame.
  TexturePtr Capture();
  // Writes the last finished frame as a PNG; false, with the error logged, when it cannot.
  bool Screenshot(const std::filesystem::path& path);

  Renderer* renderer() const;
  SceneDrawer* drawer() const { return drawer_.get(); }
  TextRenderer& text() const { return *text_; }

  Color clearColor = Color::Black();

 protected:
  Frontend(World& world, FrontendOptions options);
  // Takes the renderer and starts drawing the world with it. Call once, from the constructor of
  // the concrete frontend.
  void Attach(std::unique_ptr<SdlRenderer> renderer);
  // Stops drawing and destroys the renderer; a frontend whose window dies before the base class
  // calls it first.
  void Detach();
  SdlRenderer* sdlRenderer() const { return renderer_.get(); }
  // Shows the frame just drawn, unless it is the picture already on show.
  void PresentFrame();
  // Whether the last frame drew anything the frame before it had not.
  bool lastFrameChanged() const;
  // The next frame is drawn and shown even when it looks like the last (the window was exposed).
  void RedrawNextFrame();
  // Frames are drawn only when their pixels are read (a capture, a screenshot, a read of the
  // screen by the game): for a frontend nobody watches.
  void DrawOnlyWhenRead();

 private:
  void DrawFrame();

  World& world_;
  bool quit_ = false;
  ResizeHandler resize_;
  Size lastSize_;
  const Scene* lastScene_ = nullptr;
  bool sized_ = false;
  Subscription sceneActivating_;  // a new scene's canvases are fitted before it starts
  // Destroyed in reverse order: the drawer before the text renderer, both before the renderer.
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<FrameRecorder> recorder_;
  std::unique_ptr<TextRenderer> text_;
  std::unique_ptr<SceneDrawer> drawer_;
};

}  // namespace Velorin
