#pragma once
// Runs an automation script against a frontend, one command after another, frame by frame:
//
//   wait S        steps frames until S seconds have passed on the frontend's clock
//   frames N      steps N frames
//   tap PATH      the object must exist, be shown and be what the pointer hits at the centre of
//                 its rectangle (it or one of its children); then pointer 0 goes down there, a
//                 frame, up, a frame
//   type PATH T   a tap, then the text T as one Text event, a frame; an input field on the
//                 object must have taken the focus
//   swipe ...     pointer 0 down at the first point, moving each frame on a straight line, up at
//                 the second point after the given seconds; points are pixels from the top-left
//                 of the screen (as in a screenshot)
//   print PATH    writes what the label shows (an input field's text, or a Text's or RichText's
//                 text without markup) and a newline to the output
//   expect PATH text "T" / expect PATH active true|false
//   screenshot F  writes the last frame as a PNG (missing folders are made)
//   quit          asks the frontend to quit and ends the script
//
// The first command that fails stops the run; error() then reads "line N: <what failed>".
#include <filesystem>
#include <iosfwd>
#include <string>

#include "platform/automation/automation_script.h"
#include "platform/engine/math.h"

namespace Velorin {

class Frontend;
class GameObject;

class AutomationRunner {
 public:
  AutomationRunner(Frontend& frontend, Script script, std::ostream& out);

  // Runs the script to its end, a quit, or the first failure; true unless something failed.
  bool Run();
  const std::string& error() const { return error_; }
  // True when the script ended with quit.
  bool quitRequested() const { return quit_; }

 private:
  bool Execute(const ScriptCommand& c);
  bool Fail(std::string what);
  bool StepFrame();
  GameObject* Shown(const std::string& path);
  bool Tap(const std::string& path);
  bool LabelText(const std::string& path, std::string& text);
  Vector2 FromTopLeft(float x, float y) const;

  Frontend& frontend_;
  Script script_;
  std::ostream& out_;
  std::string error_;
  int line_ = 0;
  bool quit_ = false;
};

// Reads and runs the script in `file`. A script that does not read, or a command that fails,
// is reported on `err` as its "line N: ..." (or why the file could not be read); returns the exit
// code for the process: 0 when everything passed, 1 otherwise.
int RunAutomationScript(Frontend& frontend, const std::filesystem::path& file, std::ostream& out,
                        std::ostream& err);

}  // namespace Velorin
