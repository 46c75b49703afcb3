/*
 * Checks which addresses are handed on to the system, and that the desktop form starts its program
 * without waiting for it or leaving a process behind. The first test sends one table through both
 * IsOpenable and OpenURL with a recorder in place, so the check and the action have to agree. The
 * second starts a real process and needs POSIX signals and a `sleep` program.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/services/url_opener.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

struct Case {
  const char* url;
  bool openable;
};

class UrlOpenerTest : public Testing::TestWorld {};

TEST_F(UrlOpenerTest, OnlyWebAddressesWithoutControlCharactersAreHandedOn) {
  const Case cases[] = {
      {"https://velorin.example", true},
      {"HTTP://velorin.example/a?b=c", true},
      {"http://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"instagram://user?username=velorin.quiz", false},
      {"--help", false},
      {"https://velorin.example/\nforged line", false},
      {"https://velorin.example/\x7f", false},
      {"", false},
  };
  auto recorder = std::make_unique<RecordingUrlOpener>();
  RecordingUrlOpener* opened = recorder.get();
  UrlOpener::Use(std::move(recorder));
  // Two of the ten cases are openable, so the recorder must end with two addresses and the log
  // with eight errors, one for each refusal.
  int expectedOpened = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(UrlOpener::IsOpenable(c.url), c.openable) << c.url;
    UrlOpener::OpenURL(c.url);
    if (c.openable) ++expectedOpened;
  }
  EXPECT_EQ(static_cast<int>(opened->opened.size()), expectedOpened);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Opening URL: https://velorin.example"));
  EXPECT_EQ(log.Messages(LogLevel::Error).size(), std::size(cases) - expectedOpened);
  for (const std::string& line : log.Messages(LogLevel::Error))
    EXPECT_EQ(line.find('\n'), std::string::npos) << "a refused address cannot add log lines";
}

TEST_F(UrlOpenerTest, TheDesktopOpenerDoesNotWaitAndLeavesNoZombie) {
  // "sleep" stands for the desktop's opener: it takes the address as its argument and fails
  // on it quickly, which is all the reaping needs.
  DesktopUrlOpener opener("sleep");
  pid_t child = opener.Spawn("https://velorin.example");
  // This has to stop the test on failure, because kill() with zero or a negative id addresses a
  // group of processes and not one child.
  ASSERT_GT(child, 0);
  // Once reaped, the child's id no longer names a process; a zombie would still answer.
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    // Signal 0 delivers nothing and only asks whether the process exists. With 10 ms between
    // tries, the loop gives up after about five seconds.
    gone = kill(child, 0) != 0 && errno == ESRCH;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);

  DesktopUrlOpener missing("velorin-no-such-opener");
  // A program that cannot be started is reported to the caller as -1, so no child id is left to
  // wait for.
  EXPECT_EQ(missing.Spawn("https://velorin.example"), -1);
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Could not start velorin-no-such-opener"));
}

}  // namespace
}  // namespace Velorin
