#include <gtest/gtest.h>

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
      "quit\n");
  ASSERT_TRUE(script) << script.error();
  const Script& s = script.value();
  ASSERT_EQ(s.size(), 10u);
  EXPECT_EQ(s[0].op, ScriptOp::Wait);
  EXPECT_FLOAT_EQ(s[0].seconds, 1.5f);
  EXPECT_EQ(s[0].line, 2);
  EXPECT_EQ(s[1].frames, 3);
  EXPECT_EQ(s[2].path, "Canvas/Popup - StartQuiz/Start");
  EXPECT_EQ(s[3].text, "liver lobe");
  EXPECT_FLOAT_EQ(s[4].x2, 300);
  EXPECT_FLOAT_EQ(s[4].seconds, 0.25f);
  EXPECT_EQ(s[6].op, ScriptOp::ExpectText);
  EXPECT_EQ(s[6].text, "Best \"score\"");
  EXPECT_EQ(s[7].op, ScriptOp::ExpectActive);
  EXPECT_FALSE(s[7].active);
  EXPECT_EQ(s[8].path, "out.png");
  EXPECT_EQ(s[9].op, ScriptOp::Quit);
}

TEST(AutomationScriptTest, NamesTheFirstLineThatDoesNotRead) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"wait\n", "line 1: cannot read \"wait\""},
      {"frames 2\nframes -1\n", "line 2: cannot read \"frames -1\""},
      {"wait 1\n\nexpect A active maybe\n", "line 3: cannot read \"expect A active maybe\""},
      {"tap \"unclosed\n", "line 1: a quoted word is not closed"},
      {"jump A\n", "line 1: cannot read \"jump A\""},
  };
  for (const auto& c : cases) {
    auto script = ParseScript(c.text);
    ASSERT_FALSE(script) << c.text;
    EXPECT_EQ(script.error(), c.error);
  }
}

}  // namespace
}  // namespace Velorin
