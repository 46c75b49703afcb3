// The page's hidden text field. Text committed there (typed on a phone's keyboard, chosen in an
// input method, pasted) goes to the game and the field is emptied again; a deletion the
// keyboard sends without a Backspace key (phones' keyboards do) goes as Backspace. Keys of a
// real keyboard reach SDL as before (the field lets them pass to the window), except the
// characters, which come through the field only, so nothing arrives twice.
#include <SDL.h>
#include <emscripten.h>

#include <cstring>

#include "platform/frontend/text_input.h"

namespace {

char typed[256];

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* VelorinTypedBuffer() { return typed; }

EMSCRIPTEN_KEEPALIVE void VelorinTyped() {
  // SDL's text events carry at most 31 bytes: longer text goes in pieces, cut between characters.
  const char* at = typed;
  while (*at) {
    std::size_t take = std::strlen(at);
    if (take >= SDL_TEXTINPUTEVENT_TEXT_SIZE) {
      take = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
      while (take > 0 && (static_cast<unsigned char>(at[take]) & 0xC0) == 0x80) --take;
    }
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, at, take);
    e.text.text[take] = '\0';
    SDL_PushEvent(&e);
    at += take;
  }
}

EMSCRIPTEN_KEEPALIVE void VelorinTypedBackspace() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
  e.key.keysym.sym = SDLK_BACKSPACE;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

}  // extern "C"

namespace Velorin {
namespace {

// clang-format off
EM_JS(void, FocusPageField, (int x, int y, int width, int height), {
  let field = document.getElementById("velorin-text");
  if (!field) {
    field = document.createElement("input");
    field.id = "velorin-text";
    field.type = "text";
    field.autocomplete = "off";
    field.spellcheck = false;
    field.setAttribute("autocorrect", "off");
    field.setAttribute("autocapitalize", "off");
    field.setAttribute("aria-label", "Text");
    // Invisible but there: 16 px, so that no phone zooms the page to it. Touches pass through
    // to the game; one on the field while its keyboard was put away (the back gesture, a
    // keyboard's own close key) gives the focus back within the touch, so the keyboard returns.
    field.style.cssText = "position:fixed;opacity:0;border:0;padding:0;margin:0;background:transparent;" +
      "color:transparent;caret-color:transparent;font-size:16px;outline:none;z-index:1;pointer-events:none";
    Module.canvas.addEventListener("touchend", (e) => {
      if (field.hidden || document.activeElement === field) return;
      const touch = e.changedTouches[0];
      const r = field.getBoundingClientRect();
      if (touch && touch.clientX >= r.left && touch.clientX <= r.right && touch.clientY >= r.top &&
          touch.clientY <= r.bottom) field.focus();
    });
    const send = () => {
      if (!field.value) return;
      stringToUTF8(field.value, _VelorinTypedBuffer(), 256);
      field.value = "";
      _VelorinTyped();
    };
    field.addEventListener("keypress", (e) => e.stopPropagation());
    field.addEventListener("beforeinput", (e) => {
      if (e.inputType.startsWith("delete")) {
        e.preventDefault();
        if (e.inputType === "deleteContentBackward") _VelorinTypedBackspace();
      }
    });
    field.addEventListener("input", (e) => { if (!e.isComposing) send(); });
    field.addEventListener("compositionend", send);
    document.body.appendChild(field);
  }
  field.style.left = x + "px";
  field.style.top = y + "px";
  field.style.width = Math.max(width, 1) + "px";
  field.style.height = Math.max(height, 1) + "px";
  field.hidden = false;
  field.value = "";
  field.focus({preventScroll: false});
  field.scrollIntoView({block: "nearest"});
});
// clang-format on

// clang-format off
EM_JS(void, BlurPageField, (), {
  const field = document.getElementById("velorin-text");
  if (!field) return;
  field.blur();
  field.hidden = true;
});
// clang-format on

}  // namespace

void StartTextInput(const SDL_Rect* field) {
  SDL_Rect area = field ? *field : SDL_Rect{};
  if (field) SDL_SetTextInputRect(&area);
  SDL_StartTextInput();
  FocusPageField(area.x, area.y, area.w, area.h);
}

void StopTextInput() {
  SDL_StopTextInput();
  BlurPageField();
}

}  // namespace Velorin
