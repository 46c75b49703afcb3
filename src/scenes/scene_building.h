#pragma once
// Small helpers the scene builders share: a canvas scaled from the phone reference resolution,
// and objects placed by anchors the way the layout of every screen is written.
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace Velorin {

class CanvasGroup;
class Image;
class Sprite;
class Text;

namespace SceneBuilding {

inline constexpr Vector2 kReferenceResolution{1080, 1920};

// A root canvas with its scaler and the event system that routes the pointer to it.
GameObject* CreateCanvas(const std::string& name);
// A child stretched over its whole parent.
GameObject* CreateStretched(const std::string& name, GameObject* parent);
// A child of `size` reference units centred at `offset` from the parent's centre.
GameObject* CreateCentred(const std::string& name, GameObject* parent, Vector2 size, Vector2 offset = {0, 0});
// The whole of a picture from the resources as a sprite; none (logged) when it is missing.
std::shared_ptr<Sprite> WholeSprite(const std::string& resourceName);
// A picture from the resources, keeping its proportions inside the rectangle.
Image* AddPicture(GameObject* object, const std::string& resourceName);
Text* AddLabel(GameObject* object, const std::string& text, int fontSize, Color color);

}  // namespace SceneBuilding
}  // namespace Velorin
