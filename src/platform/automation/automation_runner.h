#pragma once
// Runs an automation script (automation_script.h tells the language) against a frontend, one
// command after another, frame by frame:
//
//   wait S        steps frames until S seconds have passed on the frontend's clock
//   frames N      steps N frames
//   tap PATH      the object must exist, be shown and be what the pointer hits at the centre of
//                 its rectangle (it or one of its children); then pointer 0 goes down there, a
//                 frame, up, a frame
//   tap-text      as tap, on the label found; the hit may also be the label's nearest parent with
//                 a graphic that takes the pointer (the button behind a caption)
//   tap-link      as tap-text, at the centre of the link's first laid-out rectangle; a label not
//                 laid out yet gets one frame first
//   type PATH T   a tap, then the text T as one Text event, a frame; an input field on the
//                 object must have taken the focus
//   key NAME      one Key event, a frame
//   swipe ...     pointer 0 down at the first point, moving each frame on a straight line, up at
//                 the second point after the given seconds
//   expect ...    checks at once, no frame
//   wait-until    checks, then steps a frame and checks again until it holds or the time is up
//   pref ...      writes the current preferences store at once
//   print ...     writes the text and a newline to the output
//   screenshot F  writes the last frame as a PNG (missing folders are made)
//   quit          asks the frontend to quit and ends the script
//
// From its construction to its destruction the runner keeps every log line (passing each on to
// the sink that was there before, or to standard error), and it counts effects from the
// recording audio backend's records as they stood at construction: "since the start" of `log`
// and `effect` means since then. The app makes the runner before the first scene loads.
//
// The first command that fails stops the run; error() then reads "line N: <what failed>".
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/automation_script.h"
#include "platform/engine/math.h"

namespace Velorin {

class Frontend;
class GameObject;
class RecordingBackend;

class AutomationRunner {
 public:
  AutomationRunner(Frontend& frontend, Script script, std::ostream& out);
  ~AutomationRunner();
  AutomationRunner(const AutomationRunner&) = delete;
  AutomationRunner& operator=(const AutomationRunner&) = delete;

  // Runs the script to its end, a quit, or the first failure; true unless something failed.
  bool Run();
  const std::string& error() const { return error_; }
  // True when the script ended with quit.
  bool quitRequested() const { return quit_; }

 private:
  struct LogKeeper;

  bool Execute(const ScriptCommand& c);
  bool Fail(std::string what);
  bool StepFrame();
  GameObject* Shown(const std::string& path);
  // An object's rectangle as "X Y W H", in screen pixels from the top-left; as a target, the
  // rectangle within which it takes a finger.
  std::string ScreenRect(GameObject* object, bool asTarget = false) const;
  void PrintTargets();
  void PrintLabels();
  bool Tap(const std::string& path);
  // Presses and releases at a screen point on behalf of `target`, which the hit must be (or
  // contain); with `orNearestTaker`, the nearest parent of `target` that takes the pointer may be
  // hit instead.
  bool TapAt(GameObject* target, Vector2 point, const std::string& what, bool orNearestTaker);
  bool TapText(const std::string& path, const std::string& text);
  bool TapLink(const std::string& path, const std::string& id);
  bool LabelText(const std::string& path, std::string& text);
  // Why the expectation does not hold now; none when it does.
  std::optional<std::string> Check(const Expectation& e);
  int EffectsPlayed(const RecordingBackend& backend, const std::string& clip) const;
  Vector2 FromTopLeft(float x, float y) const;

  Frontend& frontend_;
  Script script_;
  std::ostream& out_;
  std::string error_;
  int line_ = 0;
  bool quit_ = false;
  std::unique_ptr<LogKeeper> log_;
  // The recording backend and how many records it held when the run began.
  const RecordingBackend* audioAtStart_ = nullptr;
  std::size_t audioRecordsAtStart_ = 0;
};

// Reads a script file: at most kMaxScriptBytes, not a folder. The error says which file and why.
Result<Script> ReadScriptFile(const std::filesystem::path& file);

// Reads and runs the script in `file`. A script that does not read, or a command that fails,
// is reported on `err` as its "line N: ..." (or why the file could not be read); returns the exit
// code for the process: 0 when everything passed, 1 otherwise.
int RunAutomationScript(Frontend& frontend, const std::filesystem::path& file, std::ostream& out,
                        std::ostream& err);

}  // namespace Velorin
