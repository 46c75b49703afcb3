/*
 * Checks that writing a file either replaces it whole or keeps what was there, with no temporary
 * file left over. An empty string from Write means success, other text is the error.
 */
#include "content/tools/atomic_file.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace Velorin {
namespace {

TEST(AtomicFileTest, ReplacesTheFileAndLeavesNothingElse) {
  Testing::TempFolder temp;
  const auto target = temp / "data.txt";
  // Longer than the new text, so a write over the old bytes would leave a tail.
  Testing::WriteFile(target, "old and longer\n");
  EXPECT_EQ(AtomicFile::Write(target, "new\n"), "");
  EXPECT_EQ(Testing::ReadFile(target), "new\n");
  EXPECT_EQ(Testing::FileNames(temp.path()), std::vector<std::string>{"data.txt"});
}

TEST(AtomicFileTest, FailureKeepsWhatWasThere) {
  Testing::TempFolder temp;
  // A folder in the way cannot be replaced by a file.
  std::filesystem::create_directories(temp / "data.txt" / "inside");
  const std::string error = AtomicFile::Write(temp / "data.txt", "new\n");
  EXPECT_EQ(error.rfind("cannot replace ", 0), 0u) << error;
  EXPECT_TRUE(std::filesystem::is_directory(temp / "data.txt" / "inside"));
  EXPECT_EQ(Testing::FileNames(temp.path()), std::vector<std::string>{"data.txt"}) << "no temporary file";

  // A missing parent folder is an error and is not created.
  EXPECT_EQ(AtomicFile::Write(temp / "missing" / "data.txt", "new\n").rfind("folder does not exist: ", 0),
            0u);
}

}  // namespace
}  // namespace Velorin
