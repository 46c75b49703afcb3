#include "platform/frontend/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/world.h"
#include "platform/frontend/page_visibility.h"
#include "platform/frontend/safe_area.h"
#include "platform/frontend/text_input.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/sdl_renderer.h"
#include "platform/services/url_opener.h"
#include "platform/ui/event_system.h"

namespace Velorin {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
constexpr int kPausedWaitMs = 250;

// Keys arrive as key events whether or not an input field has the focus; a focused field takes
// the characters from SDL_TEXTINPUT besides, and ignores the key events of printable keys.
Key KeyOf(SDL_Keycode key) {
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (key - SDLK_KP_1));
  // SDL's letter keycodes are the lower-case characters.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
  switch (key) {
    case SDLK_KP_0:
      return Key::Digit0;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    default:
      return Key::None;
  }
}

}  // namespace

struct WindowFrontend::Window {
  SdlWindowPtr window;
  ~Window() {
    window.reset();
    SDL_QuitSubSystem(kSubsystems);
  }
};

std::unique_ptr<WindowFrontend> WindowFrontend::Create(World& world, FrontendOptions options) {
  // Touches are handled as touches; the mouse events SDL would make up from them would double them.
  // Text being composed in an input method is shown by the method's own window, next to the
  // field (see UpdateTextInput); the game receives the committed text.
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  // A window taller or wider than the display would hang over its edges: it opens as large as
  // fits, keeping the phone's shape, so the whole screen stays in view.
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const Size fitted = FitWithin({options.width, options.height}, {usable.w, usable.h});
    if (fitted.width != options.width || fitted.height != options.height) {
      Log::Info("The window of " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                " does not fit the display; it opens at " + std::to_string(fitted.width) + "x" +
                std::to_string(fitted.height));
      options.width = fitted.width;
      options.height = fitted.height;
    }
  }
  auto window = std::make_unique<Window>();
  window->window.reset(SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window->window) {
    Log::Error(std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  // A window runs on a desktop: links open in its browser.
  UrlOpener::Use(std::make_unique<DesktopUrlOpener>());
  return std::unique_ptr<WindowFrontend>(new WindowFrontend(world, options, std::move(window)));
}

Size WindowFrontend::FitWithin(Size wanted, Size area) {
  if (area.width <= 0 || area.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
  if (wanted.width <= area.width && wanted.height <= area.height) return wanted;
  // The tighter of the two sides decides; the other follows the shape, rounded down so it fits.
  const long long w = wanted.width, h = wanted.height;
  if (w * area.height >= h * area.width)
    return {area.width, std::max(1, static_cast<int>(h * area.width / w))};
  return {std::max(1, static_cast<int>(w * area.height / h)), area.height};
}

WindowFrontend::WindowFrontend(World& world, FrontendOptions options, std::unique_ptr<Window> window)
    : Frontend(world, options), window_(std::move(window)) {
  Attach(SdlRenderer::CreateForWindow(window_->window.get()));
  Audio::SetBackend(std::make_unique<SdlMixerBackend>());
  // Desktop SDL starts with text input on; it runs only while a field wants it.
  SDL_StopTextInput();
  EventSystem::minTargetPixels = MinTouchTargetPixels();
  start_ = last_ = SDL_GetPerformanceCounter();
  // Work a worker thread hands the main thread (a network answer) wakes a sleeping loop.
  MainThreadQueue::SetWakeHandler([] {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  });
}

WindowFrontend::~WindowFrontend() {
  MainThreadQueue::SetWakeHandler(nullptr);
  SDL_StopTextInput();
  EventSystem::minTargetPixels = 0;
  Detach();  // the renderer goes before its window
}

double WindowFrontend::clock() const {
  return static_cast<double>(last_ - start_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

Vector2 WindowFrontend::FromWindow(float x, float y) const {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_->window.get(), &w, &h);
  SDL_GetWindowSizeInPixels(window_->window.get(), &pw, &ph);
  float sx = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1;
  float sy = h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1;
  return {x * sx, static_cast<float>(ph) - y * sy};
}

int WindowFrontend::FingerPointer(long long fingerId, bool landing) {
  auto it = fingers_.find(fingerId);
  if (it != fingers_.end()) return it->second;
  if (!landing) return -1;
  int id = 1;
  for (bool taken = true; taken;) {
    taken = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& kv) { return kv.second == id; });
    if (taken) ++id;
  }
  fingers_[fingerId] = id;
  return id;
}

void WindowFrontend::Handle(const SDL_Event& e) {
  InputEvent in;
  switch (e.type) {
    case SDL_QUIT:
      Quit();
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!paused_) PageVisibility::WindowHidden();
          paused_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
          paused_ = false;
          RedrawNextFrame();
          break;
        default:
          break;
      }
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      in.type = e.type == SDL_MOUSEBUTTONDOWN ? InputType::PointerDown : InputType::PointerUp;
      in.position = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      in.type = InputType::PointerMove;
      in.position = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      in.type = InputType::Scroll;
      in.scroll = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
      in.position = FromWindow(static_cast<float>(mx), static_cast<float>(my));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int id = FingerPointer(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      if (e.type == SDL_FINGERUP) fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
      Size s = screenSize();
      in.type = e.type == SDL_FINGERDOWN ? InputType::PointerDown
                : e.type == SDL_FINGERUP ? InputType::PointerUp
                                         : InputType::PointerMove;
      in.pointerId = id;
      // Fingers come in fractions of the window, from the top-left.
      in.position = {e.tfinger.x * static_cast<float>(s.width),
                     (1 - e.tfinger.y) * static_cast<float>(s.height)};
      break;
    }
    case SDL_TEXTINPUT:
      in.type = InputType::Text;
      in.text = e.text.text;
      break;
    case SDL_KEYDOWN:
      in.type = InputType::Key;
      in.key = KeyOf(e.key.keysym.sym);
      if (in.key == Key::None) return;
      break;
    default:
      return;
  }
  world().QueueInput(std::move(in));
}

