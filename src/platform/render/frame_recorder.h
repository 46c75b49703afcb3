#pragma once
// Sits between the scene drawer and a real renderer and keeps the draw commands of a frame, each
// with the clip it was drawn under. At the end of a frame it compares them with the last frame's:
//   - the same commands (same textures at the same versions, rectangles, tints and clips, same
//     output size and clear colour): nothing is drawn or presented again, so an idle screen
//     costs the walk over the scene and nothing on the graphics side;
//   - some commands differ: only the screen areas they touch, in the last frame and in this one,
//     are redrawn (dirty regions), into the picture the renderer kept. Everything that changes
//     shows up as a changed, added or removed command: a new text or texture, a move, a hidden
//     or destroyed object, a canvas group's alpha (in the tints), a mask (in the clips);
//   - the first frame, a new size or clear colour, an invalidation, dirty areas that cover most
//     of the screen, or a renderer that cannot keep its picture: the whole frame is redrawn.
//
// Why areas suffice: a pixel outside every dirty area is covered by the same commands, in the
// same order, with the same clips, in both frames, so redrawing it would give what it holds. The
// areas are widened to whole pixels and one pixel more, so rounding in the backend stays inside.
#include <memory>
#include <vector>

#include "platform/render/renderer.h"

namespace Velorin {

class FrameRecorder : public Renderer {
 public:
  // At most this many separate areas are redrawn; more are merged.
  static constexpr std::size_t kMaxAreas = 12;
  // Dirty areas covering more than this share of the output redraw the whole frame at once.
  static constexpr float kWholeFrameShare = 0.6f;

  explicit FrameRecorder(Renderer& target) : target_(target) {}

  // True when the last EndFrame drew (and the next Present should show) a new picture.
  bool frameChanged() const { return changed_; }
  // What the last EndFrame redrew: nothing for an unchanged frame, the whole output for a full
  // redraw, else the dirty areas.
  const std::vector<Rect>& redrawnAreas() const { return redrawn_; }
  // The next frame is drawn whole whatever it holds (after the picture was disturbed elsewhere).
  void Invalidate() { valid_ = false; }
  // On demand, frames are recorded but not drawn: the last one is drawn, whole, by Flush, which
  // whoever reads the target's pixels calls first. Where nobody looks at most frames (headless
  // runs between screenshots) they cost the walk over the scene and nothing more.
  void SetDrawOnDemand(bool onDemand);
  bool drawOnDemand() const { return onDemand_; }
  // Draws the last finished frame into the target when it has not been drawn yet.
  void Flush();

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
  enum class Op { Texture, Fill, Triangles };
  struct Command {
    Op op = Op::Fill;
    TexturePtr texture;
    std::uint64_t version = 0;
    Rect source, destination;
    Color tint;
    std::vector<Vertex> vertices;
    bool clipped = false;
    Rect clip;
    Rect bounds;  // the whole pixels it may touch
    bool operator==(const Command& o) const;
  };

  Command& Record(Op op, const TexturePtr& texture, Color tint);
  void Finish(Command& c, Rect area);
  void FindDirtyAreas();
  void AddDirty(Rect area);
  void ReplayWhole();
  // Draws the first `count` of `commands` that touch `area` (null: all of them) into the frame
  // begun on the target.
  void ReplayCommands(const std::vector<Command>& commands, std::size_t count, const Rect* area);

  Renderer& target_;
  Color clear_;
  Color lastClear_;
  Size lastSize_;
  // Commands are reused from frame to frame, so a steady screen allocates nothing.
  std::vector<Command> frame_;
  std::size_t used_ = 0;
  std::vector<Command> last_;
  std::vector<Rect> clips_;
  std::vector<Rect> dirty_;
  std::vector<Rect> redrawn_;
  bool valid_ = false;
  bool changed_ = false;
  bool onDemand_ = false;
  bool pending_ = false;  // on demand: last_ holds a frame the target has not drawn
};

}  // namespace Velorin
