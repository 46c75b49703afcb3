/*
 * Walks a world's active objects depth first and draws each one's graphics before its children and
 * its overlays after them. Group state and mask pass down the recursion as arguments, so one
 * branch cannot affect its siblings. The pushed clip is instead shared across the walk, and
 * UseClip keeps it in step with each draw.
 */
#include "platform/render/scene_drawer.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/painter.h"
#include "platform/ui/rect_mask_2d.h"

namespace Velorin {

SceneDrawer::SceneDrawer(Renderer& renderer, TextRenderer& text)
    : renderer_(renderer), text_(text), painter_(renderer, text) {
  TextLayouter::SetCurrent(&painter_);
}

SceneDrawer::~SceneDrawer() {
  // Another layouter may have become current since construction; that one stays registered.
  if (TextLayouter::Current() == &painter_) TextLayouter::SetCurrent(nullptr);
}

void SceneDrawer::Draw(const World& world) {
  drawn_ = 0;
  for (GameObject* root : Canvas::RootsInDrawOrder(world)) Walk(*root, CanvasGroupState{}, nullptr);
  // Pops the clip the last draw left pushed, so pushes and pops balance.
  UseClip(nullptr);
  text_.NextFrame();
}

// The clip in force changes only when the mask does, so a run of graphics under one mask pushes
// it once.
void SceneDrawer::UseClip(const Rect* clip) {
  if (!clip) {
    if (clipPushed_) renderer_.PopClip();
    clipPushed_ = false;
    return;
  }
  if (clipPushed_ && clip_ == *clip) return;
  // Pushed clips intersect, so the old one must go before a sibling's mask is pushed.
  if (clipPushed_) renderer_.PopClip();
  renderer_.PushClip(*clip);
  // Kept by value, because the pointer may lead to a Walk call's local that is gone by the next
  // comparison.
  clip_ = *clip;
  clipPushed_ = true;
}

void SceneDrawer::Walk(const GameObject& object, CanvasGroupState groups, const Rect* mask) {
  if (!object.activeSelf()) return;
  groups = CanvasGroup::Apply(groups, object);

  Rect ownMask;
  const RectMask2D* rm = nullptr;
  object.ForEachOfKinds(ComponentKind::kRectMask, [&](const Component& c) {
    if (!rm) rm = static_cast<const RectMask2D*>(&c);
  });
  if (rm && rm->isClipping() && object.rectTransform()) {
    Rect r = object.rectTransform()->worldRect();
    // Nested masks narrow: x from 0 to 100 with 50 to 150 leaves 50 to 100.
    ownMask = mask ? Intersect(*mask, r) : r;
    mask = &ownMask;
  }

  // A transparent group hides its whole subtree, overlays included.
  const bool shown = groups.alpha > 0;
  if (shown) {
    object.ForEachOfKinds(ComponentKind::kGraphic, [&](const Component& c) {
      const auto& g = static_cast<const Graphic&>(c);
      if (!g.enabled) return;
      UseClip(g.maskable ? mask : nullptr);
      painter_.SetAlpha(groups.alpha);
      long before = painter_.drawCount();
      g.Draw(painter_);
      if (painter_.drawCount() != before) ++drawn_;
    });
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) Walk(*object.GetChild(i), groups, mask);
  if (shown)
    object.ForEachOfKinds(ComponentKind::kChildOverlay, [&](const Component& c) {
      if (const auto* overlay = dynamic_cast<const ChildOverlay*>(&c)) {
        UseClip(mask);
        painter_.SetAlpha(groups.alpha);
        overlay->DrawOverChildren(painter_);
      }
    });
}

}  // namespace Velorin
