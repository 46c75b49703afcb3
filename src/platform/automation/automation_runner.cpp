/*
 * Runs a parsed script against a live frontend, one command at a time, and stops at the first that
 * fails, leaving a message with that command's script line. Commands that act like a player put
 * input events into the world's queue and then step a frame, so the game handles them as it runs.
 * Expectations go through one check that answers with nothing when they hold and with the reason
 * when they do not; a single expectation asks it once, a timed wait asks it again between frames.
 * The log keeper and the audio starting point are set up when the runner is built, so it has to
 * exist before whatever the script is meant to observe.
 */
#include "platform/automation/automation_runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/recording_backend.h"
#include "platform/automation/automation_path.h"
#include "platform/backend/backend_client.h"
#include "platform/engine/calendar.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/world.h"
#include "platform/frontend/frontend.h"
#include "platform/social/social_sdk.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace Velorin {
namespace {

// Climbs the parents from `object`, so a hit on a button's caption counts as a hit on the button.
// A null `object` gives false.
bool IsSelfOrDescendant(const GameObject* object, const GameObject* ancestor) {
  for (; object; object = object->parent())
    if (object == ancestor) return true;
  return false;
}

// The nearest object from `object` up whose graphic the event system would hit.
const GameObject* NearestPointerTaker(const GameObject* object) {
  // For a caption with raycastTarget off inside a button whose image has it on, the climb passes
  // the caption and returns the button. Null means that nothing up to the root takes the pointer.
  for (; object; object = object->parent())
    for (const Graphic* g : object->GetComponents<Graphic>())
      if (g->enabled && g->raycastTarget) return object;
  return nullptr;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A stream drops trailing zeros, where std::to_string would not: 0.5 reads "0.5" and not
// "0.500000".
std::string Seconds(float seconds) {
  std::ostringstream s;
  s << seconds;
  return s.str();
}

// A clip's name without the folders it was loaded from.
std::string BareName(const std::string& name) {
  // "sounds/ui/click" gives "click"; a name without a slash comes back whole.
  std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Counts direct children by their own active flag, so the number does not depend on whether
// `object` itself is shown. A child waiting to be destroyed is still in the list and has to be
// left out.
int ActiveChildren(const GameObject& object) {
  int n = 0;
  for (std::size_t i = 0; i < object.childCount(); ++i)
    if (object.GetChild(i)->activeSelf() && !object.GetChild(i)->destroyPending()) ++n;
  return n;
}

// A preference as text: an integer in decimal. The store answers a read of the other kind with
// the default, so two reads with different defaults tell the kinds apart.
std::optional<std::string> PrefText(const std::string& key) {
  // A missing key would answer both reads with their defaults and pass for a string, so it is
  // ruled out first. A stored 7 reads 7 and 7 and gives "7"; a stored string reads 0 and 1, which
  // differ, and is then fetched as text.
  if (!PlayerPrefs::HasKey(key)) return std::nullopt;
  int value = PlayerPrefs::GetInt(key, 0);
  if (value == PlayerPrefs::GetInt(key, 1)) return std::to_string(value);
  return PlayerPrefs::GetString(key);
}

}  // namespace

// Keeps every log line's message while it lives and passes each line on.
struct AutomationRunner::LogKeeper {
  LogKeeper() {
    // The sink holds `this`, so the keeper must stay at one address for as long as it is
    // installed; the runner therefore keeps it on the heap.
    previous = Log::SetSink([this](const LogLine& line) {
      {
        // The lock covers just the list. The line is passed on after it is released, so a slow
        // sink does not hold up other threads at this mutex.
        std::lock_guard lock(mutex);
        messages.push_back(line.message);
      }
      // With no earlier sink there is nobody to pass the line to, and it would vanish from the
      // console, so it is written to standard error here.
      if (previous) {
        previous(line);
      } else {
        Log::WriteToStandardError(line);
      }
    });
  }
  // Puts the earlier sink back before the members go, since the installed one points into this
  // object. A sink set later by someone else would be replaced too, so nested sinks have to be
  // removed in reverse order.
  ~LogKeeper() { Log::SetSink(std::move(previous)); }

  // A case-sensitive substring search over all messages since the keeper was built. Nothing clears
  // the list: a line from long before satisfies a Log expectation, and a NoLog expectation that
  // has failed once cannot come true by waiting.
  bool Contains(const std::string& text) {
    std::lock_guard lock(mutex);
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(text) != std::string::npos; });
  }

