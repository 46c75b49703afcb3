#include "content/tools/content_pack.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "content/quiz_data.h"
#include "content/tools/atomic_file_set.h"
#include "localization/language_list.h"
#include "localization/localization.h"
#include "platform/json/json.h"

namespace Velorin {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are. An empty file gives an empty text, not a failure
// here.
Result<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<std::string>::Fail("cannot read " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  return Result<std::string>::Ok(text.str());
}

// The file's text after a round trip through its record, or why it does not read.
template <class Record>
Result<std::string> Normalised(const fs::path& path, JsonStyle style) {
  auto text = ReadFile(path);
  if (!text) return Result<std::string>::Fail(text.error());
  auto record = Json::Read<Record>(text.value());
  if (!record) return Result<std::string>::Fail(path.string() + ": " + record.error());
  return Result<std::string>::Ok(Json::Write(record.value(), style) + "\n");
}

}  // namespace

Result<int> ContentPack::Write(const fs::path& from, const fs::path& resources) {
  AtomicFileSet files;
  // The quiz data on one line: its indentation was a third of the file, which the game reads
  // and holds whole while it parses at every start.
  auto data = Normalised<VelorinGameData>(from / "quizdata.json", JsonStyle::Compact);
  if (!data) return Result<int>::Fail(data.error());
  files.Add(resources / "QuizData-en.txt", std::move(data).value());
  for (const auto& language : kLanguageList) {
    const std::string name = "strings-" + std::string(language.tag);
    auto texts = Normalised<Localization>(from / "localization" / (name + ".json"), JsonStyle::Indented);
    if (!texts) return Result<int>::Fail(texts.error());
    files.Add(resources / "localization" / (name + ".txt"), std::move(texts).value());
  }
  const fs::path localization = resources / "localization";
  std::error_code ec;
  const bool created = fs::create_directories(localization, ec);
  if (std::string error = files.Commit(); !error.empty()) {
    // A folder made for this pack goes again, so that a failed pack changes nothing at all.
    if (created) fs::remove(localization, ec);
    return Result<int>::Fail(error);
  }
  return Result<int>::Ok(1 + static_cast<int>(kLanguageList.size()));
}

}  // namespace Velorin
