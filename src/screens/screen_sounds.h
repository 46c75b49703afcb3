#pragma once
// What the screens ask of the music side. The screens play nothing themselves: they raise these
// and the music manager, which listens, plays or switches.
#include <string>

#include "platform/engine/event.h"

namespace Velorin {

struct ScreenSounds {
  // The menu's sound switch was chosen: sound goes off when on, on when off.
  static inline StaticEvent<> MuteToggled;
  // An effect by its clip name ("swipe"); it plays only while sound is on.
  static inline StaticEvent<std::string> PlayEffect;
  // A music clip by its name ("menu_music"); a clip that already plays goes on.
  static inline StaticEvent<std::string> PlayMusic;
};

}  // namespace Velorin
