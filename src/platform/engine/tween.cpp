#include "platform/engine/tween.h"

namespace Velorin {

void Tweens::Advance(float, float) {}
void Tweens::KillAll() {}

}  // namespace Velorin
