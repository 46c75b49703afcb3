/*
 * Checks the script parser by itself, with no scene or runner. One test reads a long script and
 * looks at the fields each command fills; another goes through a table of broken lines and
 * compares the whole error message, so a change of wording has to be made here as well. The rest
 * cover the byte order mark and the names of keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/automation_script.h"

namespace Velorin {
namespace {

TEST(AutomationScriptTest, ReadsEveryCommand) {
  auto script = ParseScript(
      "# a comment\n"
      "wait 1.5\n"
      "frames 3\n"
      "tap \"Canvas/Popup - StartQuiz/Start\"\n"
      "type Canvas/Search/Field liver lobe\n"
      "swipe 10 20 300 20 0.25\n"
      "\n"
      "print Canvas/Title\n"
      "expect Canvas/Title text \"Best \\\"score\\\"\"\n"
      "expect Canvas/Menu active false\n"
      "screenshot out.png\n"
      "key Escape\n"
      "tap-text **/List \"Two\\tlines\\nhere\\\\\"\n"
      "wait-until 2 Canvas/List children 3\n"
      "pref set-int Best -4\n"
      "expect music none\n"
      "expect music \"none\"\n"
      "quit\n");
  ASSERT_TRUE(script) << script.error();
  const Script& s = script.value();
  // Eighteen lines less the comment and the blank one, which produce no command; the indexes below
  // count commands, not lines.
  ASSERT_EQ(s.size(), 16u);
  EXPECT_EQ(s[0].op, ScriptOp::Wait);
  EXPECT_FLOAT_EQ(s[0].seconds, 1.5f);
  EXPECT_EQ(s[0].line, 2);
  EXPECT_EQ(s[1].number, 3);
  // The quotes let a path hold spaces and are not part of it.
  EXPECT_EQ(s[2].path, "Canvas/Popup - StartQuiz/Start");
  // Unlike a quoted word, the text to type runs to the end of the line.
  EXPECT_EQ(s[3].text, "liver lobe");
  EXPECT_FLOAT_EQ(s[4].x2, 300);
  EXPECT_FLOAT_EQ(s[4].seconds, 0.25f);
  // Index 5 is the print command; expect and wait-until both put their condition into the same
  // expect member.
  EXPECT_EQ(s[6].op, ScriptOp::Expect);
  EXPECT_EQ(s[6].expect.kind, ExpectKind::Text);
  EXPECT_EQ(s[6].expect.text, "Best \"score\"");
  EXPECT_EQ(s[7].expect.kind, ExpectKind::Active);
  EXPECT_FALSE(s[7].expect.flag);
  EXPECT_EQ(s[8].path, "out.png");
  EXPECT_EQ(s[9].key, Key::Escape);
  // Escapes are resolved while parsing, so the command holds a real tab, newline and backslash.
  EXPECT_EQ(s[10].text, "Two\tlines\nhere\\");
  EXPECT_EQ(s[11].op, ScriptOp::WaitUntil);
  EXPECT_FLOAT_EQ(s[11].seconds, 2);
  EXPECT_EQ(s[11].expect.kind, ExpectKind::Children);
  EXPECT_EQ(s[11].expect.count, 3);
  EXPECT_EQ(s[12].number, -4);
  // Whether the word was quoted decides here: a bare none means silence.
  EXPECT_EQ(s[13].expect.kind, ExpectKind::NoMusic);
  EXPECT_EQ(s[14].expect.kind, ExpectKind::Music);  // a clip that happens to be named none
  EXPECT_EQ(s[15].op, ScriptOp::Quit);
}

TEST(AutomationScriptTest, SkipsAByteOrderMark) {
  // A hex escape in a C++ literal runs on over further hex digits. It stops here because "w" is
  // not one; a command starting with a to f would need the literal split.
  auto script = ParseScript("\xEF\xBB\xBFwait 1\nframes 2\n");
  ASSERT_TRUE(script) << script.error();
  ASSERT_EQ(script.value().size(), 2u);
  EXPECT_EQ(script.value()[0].op, ScriptOp::Wait);
}

