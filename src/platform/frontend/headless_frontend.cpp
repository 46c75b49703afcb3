/*
 * Steps a world by a fixed 1/60 s per frame without waiting for real time: after 90 steps the
 * clock reads 1.5 s.
 */
#include "platform/frontend/headless_frontend.h"

#include "platform/engine/world.h"
#include "platform/render/sdl_renderer.h"

namespace Velorin {

HeadlessFrontend::HeadlessFrontend(World& world, FrontendOptions options) : Frontend(world, options) {
  Attach(SdlRenderer::CreateSoftware(options.width, options.height));
  if (!options.drawEveryFrame) DrawOnlyWhenRead();
}

HeadlessFrontend::~HeadlessFrontend() = default;

bool HeadlessFrontend::Step() {
  if (quitting()) return false;
  CheckScreen();
  world().Step(kFrameTime);
  ++frames_;
  PresentFrame();
  return !quitting();
}

void HeadlessFrontend::Resize(int width, int height) {
  // Without a renderer there is nothing to resize, and the new size is dropped.
  if (auto* r = sdlRenderer()) r->Resize(width, height);
}

}  // namespace Velorin
