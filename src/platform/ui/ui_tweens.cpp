/*
 * Builds each tween from a getter and a setter on the component, an end value and a duration.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/engine/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace Velorin::Tweens {

TweenRef Fade(CanvasGroup* group, float endAlpha, float duration) {
  if (!group) {
    Log::Error("A fade tween needs a canvas group; none was given");
    return {};
  }
  // The lambdas keep a plain pointer; the last argument binds the tween to the group.
  return To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, endAlpha, duration,
            group);
}

// The type is written Velorin::Color because plain Color names this function here.
TweenRef Color(Graphic* graphic, Velorin::Color endColor, float duration) {
  if (!graphic) {
    Log::Error("A colour tween needs a graphic; none was given");
    return {};
  }
  return To([graphic] { return graphic->color; }, [graphic](Velorin::Color c) { graphic->color = c; },
            endColor, duration, graphic);
}

}  // namespace Velorin::Tweens
