/*
 * Creates the basic objects a scene is assembled from: a scaled root canvas, child rectangles, and
 * the picture or text components put on them. The placing functions return a new object, while
 * AddPicture and AddLabel add a component to an object the caller already has. A picture name goes
 * through WholeSprite, which turns a loaded texture into a sprite.
 */
#include "scenes/scene_building.h"

#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace Velorin::SceneBuilding {

GameObject* CreateCanvas(const std::string& name) {
  GameObject* canvas = GameObject::Create(name);
  canvas->AddComponent<Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = kReferenceResolution;
  // Halfway between 0 and 1, so width and height weigh equally in the scale.
  scaler->matchWidthOrHeight = 0.5f;
  canvas->AddComponent<EventSystem>();
  return canvas;
}

GameObject* CreateStretched(const std::string& name, GameObject* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->rectTransform()->Stretch();
  return object;
}

GameObject* CreateCentred(const std::string& name, GameObject* parent, Vector2 size, Vector2 offset) {
  GameObject* object = GameObject::Create(name, parent);
  RectTransform* rt = object->rectTransform();
  // No anchors are set here, so the offset counts from the parent's centre only while a new
  // rectangle starts with centred anchors.
  rt->sizeDelta = size;
  rt->anchoredPosition = offset;
  return object;
}

SpritePtr WholeSprite(const std::string& resourceName) {
  auto texture = Resources::LoadTexture(resourceName);
  if (!texture) {
    Log::Error("The scene's picture " + resourceName + " is missing");
    return nullptr;
  }
  auto sprite = Sprite::Create(
      texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())});
  sprite->name = resourceName;
  return sprite;
}

Image* AddPicture(GameObject* object, const std::string& resourceName) {
  auto* image = object->AddComponent<Image>();
  // When the texture is missing the sprite is null, but the component is still added and returned.
  image->sprite = WholeSprite(resourceName);
  image->preserveAspect = true;
  return image;
}

Text* AddLabel(GameObject* object, const std::string& text, int fontSize, Color color) {
  auto* label = object->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = TextAnchor::MiddleCenter;
  return label;
}

}  // namespace Velorin::SceneBuilding