  std::mutex mutex;  // worker threads log too
  std::vector<std::string> messages;
  Log::Sink previous;
};

AutomationRunner::AutomationRunner(Frontend& frontend, Script script, std::ostream& out)
    : frontend_(frontend), script_(std::move(script)), out_(out), log_(std::make_unique<LogKeeper>()) {
  // Remembers which recording backend was in place and how many records it held, so effects played
  // before the script do not count. Without a recording backend both stay empty.
  audioAtStart_ = Audio::recording();
  audioRecordsAtStart_ = audioAtStart_ ? audioAtStart_->records().size() : 0;
}

// Defaulted in this file because LogKeeper is a complete type here, which deleting it requires.
AutomationRunner::~AutomationRunner() = default;

bool AutomationRunner::Run() {
  for (const auto& c : script_) {
    // Set before the command runs, because Fail builds its message from it.
    line_ = c.line;
    if (!Execute(c)) return false;
    // A quit ends the run as a success, and the commands after it are not executed.
    if (quit_) break;
  }
  return true;
}

// Returns false in all cases, so a caller can record the reason and leave in one statement. A
// later call replaces the earlier message.
bool AutomationRunner::Fail(std::string what) {
  error_ = "line " + std::to_string(line_) + ": " + what;
  return false;
}

// A game that stops without the script having asked for it is a failure, so loops that step frames
// end instead of spinning.
bool AutomationRunner::StepFrame() {
  if (!frontend_.Step() && !quit_) return Fail("the game stopped");
  return true;
}

// Script coordinates count y down from the top edge, the world's count up from the bottom: on a
// screen 720 high, y = 100 becomes 620.
Vector2 AutomationRunner::FromTopLeft(float x, float y) const {
  return {x, static_cast<float>(frontend_.screenSize().height) - y};
}

