#include "platform/render/frame_recorder.h"

namespace Velorin {

bool FrameRecorder::Command::operator==(const Command& o) const {
  if (op != o.op || texture != o.texture || version != o.version || !(tint == o.tint)) return false;
  if (!(source == o.source) || !(destination == o.destination)) return false;
  if (vertices.size() != o.vertices.size()) return false;
  for (std::size_t i = 0; i < vertices.size(); ++i)
    if (!(vertices[i].position == o.vertices[i].position) || !(vertices[i].uv == o.vertices[i].uv))
      return false;
  return true;
}

void FrameRecorder::BeginFrame(Color clear) {
  clear_ = clear;
  frame_.clear();
  clips_.clear();
}

void FrameRecorder::DrawTexture(const TexturePtr& texture, Rect source, Rect destination, Color tint) {
  frame_.push_back({Op::Texture, texture, texture ? texture->version() : 0, source, destination, tint, {}});
}

void FrameRecorder::FillRect(Rect destination, Color color) {
  frame_.push_back({Op::Fill, nullptr, 0, {}, destination, color, {}});
}

void FrameRecorder::DrawTriangles(const TexturePtr& texture, const std::vector<Vertex>& vertices,
                                  Color tint) {
  frame_.push_back({Op::Triangles, texture, texture ? texture->version() : 0, {}, {}, tint, vertices});
}

void FrameRecorder::PushClip(Rect clip) {
  clips_.push_back(clips_.empty() ? clip : Intersect(clips_.back(), clip));
  frame_.push_back({Op::PushClip, nullptr, 0, {}, clip, {}, {}});
}

void FrameRecorder::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  frame_.push_back({Op::PopClip, nullptr, 0, {}, {}, {}, {}});
}

Rect FrameRecorder::currentClip() const {
  if (!clips_.empty()) return clips_.back();
  Size s = outputSize();
  return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void FrameRecorder::EndFrame() {
  Size size = outputSize();
  changed_ = !valid_ || !(size == lastSize_) || !(clear_ == lastClear_) || frame_ != last_;
  if (changed_) {
    last_.clear();  // lets the renderer drop the textures only the old picture used
    Replay();
  }
  std::swap(frame_, last_);
  frame_.clear();
  lastSize_ = size;
  lastClear_ = clear_;
  valid_ = true;
}

void FrameRecorder::Replay() {
  target_.BeginFrame(clear_);
  for (const Command& c : frame_) {
    switch (c.op) {
      case Op::Texture:
        target_.DrawTexture(c.texture, c.source, c.destination, c.tint);
        break;
      case Op::Fill:
        target_.FillRect(c.destination, c.tint);
        break;
      case Op::Triangles:
        target_.DrawTriangles(c.texture, c.vertices, c.tint);
        break;
      case Op::PushClip:
        target_.PushClip(c.destination);
        break;
      case Op::PopClip:
        target_.PopClip();
        break;
    }
  }
  target_.EndFrame();
}

void FrameRecorder::Present() {
  if (changed_) target_.Present();
}

}  // namespace Velorin