TEST(AutomationScriptTest, NamesTheFirstLineThatDoesNotRead) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Six characters over the limit, because "print " comes on top of the full length.
  const std::string tooLong = "print " + std::string(kMaxLineLength, 'x');
  const Case cases[] = {
      {"wait\n", "line 1: cannot read \"wait\"; it is written wait SECONDS"},
      {"frames 2\nframes -1\n", "line 2: frames takes a count from 0 to 216000, not \"-1\""},
      {"frames 216001\n", "line 1: frames takes a count from 0 to 216000, not \"216001\""},
      {"wait 1\n\nexpect A active maybe\n", "line 3: expected true or false, not \"maybe\""},
      {"expect A active \"true\"\n", "line 1: expected true or false, not \"true\""},
      {"tap \"unclosed\n", "line 1: a quoted word is not closed"},
      {"jump A\n", "line 1: cannot read \"jump A\""},
      // Times that would never end, or make no sense.
      {"wait inf\n", "line 1: a time is seconds from 0 to 3600, not \"inf\""},
      {"wait 1e30\n", "line 1: a time is seconds from 0 to 3600, not \"1e30\""},
      {"wait nan\n", "line 1: a time is seconds from 0 to 3600, not \"nan\""},
      {"wait -1\n", "line 1: a time is seconds from 0 to 3600, not \"-1\""},
      {"wait 3600.5\n", "line 1: a time is seconds from 0 to 3600, not \"3600.5\""},
      {"swipe 0 0 10 10 inf\n", "line 1: a time is seconds from 0 to 3600, not \"inf\""},
      {"swipe 0 nan 10 10 1\n", "line 1: \"nan\" is not a coordinate"},
      {"wait-until inf A active true\n", "line 1: a time is seconds from 0 to 3600, not \"inf\""},
      {tooLong, "line 1: the line is longer than 4096 characters"},
      {"expect A text \"a\\qb\"\n",
       "line 1: unknown escape \\q; a quoted word takes \\n, \\t, \\\" and \\\\"},
      {"tap Canvas//Start\n", "line 1: an empty name in the path Canvas//Start"},
      {"tap Canvas/#x\n", "line 1: #x is not a child number in the path Canvas/#x"},
      {"tap Canvas/#-1\n", "line 1: #-1 is not a child number in the path Canvas/#-1"},
      {"tap Canvas/**\n", "line 1: ** must be followed by a name in the path Canvas/**"},
      {"key F1\n",
       "line 1: no key is named \"F1\"; keys are 0-9, A-Z, Space, Enter, Escape, Backspace, Delete, Tab, "
       "Left, "
       "Right, Up, Down, Home, End"},
      {"key a\n",
       "line 1: no key is named \"a\"; keys are 0-9, A-Z, Space, Enter, Escape, Backspace, Delete, Tab, "
       "Left, "
       "Right, Up, Down, Home, End"},
      {"expect A children many\n", "line 1: \"many\" is not a count"},
      {"expect effect \"Click\" -1\n", "line 1: \"-1\" is not a count"},
      {"expect A glows true\n",
       "line 1: cannot read \"expect A glows true\"; it is written PATH "
       "text|text-contains|active|children|on|sprite VALUE"},
      {"expect music\n", "line 1: cannot read \"expect music\"; it is written music \"NAME\" or music none"},
      {"pref set-int Best 1.5\n", "line 1: \"1.5\" is not a whole number"},
      {"today 2027-02-30\n", "line 1: \"2027-02-30\" is not a date written YYYY-MM-DD"},
      {"today +-3\n", "line 1: \"+-3\" is not a number of days from 0 to 36500"},
      {"today -36501\n", "line 1: \"-36501\" is not a number of days from 0 to 36500"},
      {"today\n", "line 1: cannot read \"today\"; it is written today YYYY-MM-DD or today +N or today -N"},
      {"pref get Best\n",
       "line 1: cannot read \"pref get Best\"; it is written pref set KEY \"TEXT\" or pref set-int KEY N"},
      {"wait-until 1 log\n",
       "line 1: cannot read \"wait-until 1 log\"; it is written log \"TEXT\" or no-log \"TEXT\""},
  };
  for (const auto& c : cases) {
    auto script = ParseScript(c.text);
    // Asserted rather than expected, since error() is meaningful only when parsing failed.
    ASSERT_FALSE(script) << c.text;
    EXPECT_EQ(script.error(), c.error);
  }
}

TEST(AutomationScriptTest, KeyNamesGoBothWays) {
  // Walks the enum by number, so it covers a key added between Escape and Z without an edit,
  // provided the values stay contiguous.
  for (int k = static_cast<int>(Key::Escape); k <= static_cast<int>(Key::Z); ++k) {
    Key key = static_cast<Key>(k);
    // An empty name could not be read back, because KeyFromName turns it into Key::None.
    ASSERT_FALSE(KeyName(key).empty()) << k;
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  // The loop would accept any set of distinct names; these two lines fix the actual spelling.
  EXPECT_EQ(KeyName(Key::Digit5), "5");
  EXPECT_EQ(KeyName(Key::Q), "Q");
  EXPECT_EQ(KeyFromName(""), Key::None);
  EXPECT_EQ(KeyFromName("Back"), Key::None);  // the back key is Escape
}

}  // namespace
}  // namespace Velorin
