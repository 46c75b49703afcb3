#pragma once
// A scroll view: moves its content inside a viewport by dragging, flicking and the wheel.
// Positions are normalized per axis: 0 shows the content's left or bottom edge, 1 its right or
// top edge (so verticalNormalizedPosition 1 is the top of a list). Content smaller than the
// viewport stays at its pivot's side and reads 1 vertically or 0 horizontally while it is at the
// top or left.
//
// Frame by frame: drags arrive with the frame's input and move the content at once. In Update,
// a released content keeps moving by its velocity, which falls by decelerationRate per second
// (the share of speed left after one second); an Elastic content pulled past an edge springs
// back over about `elasticity` seconds; a Clamped one never passes an edge. onValueChanged hears
// the normalized position whenever the content has moved since it last told.
//
// The viewport clips the content: give the viewport a RectMask2D.
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/rect_transform.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_event.h"

namespace Velorin {

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Handle<RectTransform> content;
  // None: the scroll view's own rectangle.
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  // Canvas units moved per wheel step.
  float scrollSensitivity = 40;
  UIEvent<Vector2> onValueChanged;

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }

  // Canvas units per second, in the viewport's axes.
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void VisitReferences(ReferenceMap& map) override;

  void OnInitializePotentialDrag(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  void OnScroll(const PointerEventData& data) override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };

  RectTransform* View() const;
  // Both in the viewport's local coordinates; small content is widened to the viewport's size
  // around its pivot.
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  // The content's pivot in the viewport's local coordinates, and moving it there.
  Vector2 ContentPosition() const;
  void SetContentPosition(Vector2 local, bool draggableAxesOnly = true);
  // How far the content must move (in the viewport's units) to be back inside the edges, if it
  // were moved by `delta`.
  Vector2 CalculateOffset(Vector2 delta) const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float value);
  void NotifyIfMoved();

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 previousPosition_;
  bool havePrevious_ = false;
  Vector2 lastNotified_{-1e9f, -1e9f};
};

}  // namespace Velorin