void WindowFrontend::UpdateTextInput() {
  EventSystem* events = EventSystem::current();
  bool wanted = events && events->wantsTextInput();
  if (wanted && !SDL_IsTextInputActive()) {
    // The input method places its composition window by the field that takes the text.
    SDL_Rect area{};
    bool placed = false;
    if (GameObject* field = events->currentSelectedGameObject(); field && field->rectTransform()) {
      Rect r = field->rectTransform()->worldRect();
      int w = 0, h = 0, pw = 0, ph = 0;
      SDL_GetWindowSize(window_->window.get(), &w, &h);
      SDL_GetWindowSizeInPixels(window_->window.get(), &pw, &ph);
      float sx = pw > 0 ? static_cast<float>(w) / static_cast<float>(pw) : 1;
      float sy = ph > 0 ? static_cast<float>(h) / static_cast<float>(ph) : 1;
      area = {static_cast<int>(r.x * sx), static_cast<int>((static_cast<float>(ph) - r.yMax()) * sy),
              static_cast<int>(r.width * sx), static_cast<int>(r.height * sy)};
      placed = true;
    }
    StartTextInput(placed ? &area : nullptr);
  }
  if (!wanted && SDL_IsTextInputActive()) StopTextInput();
}

bool WindowFrontend::Step() {
  if (quitting()) return false;
  SDL_Event e;
  // What arrived since the last frame without an event (input queued by a script, posted work)
  // cuts the sleep short.
  if (world().inputQueued() || MainThreadQueue::Pending() > 0) sleepMs_ = 0;
  if (sleepMs_ > 0) {
    const bool woken = SDL_WaitEventTimeout(&e, sleepMs_) != 0;
    sleepMs_ = 0;
    // The time asleep passes in a frame of its own, before the event that ended it is handled:
    // clocks and timed waits catch up, and what the event starts begins from its beginning.
    const Uint64 now = SDL_GetPerformanceCounter();
    lastDelta_ = static_cast<float>(static_cast<double>(now - last_) /
                                    static_cast<double>(SDL_GetPerformanceFrequency()));
    last_ = now;
    CheckScreen();
    world().Step(lastDelta_);
    PresentFrame();
    if (woken) Handle(e);
  }
  while (SDL_PollEvent(&e)) Handle(e);
  while (paused_ && !quitting()) {
    // Away: sleep until something happens, and do not count the time away as a frame.
    if (SDL_WaitEventTimeout(&e, kPausedWaitMs)) Handle(e);
    last_ = SDL_GetPerformanceCounter();
  }
  if (quitting()) return false;

  Uint64 now = SDL_GetPerformanceCounter();
  float delta = static_cast<float>(static_cast<double>(now - last_) /
                                   static_cast<double>(SDL_GetPerformanceFrequency()));
  last_ = now;
  lastDelta_ = std::clamp(delta, 0.0f, kMaxFrameTime);

  CheckScreen();
  world().Step(lastDelta_);
  PresentFrame();
  UpdateTextInput();
  // Vsync paces the loop where the display offers it; without it (software rendering, a
  // virtual display) the loop would spin, so the rest of the frame is slept away.
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                 static_cast<double>(SDL_GetPerformanceFrequency());
  // A still screen sleeps instead of drawing the same picture sixty times a second; a field
  // that takes text keeps the frames going for its caret. Tweens and waits that look at every
  // frame keep it awake, unless the picture has not changed for a while: they move nothing on
  // show (a hidden or covered object's), and are looked at a few times a second.
  stillFrames_ = lastFrameChanged() ? 0 : stillFrames_ + 1;
  if (stillFrames_ > 0 && !SDL_IsTextInputActive()) {
    const double due = world().SecondsUntilDue();
    const double sleep = (due > 0                        ? std::min(due, kLongestSleep)
                          : stillFrames_ >= kStillFrames ? kBusySleep
                                                         : 0) -
                         spent;
    if (sleep > kFrameBudget) sleepMs_ = static_cast<int>(sleep * 1000);
  }
  if (sleepMs_ == 0 && spent < kFrameBudget) SDL_Delay(static_cast<Uint32>((kFrameBudget - spent) * 1000));
  return !quitting();
}

}  // namespace Velorin
