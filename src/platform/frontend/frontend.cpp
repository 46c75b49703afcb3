/*
 * Ties a world to a renderer. Attach builds the recorder and drawer on it and installs DrawFrame
 * as the world's draw handler, so drawing happens inside World::Step and the concrete frontend
 * calls PresentFrame afterwards. Without a renderer the world still steps, and captures return
 * null. Detach undoes Attach and may run twice, because each of its steps tolerates what is
 * already gone.
 */
#include "platform/frontend/frontend.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/frame_recorder.h"
#include "platform/render/png_writer.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/text_renderer.h"

namespace Velorin {

Frontend::Frontend(World& world, FrontendOptions options)
    : clearColor(options.clearColor), world_(world), text_(std::make_unique<TextRenderer>()) {
  sceneActivating_ = world_.sceneActivating.Subscribe([this] { CheckScreen(); });
}

Frontend::~Frontend() {
  sceneActivating_.Cancel();
  Detach();
}

void Frontend::Detach() {
  world_.SetDrawHandler({});
  // Another renderer may have become the current one since Attach; only this frontend's own is
  // withdrawn.
  if (renderer_ && ScreenCapture::Current() == renderer_.get()) ScreenCapture::SetCurrent(nullptr);
  drawer_.reset();
  // The hook holds a bare pointer to the recorder, so it is cleared before the recorder is
  // destroyed.
  if (renderer_) renderer_->SetBeforeRead({});
  recorder_.reset();
  renderer_.reset();
}

void Frontend::Attach(std::unique_ptr<SdlRenderer> renderer) {
  renderer_ = std::move(renderer);
  if (!renderer_) return;  // the world still runs; nothing is drawn
  recorder_ = std::make_unique<FrameRecorder>(*renderer_);
  drawer_ = std::make_unique<SceneDrawer>(*recorder_, *text_);
  ScreenCapture::SetCurrent(renderer_.get());
  world_.SetDrawHandler([this] { DrawFrame(); });
}

int Frontend::Run() {
  while (Step()) {}
  return 0;
}

Size Frontend::screenSize() const { return renderer_ ? renderer_->outputSize() : Size{}; }

Renderer* Frontend::renderer() const { return renderer_.get(); }

void Frontend::CheckScreen() {
  Size size = screenSize();
  const Scene* scene = world_.activeScene();
  if (sized_ && size == lastSize_ && scene == lastScene_) return;
  sized_ = true;
  lastSize_ = size;
  lastScene_ = scene;
  // A size of 0x0 (no renderer) is remembered but not reported. A handler set after this check
  // hears nothing until the size or the scene changes.
  if (resize_ && size.width > 0 && size.height > 0) resize_(size.width, size.height);
}

void Frontend::DrawFrame() {
  // A scene loaded during this frame gets its canvas scaled before it is first drawn.
  CheckScreen();
  recorder_->BeginFrame(clearColor);
  drawer_->Draw(world_);
  recorder_->EndFrame();
}

void Frontend::PresentFrame() {
  if (recorder_) recorder_->Present();
}

// With no recorder each frame counts as changed, so the window's loop never starts its long sleep.
bool Frontend::lastFrameChanged() const { return !recorder_ || recorder_->frameChanged(); }

void Frontend::DrawOnlyWhenRead() {
  if (!recorder_) return;
  recorder_->SetDrawOnDemand(true);
  renderer_->SetBeforeRead([recorder = recorder_.get()] { recorder->Flush(); });
}

void Frontend::RedrawNextFrame() {
  if (recorder_) recorder_->Invalidate();
}

TexturePtr Frontend::Capture() {
  if (!renderer_) return nullptr;
  Size s = screenSize();
  return renderer_->ReadPixels({0, 0, static_cast<float>(s.width), static_cast<float>(s.height)});
}

bool Frontend::Screenshot(const std::filesystem::path& path) {
  TexturePtr picture = Capture();
  if (!picture) {
    Log::Error("no picture to save to " + path.string());
    return false;
  }
  return SavePng(*picture, path);
}

}  // namespace Velorin
