#include "content/tools/atomic_file_set.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

#include "content/tools/atomic_file.h"
#include "temp_folder.h"

namespace Velorin {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

constexpr const char* kStale = ".data.txt.tmp-0123456789abcdef";

TEST(AtomicFileSetTest, ReplacesEveryFileAndLeavesNothingElse) {
  Testing::TempFolder temp;
  Testing::WriteFile(temp / "a.txt", "old a, and longer\n");
  fs::create_directories(temp / "sub");
  AtomicFileSet set;
  set.Add(temp / "a.txt", "new a\n");
  set.Add(temp / "sub" / "b.txt", "new b\n");
  ASSERT_EQ(set.Commit(), "");
  EXPECT_EQ(Testing::ReadFile(temp / "a.txt"), "new a\n");
  EXPECT_EQ(Testing::ReadFile(temp / "sub" / "b.txt"), "new b\n");
  EXPECT_EQ(Testing::FileNames(temp.path()), (Names{"a.txt", "sub"}));
  EXPECT_EQ(Testing::FileNames(temp / "sub"), Names{"b.txt"});
}

// The second target cannot be replaced after the first one was: the first gets its old file back,
// or goes again when it is new.
TEST(AtomicFileSetTest, AFolderInPlaceOfALaterFileChangesNothing) {
  for (const bool firstExists : {true, false}) {
    SCOPED_TRACE(firstExists ? "first file existed" : "first file was new");
    Testing::TempFolder temp;
    if (firstExists) Testing::WriteFile(temp / "a.txt", "old a\n");
    fs::create_directories(temp / "b.txt" / "inside");
    AtomicFileSet set;
    set.Add(temp / "a.txt", "new a\n");
    set.Add(temp / "b.txt", "new b\n");
    set.Add(temp / "c.txt", "new c\n");
    const std::string error = set.Commit();
    EXPECT_EQ(error, "cannot replace " + (temp / "b.txt").string() + ": Is a directory");
    if (firstExists) {
      EXPECT_EQ(Testing::ReadFile(temp / "a.txt"), "old a\n");
    }
    EXPECT_TRUE(fs::is_directory(temp / "b.txt" / "inside"));
    EXPECT_EQ(Testing::FileNames(temp.path()), firstExists ? (Names{"a.txt", "b.txt"}) : Names{"b.txt"})
        << "no temporary file, no later file";
  }
}

TEST(AtomicFileSetTest, AWriteTheDiskRefusesIsAFailure) {
  // The device takes no byte at all: the write step must say so, not leave an empty file behind as
  // if it were the text.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  EXPECT_EQ(AtomicFileSet::WriteAndClose(full, "new\n"), "No space left on device");
}

// A file size limit fails the second write partway, as a full disk does.
TEST(AtomicFileSetTest, AFullDiskChangesNothing) {
  Testing::TempFolder temp;
  Testing::WriteFile(temp / "a.txt", "old a\n");
  Testing::WriteFile(temp / "b.txt", "old b\n");
  AtomicFileSet set;
  set.Add(temp / "a.txt", "new a\n");
  set.Add(temp / "b.txt", std::string(64 * 1024, 'b'));

  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  small.rlim_cur = 4096;
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error = set.Commit();
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(error.rfind("cannot write " + (temp / ".b.txt.tmp-").string(), 0), 0u) << error;
  EXPECT_NE(error.find(": File too large"), std::string::npos) << error;
  EXPECT_EQ(Testing::ReadFile(temp / "a.txt"), "old a\n");
  EXPECT_EQ(Testing::ReadFile(temp / "b.txt"), "old b\n");
  EXPECT_EQ(Testing::FileNames(temp.path()), (Names{"a.txt", "b.txt"}));
}

// What a stopped run leaves goes with the next write into the folder; nothing else does.
TEST(AtomicFileSetTest, StaleTemporariesOfTheOutputFolderAreRemoved) {
  Testing::TempFolder temp, elsewhere;
  const fs::path out = temp / "out";
  const Names stale{kStale, ".QuizData.txt.tmp-fedcba9876543210", "..tmp.tmp-0000000000000000"};
  const Names kept{
      "data.txt.tmp-0123456789abcdef",       // no leading dot
      ".data.txt.tmp-0123456789ABCDEF",      // upper-case digits
      ".data.txt.tmp-0123456789abcde",       // a digit short
      ".data.txt.tmp-0123456789abcdef0",     // a digit more
      ".data.txt.tmp-0123456789abcdef.bak",  // something after the digits
      ".data.txt.tmp_0123456789abcdef",      // another marker
      "..tmp-0123456789abcdef",              // no name before the marker
      "notes.txt",
  };
  for (const auto& name : stale) Testing::WriteFile(out / name, "left behind");
  for (const auto& name : kept) Testing::WriteFile(out / name, "mine");
  fs::create_directories(out / ".folder.tmp-0123456789abcdef");         // a folder
  Testing::WriteFile(out / "sub" / kStale, "below the output folder");  // a folder below
  Testing::WriteFile(elsewhere / kStale, "another folder");
  Testing::WriteFile(elsewhere / "linked", "linked");
  fs::create_symlink(elsewhere / "linked", out / ".link.tmp-0123456789abcdef");
  // A run that is still writing holds the lock on its file.
  Testing::WriteFile(out / ".live.txt.tmp-0123456789abcdef", "in use");
  const int live = ::open((out / ".live.txt.tmp-0123456789abcdef").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX | LOCK_NB), 0);

  ASSERT_EQ(AtomicFile::Write(out / "data.txt", "new\n"), "");
  ::close(live);

  Names expected = kept;
  expected.insert(expected.end(), {".folder.tmp-0123456789abcdef", ".link.tmp-0123456789abcdef",
                                   ".live.txt.tmp-0123456789abcdef", "data.txt", "sub"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Testing::FileNames(out), expected);
  for (const auto& name : kept) EXPECT_EQ(Testing::ReadFile(out / name), "mine") << name;
  EXPECT_TRUE(fs::exists(out / "sub" / kStale));
  EXPECT_TRUE(fs::exists(elsewhere / kStale));
  EXPECT_EQ(Testing::ReadFile(elsewhere / "linked"), "linked");
}

}  // namespace
}  // namespace Velorin