// On null the failure is already recorded, so callers just return false. FindObject falls back to
// an inactive match, which is what lets a hidden object be told from a missing one.
GameObject* AutomationRunner::Shown(const std::string& path) {
  GameObject* object = FindObject(frontend_.world(), path);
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

// Asks the event system what lies at the point before sending anything, so a covered target fails
// instead of pressing what covers it. `orNearestTaker` is for texts that do not take the pointer
// themselves: a hit on the nearest ancestor that does is accepted as well, but not one on another
// child of that ancestor.
bool AutomationRunner::TapAt(GameObject* target, Vector2 point, const std::string& what,
                             bool orNearestTaker) {
  EventSystem* events = EventSystem::current();
  if (!events) return Fail("cannot tap " + what + ": there is no event system");
  GameObject* hit = events->Hit(point);
  if (!hit) return Fail("cannot tap " + what + ": nothing there takes the pointer");
  bool onTarget = IsSelfOrDescendant(hit, target) || (orNearestTaker && hit == NearestPointerTaker(target));
  if (!onTarget) return Fail(what + " is covered by " + hit->Path());

  InputEvent down;
  down.type = InputType::PointerDown;
  down.position = point;
  frontend_.world().QueueInput(down);
  // Press and release go into separate frames, so the game handles the press before the release
  // arrives. Either frame may destroy objects, so `target` and `hit` must not be used from here
  // on.
  if (!StepFrame()) return false;
  InputEvent up = down;
  up.type = InputType::PointerUp;
  frontend_.world().QueueInput(up);
  return StepFrame();
}

std::string AutomationRunner::ScreenRect(GameObject* object, bool asTarget) const {
  Rect r = object->rectTransform()->worldRect();
  if (asTarget) r = EventSystem::TargetRect(*object, r);
  // The world's y grows upwards, so the top edge is measured from the screen height: 720 high with
  // yMax 700 gives 20. The result reads left, top, width, height, each rounded on its own.
  const float top = static_cast<float>(frontend_.screenSize().height) - r.yMax();
  std::ostringstream text;
  text << std::lround(r.x) << ' ' << std::lround(top) << ' ' << std::lround(r.width) << ' '
       << std::lround(r.height);
  return text.str();
}

void AutomationRunner::PrintTargets() {
  EventSystem* events = EventSystem::current();
  if (!events) return;
  World& world = frontend_.world();
  for (const Scene* scene : {world.activeScene(), world.persistentScene()}) {
    if (!scene) continue;
    for (std::size_t i = 0; i < scene->rootCount(); ++i) {
      for (Selectable* control : scene->GetRoot(i)->GetComponentsInChildren<Selectable>()) {
        GameObject* object = control->gameObject();
        if (!object->activeInHierarchy() || !control->IsInteractable()) continue;
        // The same test at the same point as in Tap, so a control whose centre lies under a dialog
        // is left out even though it is active and interactable.
        GameObject* hit = events->Hit(object->rectTransform()->worldRect().center());
        if (!hit || !IsSelfOrDescendant(hit, object)) continue;
        out_ << Quoted(object->Path()) << ' ' << ScreenRect(object, true) << '\n';
      }
    }
  }
  out_ << std::flush;
}

void AutomationRunner::PrintLabels() {
  World& world = frontend_.world();
  for (const Scene* scene : {world.activeScene(), world.persistentScene()}) {
    if (!scene) continue;
    for (std::size_t i = 0; i < scene->rootCount(); ++i) {
      for (Text* label : scene->GetRoot(i)->GetComponentsInChildren<Text>()) {
        if (!label->enabled || label->color.a <= 0 || label->plainText().empty()) continue;
        // The size as it appears after scaling: a font size of 24 under a vertical scale of 1.5
        // prints 36.
        const float size =
            static_cast<float>(label->ResolvedFontSize()) * label->rectTransform()->lossyScale().y;
        out_ << Quoted(label->gameObject()->Path()) << ' ' << std::lround(size) << '\n';
      }
    }
  }
  out_ << std::flush;
}

bool AutomationRunner::Tap(const std::string& path) {
  GameObject* object = Shown(path);
  if (!object) return false;
  frontend_.CheckScreen();  // before the first frame the canvas may not be scaled yet
  // The centre is read after CheckScreen, which may change the scale. With `false`, the hit has to
  // be the object or something inside it; a plain label named by path does not press the button
  // around it.
  return TapAt(object, object->rectTransform()->worldRect().center(), path, false);
}

bool AutomationRunner::TapText(const std::string& path, const std::string& text) {
  GameObject* object = Shown(path);
  if (!object) return false;
  for (Text* label : object->GetComponentsInChildren<Text>()) {
    // The whole plain text has to match, not a part of it. The first match decides: if it is
    // covered the command fails, and later labels with the same text are not tried.
    if (label->plainText() != text) continue;
    frontend_.CheckScreen();
    GameObject* found = label->gameObject();
    return TapAt(found, found->rectTransform()->worldRect().center(),
                 found->Path() + " showing " + Quoted(text), true);
  }
  return Fail("nothing shown under " + path + " shows " + Quoted(text));
}

bool AutomationRunner::TapLink(const std::string& path, const std::string& id) {
  GameObject* object = Shown(path);
  if (!object) return false;
  auto* label = object->GetComponent<RichText>();
  if (!label) return Fail(path + " has no rich text");
  const auto& links = label->links();
  auto link = std::find_if(links.begin(), links.end(), [&](const TextLink& l) { return l.id == id; });
  if (link == links.end()) return Fail(path + " has no link " + Quoted(id));
  // Runs refer to their link by its position in the list, so the id is turned into an index first.
  int index = static_cast<int>(link - links.begin());
  // The label lays its links out when asked, drawn or not.
  std::optional<Rect> rect;
  for (const TextRun& run : label->runs())
    if (run.style.link == index && !run.rects.empty()) {
      // A link broken over two lines has several rectangles. The centre of the first lies on the
      // link, while the centre of them all together could fall beside it.
      rect = run.rects.front();
      break;
    }
  if (!rect) return Fail("the link " + Quoted(id) + " of " + path + " is not laid out");
  frontend_.CheckScreen();
  // The run's rectangles are in the label's own space and have to be brought into the world's
  // before the hit test.
  Vector2 point = object->rectTransform()->LocalToWorld().Apply(rect->center());
  return TapAt(object, point, "the link " + Quoted(id) + " of " + path, true);
}

bool AutomationRunner::LabelText(const std::string& path, std::string& text) {
  // Looks the object up without Shown, so the text of a hidden object can be read too.
  GameObject* object = FindObject(frontend_.world(), path);
  if (!object) return Fail("no object at " + path);
  // The input field comes first, so an object with both gives what was typed. Check picks its text
  // in the same order; keep the two alike, or a script would print one text and compare another.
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

int AutomationRunner::EffectsPlayed(const RecordingBackend& backend, const std::string& clip) const {
  const auto& records = backend.records();
  // A backend put in during the run, or one cleared since, counts from its own start.
  std::size_t from =
      &backend == audioAtStart_ && records.size() >= audioRecordsAtStart_ ? audioRecordsAtStart_ : 0;
  // With 5 records at the start and 8 now, the last 3 are looked at. Folders are cut from the
  // recorded name but not from `clip`, so a script has to give the bare name, and clips of that
  // name in different folders are counted together.
  return static_cast<int>(std::count_if(
      records.begin() + static_cast<std::ptrdiff_t>(from), records.end(),
      [&](const AudioRecord& r) { return r.action == AudioAction::PlayEffect && BareName(r.clip) == clip; }));
}

// An empty result means the expectation holds, otherwise it is the reason. It neither steps a
// frame nor calls Fail, so WaitUntil can ask again and again without leaving an error behind. The
// first switch settles the kinds that need no object; the rest go on to the lookup below it.
std::optional<std::string> AutomationRunner::Check(const Expectation& e) {
  switch (e.kind) {
    case ExpectKind::Pref:
    case ExpectKind::PrefAbsent: {
      std::optional<std::string> value = PrefText(e.path);
      if (e.kind == ExpectKind::PrefAbsent) {
        if (value) return "the preference " + e.path + " holds " + Quoted(*value) + ", expected none";
        return std::nullopt;
      }
      if (!value) return "there is no preference " + e.path + ", expected " + Quoted(e.text);
      // Compared as text, so "7" matches the integer 7 as well as the string "7", while "07" does
      // not match the integer.
      if (*value != e.text)
        return "the preference " + e.path + " holds " + Quoted(*value) + ", expected " + Quoted(e.text);
      return std::nullopt;
    }
    case ExpectKind::Music:
    case ExpectKind::NoMusic: {
      const AudioBackend& audio = Audio::backend();
      // An empty name stands for no music in the tests below.
      std::string playing = audio.IsMusicPlaying() ? BareName(audio.CurrentMusicName()) : std::string();
      if (e.kind == ExpectKind::NoMusic) {
        if (!playing.empty()) return "the music is " + Quoted(playing) + ", expected none";
        return std::nullopt;
      }
      if (playing.empty()) return "no music plays, expected " + Quoted(e.text);
      if (playing != e.text) return "the music is " + Quoted(playing) + ", expected " + Quoted(e.text);
      return std::nullopt;
    }
    case ExpectKind::Effect: {
      const RecordingBackend* recording = Audio::recording();
      if (!recording) return std::string("this audio backend does not count its effects");
      int played = EffectsPlayed(*recording, e.text);
      // The count has to be exact: one play too many fails just as one too few does.
      if (played != e.count)
        return "the effect " + Quoted(e.text) + " played " + std::to_string(played) + " times, expected " +
               std::to_string(e.count);
      return std::nullopt;
    }
    case ExpectKind::Log:
      if (!log_->Contains(e.text)) return "no log line contains " + Quoted(e.text);
      return std::nullopt;
    case ExpectKind::NoLog:
      if (log_->Contains(e.text)) return "a log line contains " + Quoted(e.text);
      return std::nullopt;
    default:
      break;
  }

  // A hidden object is found too, which expecting it to be hidden relies on. One that does not
  // exist fails even that expectation.
  GameObject* object = FindObject(frontend_.world(), e.path);
  if (!object) return "no object at " + e.path;
  switch (e.kind) {
    case ExpectKind::Text:
    case ExpectKind::TextContains: {
      std::string text;
      if (auto* field = object->GetComponent<InputField>()) {
        text = field->text();
      } else if (auto* label = object->GetComponent<Text>()) {
        text = label->plainText();
      } else {
        return e.path + " has no text";
      }
      if (e.kind == ExpectKind::Text && text != e.text)
        return e.path + " shows " + Quoted(text) + ", expected " + Quoted(e.text);
      if (e.kind == ExpectKind::TextContains && text.find(e.text) == std::string::npos)
        return e.path + " shows " + Quoted(text) + ", which does not contain " + Quoted(e.text);
      return std::nullopt;
    }
    case ExpectKind::Active: {
      // Takes the parents into account: an object switched on under a hidden parent counts as
      // hidden.
      bool active = object->activeInHierarchy();
      if (active != e.flag)
        return e.path + (active ? " is shown, expected hidden" : " is hidden, expected shown");
      return std::nullopt;
    }
    case ExpectKind::Children: {
      int n = ActiveChildren(*object);
      if (n != e.count)
        return e.path + " has " + std::to_string(n) + " active children, expected " + std::to_string(e.count);
      return std::nullopt;
    }
    case ExpectKind::On: {
      auto* toggle = object->GetComponent<Toggle>();
      if (!toggle) return e.path + " has no toggle";
      if (toggle->isOn() != e.flag)
        return e.path + (toggle->isOn() ? " is on, expected off" : " is off, expected on");
      return std::nullopt;
    }
    case ExpectKind::Sprite: {
      // Stays empty when the component has no sprite or texture, which is reported apart from a
      // wrong picture. The texture's name is compared in full, folders included.
      std::string shown;
      if (auto* image = object->GetComponent<Image>()) {
        if (image->sprite && image->sprite->texture) shown = image->sprite->texture->name();
      } else if (auto* raw = object->GetComponent<RawImage>()) {
        if (raw->texture) shown = raw->texture->name();
      } else {
        return e.path + " has no image";
      }
      if (shown.empty()) return e.path + " shows no picture, expected " + Quoted(e.text);
      if (shown != e.text) return e.path + " shows " + Quoted(shown) + ", expected " + Quoted(e.text);
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

bool AutomationRunner::Execute(const ScriptCommand& c) {
  World& world = frontend_.world();
  switch (c.op) {
    case ScriptOp::Wait: {
      // Measured on the frontend's clock and not in real time; a wait of 0 s steps no frame.
      double start = frontend_.clock();
      // A hair of slack, so 0.5 s is 30 frames of 1/60 and not 31.
      while (frontend_.clock() - start < static_cast<double>(c.seconds) - 1e-6)
        if (!StepFrame()) return false;
      return true;
    }
    case ScriptOp::Frames:
      for (int i = 0; i < c.number; ++i)
        if (!StepFrame()) return false;
      return true;
    case ScriptOp::Tap:
      return Tap(c.path);
    case ScriptOp::TapText:
      return TapText(c.path, c.text);
    case ScriptOp::TapLink:
      return TapLink(c.path, c.text);
    case ScriptOp::Type: {
      if (!Tap(c.path)) return false;
      // The tap has run two frames, in which the tree may have changed, so the object is looked up
      // again. If the path itself holds no input field, focus is not checked and the text is sent
      // all the same.
      GameObject* object = FindObject(world, c.path);
      auto* field = object ? object->GetComponent<InputField>() : nullptr;
      if (field && !field->isFocused()) return Fail(c.path + " did not take the focus");
      InputEvent typed;
      typed.type = InputType::Text;
      typed.text = c.text;
      world.QueueInput(typed);
      return StepFrame();
    }
    case ScriptOp::Key: {
      InputEvent e;
      e.type = InputType::Key;
      e.key = c.key;
      world.QueueInput(e);
      return StepFrame();
    }
    case ScriptOp::Swipe: {
      // Unlike a tap, a swipe does not test what lies under its start; it presses whatever is
      // there.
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
        // With frames of 0.25 s and a swipe of 1 s, t goes 0.25, 0.5, 0.75, 1, so four moves are
        // sent. A duration of 0 would divide by zero and instead jumps to the end in a single
        // move. The cap at 1 keeps a long frame from overshooting.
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
      // Flushed at once, so a program reading the output gets the line before the next command
      // runs.
      out_ << text << '\n' << std::flush;
      return true;
    }
    case ScriptOp::PrintPref:
      out_ << PrefText(c.path).value_or("(absent)") << '\n' << std::flush;
      return true;
    case ScriptOp::PrintRect: {
      GameObject* object = Shown(c.path);
      if (!object) return false;
      frontend_.CheckScreen();
      out_ << ScreenRect(object) << '\n' << std::flush;
      return true;
    }
    case ScriptOp::PrintTargets:
      frontend_.CheckScreen();
      PrintTargets();
      return true;
    case ScriptOp::PrintLabels:
      frontend_.CheckScreen();
      PrintLabels();
      return true;
    case ScriptOp::SetPref:
      PlayerPrefs::SetString(c.path, c.text);
      return true;
    case ScriptOp::SetPrefInt:
      PlayerPrefs::SetInt(c.path, c.number);
      return true;
    case ScriptOp::Today:
      // A given text is a date; with an empty one, the number is added to the calendar's current
      // day. The parse result is used without a test, so the text must already be known to read as
      // a date.
      Calendar::Set(c.text.empty() ? Calendar::Today() + c.number : *Calendar::ParseDate(c.text));
      return true;
    case ScriptOp::Expect:
      if (auto why = Check(c.expect)) return Fail(*why);
      return true;
    case ScriptOp::WaitUntil: {
      double start = frontend_.clock();
      // The check comes before the clock, so a condition that already holds passes without a
      // frame, and one that comes true in the last frame still counts. With 0 s it is checked
      // once. The message carries the reason from the latest check.
      for (auto why = Check(c.expect); why; why = Check(c.expect)) {
        if (frontend_.clock() - start >= static_cast<double>(c.seconds) - 1e-6)
          return Fail("after " + Seconds(c.seconds) + " s: " + *why);
        if (!StepFrame()) return false;
      }
      return true;
    }
    case ScriptOp::OnlineIdle: {
      // Network answers come in real time, however fast the frames run: the bound is real time.
      const auto start = std::chrono::steady_clock::now();
      const auto bound = std::chrono::duration<double>(c.seconds);
      // Both services and the main-thread queue must be quiet in the same look; waiting for them
      // one after another could miss work that one hands to the next.
      while (!BackendClient::Current().Idle() || !SocialSdk::Current().Idle() ||
             MainThreadQueue::Pending() > 0) {
        if (std::chrono::steady_clock::now() - start >= bound)
          return Fail("online work still in flight after " + Seconds(c.seconds) + " s");
        if (!StepFrame()) return false;
        // A frame of a headless run takes far less than the network: let the workers run.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      return true;
    }
    case ScriptOp::Screenshot: {
      std::filesystem::path file(c.path);
      if (file.has_parent_path()) {
        std::error_code ec;
        // An error here is not reported on its own: if the folder is missing, writing the
        // screenshot fails and that is what the script sees. A bare file name has no parent and
        // needs no folder.
        std::filesystem::create_directories(file.parent_path(), ec);
      }
      if (!frontend_.Screenshot(file)) return Fail("cannot write the screenshot " + c.path);
      return true;
    }
    case ScriptOp::Quit:
      // Set before the frontend is told, so the stop counts as one the script asked for.
      quit_ = true;
      frontend_.Quit();
      return true;
  }
  return true;
}

Result<Script> ReadScriptFile(const std::filesystem::path& file) {
  auto fail = [&](const std::string& why) {
    return Result<Script>::Fail("the script " + file.string() + " " + why);
  };
  std::error_code ec;
  // Tested first because on some systems a folder opens like a file and fails only when read. If
  // the test itself errors it gives false, and opening the file then decides.
  if (std::filesystem::is_directory(file, ec)) return fail("is a folder");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot be read");
  // Read one byte past the limit to tell a file at the limit from a longer one; a device such
  // as /dev/zero never ends, so nothing is read whole first.
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A script shorter than the buffer ends the read early and sets the stream's fail bit, which is
  // the normal case, so just bad() counts as an error. gcount() then gives the real length.
  if (in.bad()) return fail("cannot be read");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes)
    return fail("is larger than " + std::to_string(kMaxScriptBytes / 1024 / 1024) + " MiB");
  return ParseScript(text);
}

int RunAutomationScript(Frontend& frontend, const std::filesystem::path& file, std::ostream& out,
                        std::ostream& err) {
  // The whole file is read and parsed before a runner exists, so a script with a syntax error does
  // not run its first commands.
  auto script = ReadScriptFile(file);
  if (!script) {
    err << script.error() << '\n';
    return 1;
  }
  // Lives until this function returns, and its log sink with it; the earlier sink is back once the
  // caller has the exit code, 0 for success and 1 for any failure.
  AutomationRunner runner(frontend, std::move(script.value()), out);
  if (!runner.Run()) {
    err << runner.error() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace Velorin
