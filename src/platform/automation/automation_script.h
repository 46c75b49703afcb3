#pragma once
// The automation script: one command a line, run against the live game frame by frame.
//
// Words are separated by spaces or tabs. A word in double quotes may hold spaces and the escapes
// \n (newline), \t (tab), \" and \\; any other backslash is an error. A line whose first word
// starts with # is a comment; blank lines are skipped. A UTF-8 byte-order mark at the very start
// is skipped. A file holds at most kMaxScriptBytes, a line at most kMaxLineLength characters.
//
// Commands:
//   wait SECONDS                     let SECONDS pass on the frontend's clock
//   frames N                         run N frames
//   tap PATH                         press and release at the object's centre; fails if it is
//                                    missing, hidden, or covered by something that is not itself
//                                    or one of its children
//   tap-text PATH "TEXT"             tap the first shown label at or under PATH that shows
//                                    exactly TEXT; the tap may land on the label (or a child of
//                                    it) or on its nearest parent that takes the pointer
//   tap-link PATH "ID"               tap the link with that id in the rich-text label at PATH
//   type PATH TEXT                   tap an input field and type TEXT (the rest of the line, or one
//                                    quoted word with its escapes)
//   key NAME                         press and release a key: 0-9, A-Z, Space, Enter, Escape (the
//                                    back key), Backspace, Delete, Tab, Left, Right, Up, Down, Home,
//                                    End
//   swipe X1 Y1 X2 Y2 SECONDS        drag from one screen point to another (pixels from the
//                                    top-left, as in a screenshot)
//   print PATH                       print a label's text
//   print pref KEY                   print a preference's value (an integer in decimal), or
//                                    "(absent)"
//   print rect PATH                  print the shown object's rectangle on screen: "X Y W H" in
//                                    pixels from the top-left, as in a screenshot
//   print targets                    print every control a finger can reach now (shown, taking
//                                    input, not covered at its centre), one a line: its path, then
//                                    the rectangle within which it takes a finger, as print rect
//   print labels                     print every label on show with text, one a line: its path
//                                    in quotes, then the size its text is drawn at, in pixels
//   pref set KEY "TEXT"              store a text preference
//   pref set-int KEY N               store an integer preference
//   today YYYY-MM-DD                 set the game's calendar to that date (it stays there)
//   today +N | today -N              move the game's calendar N days on or back from the date it
//                                    shows (the device's local date when none was set)
//   expect EXPECTATION               fail unless it holds now
//   wait-until SECONDS EXPECTATION   run frames until it holds; fail with its last reason once
//                                    SECONDS have passed on the frontend's clock
//   online-idle SECONDS              run frames until no network work is in flight (a social
//                                    login still waiting for the player counts), nothing waits
//                                    for the main thread and no durable event is due; fail once
//                                    SECONDS of real time have passed
//   screenshot FILE.png              save what the screen shows
//   quit                             stop here
//
// Expectations:
//   PATH text "TEXT"                 the label (Text, RichText without markup, InputField) shows
//                                    exactly TEXT
//   PATH text-contains "TEXT"        the label's text holds TEXT
//   PATH active true|false           the object is (or is not) shown
//   PATH children N                  the object has N active direct children
//   PATH on true|false               the object's Toggle is (or is not) on
//   PATH sprite "NAME"               the object's Image shows a sprite of the texture NAME, or its
//                                    RawImage the texture NAME
//   pref KEY "TEXT"                  the preference holds TEXT (an integer compares in decimal)
//   pref KEY absent                  there is no such preference
//   music "NAME"                     the clip NAME (its name without folders) plays as the music
//   music none                       no music plays
//   effect "NAME" N                  the effect NAME has started N times since the run began
//   log "TEXT"                       a log line since the run began contains TEXT
//   no-log "TEXT"                    no log line since the run began contains TEXT
//
// Numbers: SECONDS is finite, from 0 to kMaxSeconds; N of frames is at most kMaxFrames; counts
// are whole numbers from 0; pref set-int takes any int. The words true, false, none and absent
// are written without quotes; a quoted "none" is a clip named none.
//
// PATH names objects from a scene root down, separated by '/' ("Canvas/Home/Start"); a name with
// spaces is written in double quotes. Each segment is
//   NAME   a child of that name;
//   *      any one child;
//   #N     the N-th active child (0-based; for the first segment, the N-th active root);
//   **     any number of levels, also none: "**/TimeText" is a TimeText anywhere, and
//          "Canvas/**/Title" any Title under Canvas.
// When several objects fit, the first active one in hierarchy order wins (the active scene's
// roots, then the surviving objects', each depth first); when none is active, the first inactive
// one. So a template and its copies, which keep the template's name, are told apart by being
// shown ("List/Item" is the first shown copy) or by position ("List/#2", the third shown child).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/result.h"

namespace Velorin {

inline constexpr std::size_t kMaxScriptBytes = 1 << 20;
inline constexpr std::size_t kMaxLineLength = 4096;
inline constexpr float kMaxSeconds = 3600;
inline constexpr int kMaxFrames = 3600 * 60;
inline constexpr int kMaxDaysMoved = 36500;

enum class ScriptOp {
  Wait,
  Frames,
  Tap,
  TapText,
  TapLink,
  Type,
  Key,
  Swipe,
  Print,
  PrintPref,
  PrintRect,
  PrintTargets,
  PrintLabels,
  SetPref,
  SetPrefInt,
  Today,
  Expect,
  WaitUntil,
  OnlineIdle,
  Screenshot,
  Quit,
};

enum class ExpectKind {
  Text,
  TextContains,
  Active,
  Children,
  On,
  Sprite,
  Pref,
  PrefAbsent,
  Music,
  NoMusic,
  Effect,
  Log,
  NoLog,
};

// What an expect or a wait-until checks.
struct Expectation {
  ExpectKind kind = ExpectKind::Text;
  std::string path;   // the object, or the preference's key
  std::string text;   // expected text, sprite, clip or log text
  int count = 0;      // children, effect plays
  bool flag = false;  // active, on
};

struct ScriptCommand {
  int line = 0;
  ScriptOp op = ScriptOp::Quit;
  std::string path;   // object path, the file of a screenshot, or a preference's key
  std::string text;   // typed text, label text, link id, or a preference's text
  float seconds = 0;  // wait, swipe, wait-until
  int number = 0;     // frames, a preference's integer, or days moved by today
  Key key = Key::None;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Expectation expect;  // expect and wait-until
};

using Script = std::vector<ScriptCommand>;

struct ScriptWord {
  std::string text;
  bool quoted = false;
};

// Splits a line into words, quoted ones with their escapes decoded.
Result<std::vector<ScriptWord>> TokenizeScriptLine(std::string_view line);
// Every command of a script, or the first line that does not read, as "line N: why".
Result<Script> ParseScript(std::string_view text);

}  // namespace Velorin
