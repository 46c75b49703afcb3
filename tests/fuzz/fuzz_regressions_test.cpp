// Runs every committed fuzz input through its target's entry in the ordinary test program: the
// seed corpus under tests/fuzz/corpus/<target>/ and the inputs that once broke a reader under
// tests/fuzz/regressions/<target>/. Each file is a test of its own, so a failure names the file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_entries.h"
#include "platform/storage/temp_dir.h"

namespace Velorin::Fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path& FuzzFolder() {
  static const fs::path folder = fs::path(VELORIN_FIXTURES).parent_path() / "fuzz";
  return folder;
}

struct FuzzInput {
  const Target* target = nullptr;
  std::string kind;  // "corpus" or "regressions"
  fs::path file;
};

// Test names carry the file already; this keeps ctest's listing to the path as well.
void PrintTo(const FuzzInput& input, std::ostream* out) { *out << input.file.string(); }

// The files of one kind of one target, sorted so that the tests keep their order.
std::vector<fs::path> FilesOf(const std::string& kind, const Target& target) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(FuzzFolder() / kind / target.name, ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<FuzzInput> AllInputs() {
  std::vector<FuzzInput> inputs;
  for (const Target& target : kTargets)
    for (const char* kind : {"corpus", "regressions"})
      for (fs::path& file : FilesOf(kind, target)) inputs.push_back({&target, kind, std::move(file)});
  return inputs;
}

// "regressions_csv_empty_header_csv": letters, digits and underscores only.
std::string TestName(const ::testing::TestParamInfo<FuzzInput>& info) {
  std::string name =
      info.param.kind + "_" + info.param.target->name + "_" + info.param.file.filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class FuzzReplay : public ::testing::TestWithParam<FuzzInput> {};

// The fuzz runs stop a target that grows past this much memory (-rss_limit_mb), so that an input of
// a few bytes cannot make a reader take the machine's memory; the replay holds readers to it too.
constexpr long kMemoryLimitMb = 2048;

long PeakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

TEST_P(FuzzReplay, ReadsWithoutBreakingItsPromises) {
  const std::string bytes = Testing::ReadBytes(GetParam().file);
  // The entry aborts the process on a broken promise; reaching the end is the pass.
  GetParam().target->entry(bytes);
  EXPECT_LT(PeakMemoryMb(), kMemoryLimitMb) << "reading " << GetParam().file << " took too much memory";
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplay, ::testing::ValuesIn(AllInputs()), TestName);

// A renamed folder would leave a target with nothing to replay and nothing to start from.
TEST(FuzzCorpus, EveryTargetHasSeeds) {
  for (const Target& target : kTargets) EXPECT_FALSE(FilesOf("corpus", target).empty()) << target.name;
}

}  // namespace
}  // namespace Velorin::Fuzz
