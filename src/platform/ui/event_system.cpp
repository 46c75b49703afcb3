/*
 * Turns input events into calls on UI components. A pointer event finds the top object with Hit,
 * climbs from it with FindHandler to a component that implements the handler, and calls that
 * through Send. What a press found stays in pointers_, by pointer id, from Down to Up, so moves
 * and the release reach those components wherever the pointer has gone. They are kept as handles
 * and checked at each call, because a handler may destroy objects or change the presses. Text and
 * keys need no hit test: they go to selected_, which Down updates.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/statics.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/selectable.h"

namespace Velorin {
namespace {

StaticInstance<EventSystem> g_current;

// The nearest active, enabled component implementing H, from `from` up through its parents.
template <class H>
Component* FindHandler(GameObject* from) {
  // A null `from` gives null, so callers can pass on a hit that found nothing.
  for (GameObject* o = from; o; o = o->parent()) {
    for (H* h : o->GetComponents<H>()) {
      auto* c = dynamic_cast<Component*>(h);
      if (c && c->isActiveAndEnabled()) return c;
    }
  }
  return nullptr;
}

// Calls `f` on the component as an H, if it still lives, is active and implements H.
template <class H, class F>
void Send(const Handle<Component>& target, F f) {
  Component* c = target.get();
  if (!c || !c->isActiveAndEnabled()) return;
  if (auto* h = dynamic_cast<H*>(c)) f(*h);
}

// Tells every release listener of `pressed` that its press ended. The listeners are taken first
// and each is checked again before its call, so that one listener may hide or remove another.
void NotifyRelease(const Handle<GameObject>& pressed, const PointerEventData& data) {
  GameObject* object = pressed.get();
  if (!object) return;
  std::vector<Handle<Component>> listeners;
  for (PointerReleaseListener* l : object->GetComponents<PointerReleaseListener>())
    if (auto* c = dynamic_cast<Component*>(l)) listeners.emplace_back(c);
  for (const auto& listener : listeners)
    Send<PointerReleaseListener>(listener, [&](auto& h) { h.OnPointerReleased(data); });
}

// Visits objects in drawing order and overwrites `top` at each hit, so what remains at the end is
// the last one drawn.
void HitWalk(GameObject& o, CanvasGroupState parent, bool outsideMask, Vector2 p, GameObject*& top) {
  if (!o.activeSelf() || o.destroyPending()) return;
  CanvasGroupState state = CanvasGroup::Apply(parent, o);
  // Skips this object's graphics but not its children: a group further down that ignores its
  // parents can make them hittable again.
  if (state.blocksRaycasts && state.alpha > 0) {
    for (const Graphic* g : o.GetComponents<Graphic>()) {
      if (!g->enabled || !g->raycastTarget || (outsideMask && g->maskable)) continue;
      if (g->Raycast(p) || (EventSystem::minTargetPixels > 0 &&
                            EventSystem::TargetRect(o, g->rectTransform()->worldRect()).Contains(p))) {
        top = &o;
        break;
      }
    }
  }
  // A mask affects only what is below it, as this object's own graphics were tested with the
  // parent's flag. Once true, the flag stays true further down, so nested masks intersect.
  bool childrenOutside = outsideMask;
  for (const RectMask2D* mask : o.GetComponents<RectMask2D>())
    if (mask->isClipping() && !mask->Contains(p)) childrenOutside = true;
  for (std::size_t i = 0; i < o.childCount(); ++i) HitWalk(*o.GetChild(i), state, childrenOutside, p, top);
}

}  // namespace

EventSystem* EventSystem::current() { return g_current.get(); }

Rect EventSystem::TargetRect(const GameObject& object, Rect drawn) {
  const float least = minTargetPixels;
  if (least <= 0 || (drawn.width >= least && drawn.height >= least) || !object.GetComponent<Selectable>())
    return drawn;
  const Vector2 centre = drawn.center();
  // With a least size of 40, a 100 by 20 control centred on (50, 10) gets (0, -10, 100, 40): the
  // short side grows evenly both ways and the long side is kept.
  const float width = std::max(drawn.width, least), height = std::max(drawn.height, least);
  return {centre.x - width / 2, centre.y - height / 2, width, height};
}

void EventSystem::Awake() {
  if (g_current && g_current.get() != this)
    Log::Warning("A second event system takes over the input", gameObject());
  g_current = this;
  if (World* world = World::current()) {
    world->SetInputFrameHook([] { Input::BeginFrame(); });
    // The router holds a bare `this`, which is why OnDestroy has to take it out of the world
    // again.
    world->SetInputRouter([this](const InputEvent& e) { Process(e); });
  }
}

void EventSystem::OnDestroy() {
  // A system that another has replaced leaves the hooks alone, since they now belong to the newer
  // one.
  if (g_current.get() != this) return;
  g_current = nullptr;
  if (World* world = World::current()) {
    world->SetInputRouter({});
    world->SetInputFrameHook({});
  }
}

GameObject* EventSystem::Hit(Vector2 screenPoint) const {
  World* world = World::current();
  if (!world) return nullptr;
  GameObject* top = nullptr;
  for (GameObject* root : Canvas::RootsInDrawOrder(*world))
    HitWalk(*root, CanvasGroupState{}, false, screenPoint, top);
  return top;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  // While the handlers below run, a further call is ignored, so a handler cannot change the
  // selection in the middle of a change.
  if (selecting_ || selected_.get() == object) return;
  selecting_ = true;
  Handle<GameObject> old = selected_;
  // Set before the handlers run, so OnDeselect already sees the new object as the current
  // selection.
  selected_ = object;
  if (old)
    for (auto* h : old->GetComponents<DeselectHandler>()) h->OnDeselect();
  if (selected_)
    for (auto* h : selected_->GetComponents<SelectHandler>()) h->OnSelect();
  selecting_ = false;
}

TextInputHandler* EventSystem::TextTarget() const {
  GameObject* o = selected_.get();
  if (!o || !o->activeInHierarchy()) return nullptr;
  for (auto* h : o->GetComponents<TextInputHandler>())
    if (h->wantsTextInput()) return h;
  return nullptr;
}

bool EventSystem::wantsTextInput() const { return TextTarget() != nullptr; }

void EventSystem::Process(const InputEvent& e) {
  // Comes before the enabled check, so Input keeps following events while this component is
  // disabled.
  Input::Process(e);
  if (!isActiveAndEnabled()) return;
  switch (e.type) {
    case InputType::PointerDown:
      Down(e);
      break;
    case InputType::PointerMove:
      Move(e);
      break;
    case InputType::PointerUp:
      Up(e, false);
      break;
    case InputType::PointerCancel:
      Up(e, true);
      break;
    case InputType::Scroll:
      Scroll(e);
      break;
    case InputType::Text:
      if (auto* t = TextTarget()) t->OnTextInput(e.text);
      break;
    case InputType::Key:
      if (auto* t = TextTarget()) t->OnKey(e.key);
      break;
  }
}

void EventSystem::Down(const InputEvent& e) {
  // A second press of a pointer that is still down ends the first one.
  if (pointers_.count(e.pointerId)) Up(e, true);

  Pointer p;
  p.data.pointerId = e.pointerId;
  p.data.position = e.position;
  p.data.pressPosition = e.position;
  p.data.eligibleForClick = true;
  GameObject* hit = Hit(e.position);
  p.data.pointerEnter = hit;

  Component* selectable = FindHandler<SelectHandler>(hit);
  // Done before OnPointerDown, so a text field that loses the focus has ended its edit by the time
  // the new press is handled.
  SetSelectedGameObject(selectable ? selectable->gameObject() : nullptr);

  p.press = FindHandler<PointerDownHandler>(hit);
  p.click = FindHandler<PointerClickHandler>(hit);
  p.drag = FindHandler<DragHandler>(hit);
  Component* pressed = p.press ? p.press.get() : p.click.get();
  p.data.pointerPress = pressed ? pressed->gameObject() : nullptr;
  p.pressed = p.data.pointerPress;
  p.data.clickCount = 1;
  // Stored before the handlers run, so IsPointerDown is already true inside them. They read the
  // local copy, which outlives the map entry if one of them ends the press.
  pointers_[e.pointerId] = p;

  const PointerEventData& data = p.data;
  Send<PointerDownHandler>(p.press, [&](auto& h) { h.OnPointerDown(data); });
  Send<InitializePotentialDragHandler>(p.drag, [&](auto& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(const InputEvent& e) {
  auto it = pointers_.find(e.pointerId);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  p.data.delta = e.position - p.data.position;
  p.data.position = e.position;
  // Measured from the press, not from the last move. With a threshold of 10, a press at (0, 0)
  // moved to (6, 0) and then (6, 8) starts dragging at the second move, whose delta is only (0,
  // 8).
  if (!p.data.dragging && p.drag && (e.position - p.data.pressPosition).magnitude() >= pixelDragThreshold) {
    p.data.dragging = true;
    p.data.eligibleForClick = false;
    // Copied before pointerPress is cleared, so both handlers below still see the pressed object,
    // and neither depends on the map entry.
    PointerEventData data = p.data;
    Handle<Component> drag = p.drag;
    Component* pressedComponent = p.press ? p.press.get() : p.click.get();
    if (pressedComponent != drag.get()) {
      Handle<Component> press = p.press;
      // Cleared before the call, so Up will not send OnPointerUp a second time.
      p.press = nullptr;
      p.pressed = nullptr;
      p.data.pointerPress = nullptr;
      Send<PointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data); });
    }
    Send<BeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(data); });
  }
  it = pointers_.find(e.pointerId);  // a handler may have pressed or released meanwhile
  // The move that starts a drag gets here too, so OnDrag follows OnBeginDrag at once.
  if (it == pointers_.end() || !it->second.data.dragging) return;
  PointerEventData data = it->second.data;
  Send<DragHandler>(it->second.drag, [&](auto& h) { h.OnDrag(data); });
}

void EventSystem::Up(const InputEvent& e, bool cancelled) {
  auto it = pointers_.find(e.pointerId);
  if (it == pointers_.end()) return;
  Pointer p = std::move(it->second);
  // Erased before the handlers run, so inside them the pointer counts as up and its id is free for
  // a new press.
  pointers_.erase(it);
  p.data.delta = e.position - p.data.position;
  p.data.position = e.position;
  GameObject* hit = Hit(e.position);
  p.data.pointerEnter = hit;
  const PointerEventData& data = p.data;

  Send<PointerUpHandler>(p.press, [&](auto& h) { h.OnPointerUp(data); });
  // A cancel skips the release listeners as well as the click.
  if (!cancelled) NotifyRelease(p.pressed, data);
  // Compares components, not hit objects: a press on a button's label released on its icon still
  // clicks, as both climb to the same handler.
  if (!cancelled && data.eligibleForClick && p.click &&
      FindHandler<PointerClickHandler>(hit) == p.click.get())
    Send<PointerClickHandler>(p.click, [&](auto& h) { h.OnPointerClick(data); });
  // Sent after a cancel too, so a drag handler hears the end of what it began.
  if (data.dragging) Send<EndDragHandler>(p.drag, [&](auto& h) { h.OnEndDrag(data); });
}

void EventSystem::Scroll(const InputEvent& e) {
  // Uses fresh data, so the wheel leaves a press or drag in progress untouched.
  PointerEventData data;
  data.pointerId = e.pointerId;
  data.position = e.position;
  data.pressPosition = e.position;
  data.scrollDelta = e.scroll;
  data.pointerEnter = Hit(e.position);
  Handle<Component> target = FindHandler<ScrollHandler>(data.pointerEnter);
  Send<ScrollHandler>(target, [&](auto& h) { h.OnScroll(data); });
}

}  // namespace Velorin
