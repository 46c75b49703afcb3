/*
 * Records a frame's draw calls as commands, compares them with the previous frame's and replays to
 * the target only what touches a changed area. Between BeginFrame and EndFrame each draw call
 * takes a command from Record, fills it in and has Finish work out its bounds. EndFrame turns the
 * differences into dirty areas, replays, and swaps the two lists so that this frame is the base of
 * the next comparison; Present comes after it. When drawing on demand, EndFrame only stores the
 * frame and Flush draws it.
 */
#include "platform/render/frame_recorder.h"

#include <algorithm>
#include <cmath>

namespace Velorin {
namespace {

// Out to whole pixels, and one pixel more on every side.
Rect Widen(Rect r) {
  // A span from 10.4 to 20.2 becomes 9 to 22, which leaves room for the target's own rounding at
  // the edges.
  float x0 = std::floor(r.xMin()) - 1, y0 = std::floor(r.yMin()) - 1;
  float x1 = std::ceil(r.xMax()) + 1, y1 = std::ceil(r.yMax()) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Union(Rect a, Rect b) {
  float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
  float x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Empty(Rect r) { return r.width <= 0 || r.height <= 0; }
float Area(Rect r) { return r.width * r.height; }
bool Overlap(Rect a, Rect b) { return !Empty(Intersect(a, b)); }

}  // namespace

bool FrameRecorder::Command::operator==(const Command& o) const {
  if (op != o.op || texture != o.texture || version != o.version || !(tint == o.tint)) return false;
  if (!(source == o.source) || !(destination == o.destination)) return false;
  // Commands are reused and Record leaves an old clip in an unclipped one, so the clip counts only
  // when both are clipped. The version tells apart two states of one texture object.
  if (clipped != o.clipped || (clipped && !(clip == o.clip))) return false;
  if (vertices.size() != o.vertices.size()) return false;
  for (std::size_t i = 0; i < vertices.size(); ++i)
    if (!(vertices[i].position == o.vertices[i].position) || !(vertices[i].uv == o.vertices[i].uv))
      return false;
  return true;
}

void FrameRecorder::BeginFrame(Color clear) {
  clear_ = clear;
  // Only the count goes back: the old commands stay, so their vertex buffers can be filled again.
  // Each draw call must therefore set or clear every field it does not want to inherit.
  used_ = 0;
  clips_.clear();
}

// The reference holds only until the next Record, which may grow the vector and move its commands.
FrameRecorder::Command& FrameRecorder::Record(Op op, const TexturePtr& texture, Color tint) {
  if (used_ == frame_.size()) frame_.emplace_back();
  Command& c = frame_[used_++];
  c.op = op;
  c.texture = texture;
  c.version = texture ? texture->version() : 0;
  c.tint = tint;
  c.clipped = !clips_.empty();
  if (c.clipped) c.clip = clips_.back();
  return c;
}

void FrameRecorder::Finish(Command& c, Rect area) {
  if (c.clipped) area = Intersect(area, Widen(c.clip));
  // An empty area gets empty bounds without widening, so a command clipped away makes nothing
  // dirty and is skipped in partial replays.
  c.bounds = Empty(area) ? Rect{} : Widen(area);
}

void FrameRecorder::DrawTexture(const TexturePtr& texture, Rect source, Rect destination, Color tint) {
  if (target_.drawsWholePixels()) {
    // Rounded as the target will round it, so a picture moving by less than a pixel (a slow
    // drift, a breath) is the same command and costs nothing until it lands elsewhere.
    const float h = static_cast<float>(outputSize().height);
    // Rects count y upwards while the rounding is done from the top. With h 100, y 10.3 and height
    // 20, the edges 69.7 and 89.7 round to 70 and 90, giving y 10 and height 20.
    const float top = h - destination.yMax();
    const float x0 = std::round(destination.x), x1 = std::round(destination.xMax());
    const float y0 = std::round(top), y1 = std::round(top + destination.height);
    destination = {x0, h - y1, x1 - x0, y1 - y0};
  }
  Command& c = Record(Op::Texture, texture, tint);
  c.source = source;
  c.destination = destination;
  c.vertices.clear();
  Finish(c, destination);
}

void FrameRecorder::FillRect(Rect destination, Color color) {
  Command& c = Record(Op::Fill, nullptr, color);
  c.source = {};
  c.destination = destination;
  c.vertices.clear();
  Finish(c, destination);
}

void FrameRecorder::DrawTriangles(const TexturePtr& texture, const std::vector<Vertex>& vertices,
                                  Color tint) {
  Command& c = Record(Op::Triangles, texture, tint);
  c.source = c.destination = {};
  c.vertices.assign(vertices.begin(), vertices.end());
  Rect box;
  if (!vertices.empty()) {
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const Vertex& v : vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    // At least one pixel each way, or vertices on one straight horizontal or vertical line would
    // give an empty box and never be redrawn.
    box = {x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
  }
  Finish(c, box);
}

void FrameRecorder::PushClip(Rect clip) {
  // Each entry is already cut by those below it, so the top alone is the clip in force and Record
  // copies just that.
  clips_.push_back(clips_.empty() ? clip : Intersect(clips_.back(), clip));
}

void FrameRecorder::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

Rect FrameRecorder::currentClip() const {
  if (!clips_.empty()) return clips_.back();
  Size s = outputSize();
  return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void FrameRecorder::AddDirty(Rect area) {
  if (Empty(area)) return;
  // Overlapping areas become one; a merged area may now overlap others, so look again.
  for (std::size_t i = 0; i < dirty_.size();) {
    if (Overlap(dirty_[i], area)) {
      area = Union(area, dirty_[i]);
      dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  dirty_.push_back(area);
  if (dirty_.size() <= kMaxAreas) return;
  // Too many: merge the two whose union adds the least.
  std::size_t best0 = 0, best1 = 1;
  // Areas in the list do not overlap, so no cost is below zero and -1 can mean none yet. Two 10 by
  // 10 areas side by side with a gap of 10 cost 300 - 100 - 100 = 100.
  float bestCost = -1;
  for (std::size_t i = 0; i < dirty_.size(); ++i)
    for (std::size_t j = i + 1; j < dirty_.size(); ++j) {
      float cost = Area(Union(dirty_[i], dirty_[j])) - Area(dirty_[i]) - Area(dirty_[j]);
      if (bestCost < 0 || cost < bestCost) bestCost = cost, best0 = i, best1 = j;
    }
  Rect merged = Union(dirty_[best0], dirty_[best1]);
  // best1 is the larger index, so erasing it first leaves best0 pointing at the right area.
  dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(best1));
  dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(best0));
  // The union may overlap other areas, so it goes through the same merging. The list is two
  // shorter by now, so this call does not exceed the limit again.
  AddDirty(merged);
}

// Commands at the same index are compared pairwise when both frames hold as many; otherwise the
// common start and end are matched and everything between them is dirty in both frames.
void FrameRecorder::FindDirtyAreas() {
  dirty_.clear();
  const std::size_t n = used_, m = last_.size();
  if (n == m) {
    for (std::size_t i = 0; i < n; ++i)
      if (!(frame_[i] == last_[i])) {
        // Both places are dirty: the new one to show the command, the old one to paint over what
        // it left.
        AddDirty(frame_[i].bounds);
        AddDirty(last_[i].bounds);
      }
    return;
  }
  std::size_t prefix = 0;
  while (prefix < n && prefix < m && frame_[prefix] == last_[prefix]) ++prefix;
  std::size_t suffix = 0;
  // The limits keep a command from being matched from both ends. From A B C to A X B C the prefix
  // is 1 and the suffix 2, so only X is dirty.
  while (suffix < n - prefix && suffix < m - prefix && frame_[n - 1 - suffix] == last_[m - 1 - suffix])
    ++suffix;
  for (std::size_t i = prefix; i < n - suffix; ++i) AddDirty(frame_[i].bounds);
  for (std::size_t i = prefix; i < m - suffix; ++i) AddDirty(last_[i].bounds);
}

void FrameRecorder::SetDrawOnDemand(bool onDemand) {
  if (onDemand == onDemand_) return;
  // A stored frame is drawn before the mode changes, or it would never reach the target.
  Flush();
  onDemand_ = onDemand;
  valid_ = false;  // the target's picture is no base for dirty areas any more
}

void FrameRecorder::Flush() {
  if (!pending_) return;
  pending_ = false;
  // A target that changed size since lost the picture; it shows the new size's first frame.
  if (!(outputSize() == lastSize_)) return;
  target_.BeginFrame(lastClear_);
  // EndFrame has swapped the lists, so the stored frame is in last_.
  ReplayCommands(last_, last_.size(), nullptr);
  target_.EndFrame();
  target_.Present();
}

void FrameRecorder::EndFrame() {
  Size size = outputSize();
  if (onDemand_) {
    Rect output{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    changed_ = pending_ = true;
    redrawn_.assign(1, output);
    // last_ is later read by its size, so commands left over from a longer frame must go before
    // the swap.
    frame_.resize(used_);
    for (Command& c : last_) c.texture.reset();
    std::swap(frame_, last_);
    used_ = 0;
    lastSize_ = size;
    lastClear_ = clear_;
    valid_ = true;
    return;
  }
  Rect output{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
  bool whole = !valid_ || !(size == lastSize_) || !(clear_ == lastClear_);
  redrawn_.clear();
  if (!whole) {
    FindDirtyAreas();
    float area = 0;
    for (Rect& d : dirty_) {
      d = Intersect(d, output);
      // Bounds may reach past the output, so they are cut first. The areas do not overlap, so no
      // pixel is counted twice.
      area += Area(d);
    }
    std::erase_if(dirty_, Empty);
    whole = area > kWholeFrameShare * Area(output);
  }
  changed_ = whole || !dirty_.empty();
  frame_.resize(used_);
  if (changed_) {
    // Lets the renderer drop the textures only the old picture used.
    for (Command& c : last_) c.texture.reset();
    bool drawn = false;
    if (!whole) {
      drawn = true;
      for (const Rect& d : dirty_) {
        if (!target_.BeginPartialFrame(clear_, d)) {
          drawn = false;  // the target lost its picture: start again from nothing
          break;
        }
        ReplayCommands(frame_, used_, &d);
        target_.EndFrame();
        redrawn_.push_back(d);
      }
    }
    if (!drawn) {
      // Replaces the areas noted before a partial frame failed, since the whole output is now
      // drawn.
      redrawn_.assign(1, output);
      ReplayWhole();
    }
  }
  std::swap(frame_, last_);
  used_ = 0;
  lastSize_ = size;
  lastClear_ = clear_;
  valid_ = true;
}

void FrameRecorder::ReplayWhole() {
  target_.BeginFrame(clear_);
  ReplayCommands(frame_, used_, nullptr);
  target_.EndFrame();
}

void FrameRecorder::ReplayCommands(const std::vector<Command>& commands, std::size_t count,
                                   const Rect* area) {
  bool pushed = false;
  Rect clip;
  for (std::size_t i = 0; i < count; ++i) {
    const Command& c = commands[i];
    if (area && !Overlap(c.bounds, *area)) continue;
    // Neighbouring commands with the same clip share one push. One level is enough, because a
    // recorded clip already includes those around it.
    if (pushed && (!c.clipped || !(clip == c.clip))) {
      target_.PopClip();
      pushed = false;
    }
    if (c.clipped && !pushed) {
      target_.PushClip(c.clip);
      clip = c.clip;
      pushed = true;
    }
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
    }
  }
  if (pushed) target_.PopClip();
}

void FrameRecorder::Present() {
  // On demand, Flush does the presenting, as nothing has been drawn before it.
  if (changed_ && !onDemand_) target_.Present();
}

}  // namespace Velorin
