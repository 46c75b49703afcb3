#pragma once
// The Renderer over SDL2's SDL_Renderer, in two forms:
//   - for a window: accelerated and vsynced. Frames are drawn into an off-screen target of the
//     window's drawable size and copied to the window by Present, so the finished frame can be
//     read back at any time (the back buffer is undefined after a present);
//   - in memory: SDL's software renderer drawing into a surface. It needs no display and no
//     video subsystem, so tests and headless runs use it.
//
// Both keep their picture between frames (the surface, the off-screen target), so partial frames
// redraw into it. Opaque fills are drawn without blending, which the software renderer does at
// the speed of a memory fill.
//
// Textures are uploaded on first use and cached per Texture; a cached copy is refreshed when the
// texture's version changes and dropped at the next frame once the Texture is gone. The memory
// renderer blends pictures from the Texture's own pixels, so it keeps no copy of them beside.
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Velorin {

class SdlRenderer : public Renderer {
 public:
  // Null (with the error logged) when SDL cannot make the renderer.
  static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window);
  static std::unique_ptr<SdlRenderer> CreateSoftware(int width, int height);
  ~SdlRenderer() override;

  // The memory renderer's surface takes the new size (its picture is cleared); a window
  // renderer follows its window by itself.
  void Resize(int width, int height);

  Size outputSize() const override;
  bool drawsWholePixels() const override;
  void BeginFrame(Color clear) override;
  bool BeginPartialFrame(Color clear, Rect area) override;
  void DrawTexture(const TexturePtr& texture, Rect source, Rect destination, Color tint) override;
  void FillRect(Rect destination, Color color) override;
  void DrawTriangles(const TexturePtr& texture, const std::vector<Vertex>& vertices, Color tint) override;
  void PushClip(Rect clip) override;
  void PopClip() override;
  Rect currentClip() const override;
  void EndFrame() override;
  void Present() override;
  TexturePtr ReadPixels(Rect screenRect) override;

  // Runs before every read of the picture, so that a frame recorded but not drawn yet is drawn
  // first (see FrameRecorder::SetDrawOnDemand).
  void SetBeforeRead(std::function<void()> beforeRead);

  // How many textures have a copy on the graphics side.
  std::size_t cachedTextureCount() const;
  // How many uploads (new or refreshed copies) happened since the renderer was made.
  std::size_t uploadCount() const;
  SDL_Renderer* sdl() const;

 private:
  struct Impl;
  explicit SdlRenderer(std::unique_ptr<Impl> impl);
  bool FitWindow();

  std::unique_ptr<Impl> impl_;
};

}  // namespace Velorin
