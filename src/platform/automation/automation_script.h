#pragma once
// The automation script: one command a line, run against the live game frame by frame.
//
//   wait SECONDS                  let time pass
//   frames N                      run N frames
//   tap PATH                      press and release on an object (fails if missing, hidden, covered)
//   type PATH TEXT                focus an input field and type TEXT (the rest of the line)
//   swipe X1 Y1 X2 Y2 SECONDS     drag from one screen point to another (pixels from top-left)
//   print PATH                    print a label's text
//   expect PATH text "TEXT"       fail unless the label shows exactly TEXT
//   expect PATH active true|false fail unless the object is (or is not) shown
//   screenshot FILE.png           save what the screen shows
//   quit                          stop here
//
// PATH is the object's path of names from its scene root ("Canvas/Home/Start"); a name with
// spaces is written in double quotes. Blank lines and lines starting with # are skipped.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/result.h"

namespace Velorin {

enum class ScriptOp { Wait, Frames, Tap, Type, Swipe, Print, ExpectText, ExpectActive, Screenshot, Quit };

struct ScriptCommand {
  int line = 0;
  ScriptOp op = ScriptOp::Quit;
  std::string path;   // object path, or the file of a screenshot
  std::string text;   // typed or expected text
  float seconds = 0;  // wait and swipe
  int frames = 0;
  bool active = false;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

using Script = std::vector<ScriptCommand>;

// Splits a line into words; a word in double quotes may hold spaces and the escapes \" and \\.
Result<std::vector<std::string>> TokenizeScriptLine(std::string_view line);
// Every command of a script, or the first line that does not read, with its number.
Result<Script> ParseScript(std::string_view text);

}  // namespace Velorin
