/*
 * Moves a content rectangle behind a view by drag, wheel or code, and lets it glide or spring back
 * between inputs. Positions and bounds are handled in the view's local coordinates, and
 * SetContentPosition converts them to world coordinates. Drags, the wheel and Update ask
 * CalculateOffset how far a planned move would leave an edge uncovered. While a drag runs, Update
 * only measures velocity; once it ends, Update uses that velocity for inertia or the spring.
 * Listeners are told from Update, by comparison with the last reported position.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"

namespace Velorin {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content pulled `overStretching` past an edge is shown: less and less as it goes on.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float sign = overStretching < 0 ? -1.0f : 1.0f;
  // The result nears the view's size but never reaches it: in a view of 100, a pull of 100 shows
  // as about 35 and a pull of 200 as about 52.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards `target`, as used for camera follow: it arrives in about
// `smoothTime` seconds without overshooting.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step has reached or passed the target from either side; it then lands exactly
  // there with no velocity left.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = dt > 0 ? (output - target) / dt : 0;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::View() const { return viewport ? viewport.get() : rectTransform(); }

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  Rect r = View()->rect();
  return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  if (!content) return ViewBounds();
  RectTransform* view = View();
  // All four corners are converted and boxed, so content that is rotated or scaled against the
  // view still gets upright bounds.
  auto corners = content->GetWorldCorners();
  Vector2 first = view->ScreenPointToLocal(corners[0]);
  Bounds b{first, first};
  for (const auto& c : corners) {
    Vector2 p = view->ScreenPointToLocal(c);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  Vector2 viewSize = ViewBounds().size();
  for (int axis = 0; axis < 2; ++axis) {
    float missing = At(viewSize, axis) - At(b.size(), axis);
    // Content smaller than the view is treated as if it filled it, with the slack shared out by
    // the pivot. With a view of 100, content of 60 and pivot y 1, the lower edge drops by 40 and
    // the upper stays, which holds the content at the top.
    if (missing > 0) {
      At(b.min, axis) -= missing * At(content->pivot, axis);
      At(b.max, axis) += missing * (1 - At(content->pivot, axis));
    }
  }
  return b;
}

Vector2 ScrollRect::ContentPosition() const {
  return content ? View()->ScreenPointToLocal(content->position()) : Vector2{};
}

void ScrollRect::SetContentPosition(Vector2 local, bool draggableAxesOnly) {
  if (!content) return;
  Vector2 current = ContentPosition();
  if (draggableAxesOnly && !horizontal) local.x = current.x;
  if (draggableAxesOnly && !vertical) local.y = current.y;
  if (local == current) return;
  content->SetPosition(View()->LocalToWorld().Apply(local));
}

// Returns the correction to add after moving by `delta`, or zero where the edges are covered. With
// a view from 0 to 100 and content that would span 20 to 220, x is -20. The small tolerance keeps
// rounding errors from counting as a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted || !content) return offset;
  Bounds view = ViewBounds();
  Bounds b = ContentBounds();
  b.min += delta;
  b.max += delta;
  if (horizontal) {
    float minOffset = view.min.x - b.min.x;
    float maxOffset = view.max.x - b.max.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    float minOffset = view.min.y - b.min.y;
    float maxOffset = view.max.y - b.max.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
  if (!content) return 0;
  Bounds view = ViewBounds();
  Bounds b = ContentBounds();
  float hidden = At(b.size(), axis) - At(view.size(), axis);
  // With nothing to scroll, the answer is the top or left end, and the division by a tiny or zero
  // range is avoided.
  if (hidden <= 0.001f) return axis == 1 ? 1.0f : 0.0f;
  // 0 is the left or bottom end. A view from 0 to 100 over content from -150 to 150 hides 200, so
  // the position is 150 / 200 = 0.75.
  return (At(view.min, axis) - At(b.min, axis)) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalizedPosition(0, position.x);
  SetNormalizedPosition(1, position.y);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
  if (!content) return;
  value = std::clamp(value, 0.0f, 1.0f);
  Bounds view = ViewBounds();
  Bounds b = ContentBounds();
  float hidden = At(b.size(), axis) - At(view.size(), axis);
  if (hidden <= 0) return;
  float wantedMin = At(view.min, axis) - value * hidden;
  Vector2 position = ContentPosition();
  // Bounds and position shift together, so the distance the lower edge must travel is added to the
  // position. This way the content's pivot doesn't matter.
  At(position, axis) += wantedMin - At(b.min, axis);
  // Code may move an axis along which the player cannot drag.
  SetContentPosition(position, false);
}

void ScrollRect::OnEnable() {
  dragging_ = false;
  velocity_ = {};
  // The content may have moved while disabled; without this, the first frame of a drag could
  // measure that jump as velocity.
  havePrevious_ = false;
  // Enabling alone therefore reports no change.
  lastNotified_ = normalizedPosition();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::Update() {
  if (!content) return;
  const float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{})) && dt > 0) {
    Vector2 start = ContentPosition();
    Vector2 position = start;
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity_, axis);
      // An axis that is out of bounds springs back, while the other may still glide.
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float& p = At(position, axis);
        p = SmoothDamp(p, p + At(offset, axis), v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // The power makes the decay independent of the frame rate: a rate of 0.1 leaves a tenth of
        // the speed after one second, however many frames it took. The cut-off below ends a glide
        // that would otherwise only fade.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        At(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Tests the place the content is about to take. Velocity is dropped on a corrected axis so
      // that it doesn't push against the edge in later frames.
      Vector2 clamp = CalculateOffset(position - start);
      position += clamp;
      if (clamp.x != 0) velocity_.x = 0;
      if (clamp.y != 0) velocity_.y = 0;
    }
    SetContentPosition(position);
  }
  Vector2 now = ContentPosition();
  if (dragging_ && inertia && dt > 0 && havePrevious_) {
    Vector2 measured = (now - previousPosition_) / dt;
    // Blends towards the measured speed instead of taking it over, so one uneven frame doesn't
    // decide the throw: at 0.02 seconds a frame, it goes 20% of the way.
    velocity_ = Vector2::Lerp(velocity_, measured, std::min(1.0f, dt * 10));
  }
  previousPosition_ = now;
  havePrevious_ = true;
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  Vector2 position = normalizedPosition();
  if (position == lastNotified_) return;
  // Stored before the call, so a move made by a listener differs from it and is reported by the
  // next Update.
  lastNotified_ = position;
  onValueChanged.Invoke(position);
}

void ScrollRect::VisitReferences(ReferenceMap& map) {
  map(content);
  map(viewport);
  onValueChanged.VisitReferences(map);
}

// A press stops a glide even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  if (data.button != 0 || !content) return;
  // From where the press began, so that the content stays under the finger.
  pointerStart_ = View()->ScreenPointToLocal(data.pressPosition);
  contentStart_ = ContentPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!dragging_ || data.button != 0 || !content) return;
  Vector2 current = ContentPosition();
  // Counted from the start of the drag, not from the last event, so the rubber band's reduction
  // doesn't add up over events.
  Vector2 position = contentStart_ + (View()->ScreenPointToLocal(data.position) - pointerStart_);
  Vector2 offset = CalculateOffset(position - current);
  position += offset;
  // The offset has put the content back at the edge; this gives part of the pull back. An offset
  // of -100 in a view of 100 leaves it about 35 past the edge.
  if (movementType == MovementType::Elastic) {
    Vector2 viewSize = ViewBounds().size();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
  if (data.button != 0) return;
  // The velocity is kept, for Update to carry on with.
  dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& data) {
  if (!content) return;
  // A wheel step away from the user shows what is above: the content moves down.
  Vector2 delta{data.scrollDelta.x, -data.scrollDelta.y};
  if (vertical && !horizontal) {
    // With one scrolling axis, the stronger wheel direction drives it, so a sideways wheel also
    // scrolls a vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 current = ContentPosition();
  Vector2 position = current + delta * scrollSensitivity;
  // The wheel never pulls past an edge, whatever the movement type allows a drag.
  position += CalculateOffset(position - current);
  SetContentPosition(position);
}

}  // namespace Velorin
