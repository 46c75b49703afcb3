/*
 * Works out sizes and transforms on demand from anchors, pivot and offsets, caching nothing, so a
 * change to a parent shows in the next query on its children. rect() and LocalPosition() both
 * start from the parent's rectangle, which recurses up to the root. LocalToWorld() multiplies the
 * local transforms along the same chain, and corners, hit tests and SetPosition() build on that
 * matrix.
 */
#include "platform/engine/rect_transform.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace Velorin {

RectTransform* RectTransform::parent() const {
  auto* go = gameObject();
  return go && go->parent() ? go->parent()->rectTransform() : nullptr;
}

Rect RectTransform::ParentRect() const {
  auto* p = parent();
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
  Rect pr = ParentRect();
  // For anchors 0 and 1, a parent 200 wide and sizeDelta.x -20, w is 180; with equal anchors the
  // parent's width drops out.
  float w = (anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x;
  float h = (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

Vector2 RectTransform::LocalPosition() const {
  Rect pr = ParentRect();
  Vector2 aMin{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
  Vector2 aMax{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
  // The pivot also picks the point between the anchors: anchors at -100 and 100 with pivot 0.25
  // give -50.
  Vector2 reference{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
  return reference + anchoredPosition;
}

Affine2 RectTransform::LocalToWorld() const {
  Affine2 local = Affine2::TRS(LocalPosition(), localRotation, localScale);
  auto* p = parent();
  return p ? p->LocalToWorld() * local : local;
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  Affine2 m = LocalToWorld();
  return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
          m.Apply({r.xMax(), r.yMin()})};
}

Rect RectTransform::worldRect() const {
  auto c = GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::position() const { return LocalToWorld().Apply({0, 0}); }

void RectTransform::SetPosition(Vector2 world) {
  auto* p = parent();
  Vector2 inParent = p ? p->LocalToWorld().Inverse().Apply(world) : world;
  // LocalPosition() already includes anchoredPosition, so adding the difference moves the pivot
  // without having to work out the anchor reference.
  anchoredPosition += inParent - LocalPosition();
}

Vector2 RectTransform::lossyScale() const {
  Vector2 s = localScale;
  for (auto* p = parent(); p; p = p->parent()) s = Vector2::Scale(s, p->localScale);
  return s;
}

Vector2 RectTransform::ScreenPointToLocal(Vector2 screenPoint) const {
  return LocalToWorld().Inverse().Apply(screenPoint);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  // Testing in local space keeps the hit area exact for rotated objects, unlike worldRect().
  return rect().Contains(ScreenPointToLocal(screenPoint));
}

void RectTransform::SetSizeWithCurrentAnchors(Vector2 newSize) {
  Rect pr = ParentRect();
  sizeDelta = {newSize.x - (anchorMax.x - anchorMin.x) * pr.width,
               newSize.y - (anchorMax.y - anchorMin.y) * pr.height};
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

}  // namespace Velorin
