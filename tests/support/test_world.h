#pragma once
// A headless world for tests: a fake clock that steps frames by a fixed time, a memory
// preferences store, an English locale for ordering and numbers, a seeded random generator and
// the captured log. Everything is torn down with the fixture, so every test starts
// clean.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/storage/player_prefs.h"
#include "platform/text/text_culture.h"

namespace Velorin::Testing {

// Input as the platform queues it: world.QueueInput(KeyEvent(Key::Enter)).
inline InputEvent PointerEvent(InputType type, Vector2 at, int id = 0) {
  InputEvent e;
  e.type = type;
  e.position = at;
  e.pointerId = id;
  return e;
}
inline InputEvent KeyEvent(Key key) {
  InputEvent e;
  e.type = InputType::Key;
  e.key = key;
  return e;
}
inline InputEvent TextEvent(std::string text) {
  InputEvent e;
  e.type = InputType::Text;
  e.text = std::move(text);
  return e;
}

class TestWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  TestWorld() {
    Random::InitState(12345);
    PlayerPrefs::UseMemory();
    TextCulture::SetLocale("en");
  }

  // Steps `frames` frames of the fixed frame time.
  void Frames(int frames = 1) { world.StepFrames(frames, kFrame); }
  // Steps frames until at least `seconds` of real time have passed.
  void Seconds(float seconds) {
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    Frames(frames < 1 ? 1 : frames);
  }

  LogCapture log;  // first in, last out: it sees the tear-down of the world too
  World world;
};

}  // namespace Velorin::Testing
