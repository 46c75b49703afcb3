#pragma once
// Tweens of the UI's own components: the alpha of a canvas group and the colour of a graphic.
// Both are bound to their component, follow the facility's rules and return its references.
#include "platform/engine/tween.h"

namespace Velorin {

class CanvasGroup;
class Graphic;

namespace Tweens {

// Each logs an error and returns an empty reference without a component.
TweenRef Fade(CanvasGroup* group, float endAlpha, float duration);
TweenRef Color(Graphic* graphic, Velorin::Color endColor, float duration);

}  // namespace Tweens

}  // namespace Velorin
