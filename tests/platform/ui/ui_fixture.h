#pragma once
// A world with a 1080 × 1920 canvas at scale 1 (canvas units are screen pixels) and an event
// system, with helpers to place boxes and to press, move and release the pointer.
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "support/test_world.h"

namespace Velorin::Testing {

// An object whose rectangle has its bottom-left corner at `rect`'s position in its parent.
inline GameObject* Box(std::string name, GameObject* parent, Rect rect) {
  auto* go = GameObject::Create(std::move(name), parent);
  auto* rt = go->rectTransform();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {rect.x, rect.y};
  rt->sizeDelta = {rect.width, rect.height};
  return go;
}
// The same with an image, which the pointer hits.
inline GameObject* ImageBox(std::string name, GameObject* parent, Rect rect) {
  auto* go = Box(std::move(name), parent, rect);
  go->AddComponent<Image>();
  return go;
}

class UiTest : public TestWorld {
 protected:
  UiTest() {
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    scaler = canvas->AddComponent<CanvasScaler>();
    scaler->Apply(1080, 1920);
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }

  void Pointer(InputType type, Vector2 at, int id = 0) { world.QueueInput(PointerEvent(type, at, id)); }
  void Press(Vector2 at, int id = 0) { Pointer(InputType::PointerDown, at, id); }
  void Move(Vector2 at, int id = 0) { Pointer(InputType::PointerMove, at, id); }
  void Release(Vector2 at, int id = 0) { Pointer(InputType::PointerUp, at, id); }
  // Press and release in one frame.
  void Tap(Vector2 at) {
    Press(at);
    Release(at);
    Frames(1);
  }
  void Type(std::string text) { world.QueueInput(TextEvent(std::move(text))); }
  void KeyPress(Key key) { world.QueueInput(KeyEvent(key)); }

  GameObject* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace Velorin::Testing
