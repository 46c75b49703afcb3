#pragma once
// Sits between the scene drawer and a real renderer and keeps the draw commands of a frame. When
// a frame asks for exactly what the last one drew (same textures at the same versions, same
// rectangles, tints and clips, same output size), nothing is drawn or presented again: an idle
// screen then costs the walk over the scene and nothing on the graphics side.
#include <memory>
#include <vector>

#include "platform/render/renderer.h"

namespace Velorin {

class FrameRecorder : public Renderer {
 public:
  explicit FrameRecorder(Renderer& target) : target_(target) {}

  // True when the last EndFrame drew (and the next Present should show) a new picture.
  bool frameChanged() const { return changed_; }
  // The next frame is drawn whatever it holds (after the picture was disturbed elsewhere).
  void Invalidate() { valid_ = false; }

  Size outputSize() const override { return target_.outputSize(); }
  void BeginFrame(Color clear) override;
  void DrawTexture(const TexturePtr& texture, Rect source, Rect destination, Color tint) override;
  void FillRect(Rect destination, Color color) override;
  void DrawTriangles(const TexturePtr& texture, const std::vector<Vertex>& vertices, Color tint) override;
  void PushClip(Rect clip) override;
  void PopClip() override;
  Rect currentClip() const override;
  void EndFrame() override;
  // Shows the frame only when it changed.
  void Present() override;
  TexturePtr ReadPixels(Rect screenRect) override { return target_.ReadPixels(screenRect); }

 private:
  enum class Op { Texture, Fill, Triangles, PushClip, PopClip };
  struct Command {
    Op op;
    TexturePtr texture;
    std::uint64_t version = 0;
    Rect source, destination;
    Color tint;
    std::vector<Vertex> vertices;
    bool operator==(const Command& o) const;
  };

  void Replay();

  Renderer& target_;
  Color clear_;
  Color lastClear_;
  Size lastSize_;
  std::vector<Command> frame_;
  std::vector<Command> last_;
  std::vector<Rect> clips_;
  bool valid_ = false;
  bool changed_ = false;
};

}  // namespace Velorin
