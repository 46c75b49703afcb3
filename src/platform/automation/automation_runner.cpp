#include "platform/automation/automation_runner.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/world.h"
#include "platform/frontend/frontend.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace Velorin {
namespace {

bool IsSelfOrDescendant(const GameObject* object, const GameObject* ancestor) {
  for (; object; object = object->parent())
    if (object == ancestor) return true;
  return false;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

AutomationRunner::AutomationRunner(Frontend& frontend, Script script, std::ostream& out)
    : frontend_(frontend), script_(std::move(script)), out_(out) {}

bool AutomationRunner::Run() {
  for (const auto& c : script_) {
    line_ = c.line;
    if (!Execute(c)) return false;
    if (quit_) break;
  }
  return true;
}

bool AutomationRunner::Fail(std::string what) {
  error_ = "line " + std::to_string(line_) + ": " + what;
  return false;
}

bool AutomationRunner::StepFrame() {
  if (!frontend_.Step() && !quit_) return Fail("the game stopped");
  return true;
}

Vector2 AutomationRunner::FromTopLeft(float x, float y) const {
  return {x, static_cast<float>(frontend_.screenSize().height) - y};
}

GameObject* AutomationRunner::Shown(const std::string& path) {
  GameObject* object = frontend_.world().Find(path);
  if (!object) {
    Fail("no object at " + path);
    return nullptr;
  }
  if (!object->activeInHierarchy()) {
    Fail(path + " is hidden");
    return nullptr;
  }
  return object;
}

bool AutomationRunner::Tap(const std::string& path) {
  GameObject* object = Shown(path);
  if (!object) return false;
  EventSystem* events = EventSystem::current();
  if (!events) return Fail("cannot tap " + path + ": there is no event system");
  frontend_.CheckScreen();  // before the first frame the canvas may not be scaled yet
  Vector2 centre = object->rectTransform()->worldRect().center();
  GameObject* hit = events->Hit(centre);
  if (!hit) return Fail("cannot tap " + path + ": nothing at its centre takes the pointer");
  if (!IsSelfOrDescendant(hit, object)) return Fail(path + " is covered by " + hit->Path());

  InputEvent down;
  down.type = InputType::PointerDown;
  down.position = centre;
  frontend_.world().QueueInput(down);
  if (!StepFrame()) return false;
  InputEvent up = down;
  up.type = InputType::PointerUp;
  frontend_.world().QueueInput(up);
  return StepFrame();
}

bool AutomationRunner::LabelText(const std::string& path, std::string& text) {
  GameObject* object = frontend_.world().Find(path);
  if (!object) return Fail("no object at " + path);
  if (auto* field = object->GetComponent<InputField>()) {
    text = field->text();
    return true;
  }
  if (auto* label = object->GetComponent<Text>()) {
    text = label->plainText();
    return true;
  }
  return Fail(path + " has no text");
}

bool AutomationRunner::Execute(const ScriptCommand& c) {
  World& world = frontend_.world();
  switch (c.op) {
    case ScriptOp::Wait: {
      double start = frontend_.clock();
      // A hair of slack, so 0.5 s is 30 frames of 1/60 and not 31.
      while (frontend_.clock() - start < static_cast<double>(c.seconds) - 1e-6)
        if (!StepFrame()) return false;
      return true;
    }
    case ScriptOp::Frames:
      for (int i = 0; i < c.frames; ++i)
        if (!StepFrame()) return false;
      return true;
    case ScriptOp::Tap:
      return Tap(c.path);
    case ScriptOp::Type: {
      if (!Tap(c.path)) return false;
      GameObject* object = world.Find(c.path);
      auto* field = object ? object->GetComponent<InputField>() : nullptr;
      if (field && !field->isFocused()) return Fail(c.path + " did not take the focus");
      InputEvent typed;
      typed.type = InputType::Text;
      typed.text = c.text;
      world.QueueInput(typed);
      return StepFrame();
    }
    case ScriptOp::Swipe: {
      Vector2 from = FromTopLeft(c.x1, c.y1), to = FromTopLeft(c.x2, c.y2);
      InputEvent e;
      e.type = InputType::PointerDown;
      e.position = from;
      world.QueueInput(e);
      if (!StepFrame()) return false;
      double start = frontend_.clock();
      float t = 0;
      while (t < 1) {
        // Where the pointer is by the end of the coming frame.
        double elapsed = frontend_.clock() - start + frontend_.frameTime();
        t = c.seconds > 0 ? static_cast<float>(std::min(1.0, elapsed / c.seconds)) : 1;
        e.type = InputType::PointerMove;
        e.position = Vector2::Lerp(from, to, t);
        world.QueueInput(e);
        if (!StepFrame()) return false;
      }
      e.type = InputType::PointerUp;
      e.position = to;
      world.QueueInput(e);
      return StepFrame();
    }
    case ScriptOp::Print: {
      std::string text;
      if (!LabelText(c.path, text)) return false;
      out_ << text << '\n' << std::flush;
      return true;
    }
    case ScriptOp::ExpectText: {
      std::string text;
      if (!LabelText(c.path, text)) return false;
      if (text != c.text) return Fail(c.path + " shows " + Quoted(text) + ", expected " + Quoted(c.text));
      return true;
    }
    case ScriptOp::ExpectActive: {
      GameObject* object = world.Find(c.path);
      if (!object) return Fail("no object at " + c.path);
      bool active = object->activeInHierarchy();
      if (active != c.active)
        return Fail(c.path + (active ? " is shown, expected hidden" : " is hidden, expected shown"));
      return true;
    }
    case ScriptOp::Screenshot: {
      std::filesystem::path file(c.path);
      if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
      }
      if (!frontend_.Screenshot(file)) return Fail("cannot write the screenshot " + c.path);
      return true;
    }
    case ScriptOp::Quit:
      quit_ = true;
      frontend_.Quit();
      return true;
  }
  return true;
}

int RunAutomationScript(Frontend& frontend, const std::filesystem::path& file, std::ostream& out,
                        std::ostream& err) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << "cannot read the script " << file.string() << '\n';
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto script = ParseScript(text.str());
  if (!script) {
    err << script.error() << '\n';
    return 1;
  }
  AutomationRunner runner(frontend, std::move(script.value()), out);
  if (!runner.Run()) {
    err << runner.error() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace Velorin
