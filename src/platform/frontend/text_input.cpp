/*
 * Switches SDL's text input on and off, passing on the field's place first when known.
 */
#include "platform/frontend/text_input.h"

#include <SDL.h>

namespace Velorin {

void StartTextInput(const SDL_Rect* field) {
  if (field) {
    SDL_Rect area = *field;
    SDL_SetTextInputRect(&area);
  }
  SDL_StartTextInput();
}

void StopTextInput() { SDL_StopTextInput(); }

}  // namespace Velorin
