#pragma once
// Where typed text comes from while a field wants it; the window frontend starts and stops it.
// On the desktop SDL's text input runs (an input method places its window by the field). In the
// browser a hidden text field of the page also lies over the game's field and takes the focus,
// so a phone shows its on-screen keyboard and keeps the field in view above it; what the player
// types there reaches the game as SDL's text and Backspace events.
struct SDL_Rect;

namespace Velorin {

// `field`: the game's field in window coordinates (CSS pixels in the browser), where known.
void StartTextInput(const SDL_Rect* field);
void StopTextInput();

}  // namespace Velorin
