#include "content/tools/content_pack.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "content/quiz_data.h"
#include "content/tools/atomic_file.h"
#include "localization/language_list.h"
#include "localization/localization.h"
#include "platform/json/json.h"

namespace Velorin {
namespace {

namespace fs = std::filesystem;

Result<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<std::string>::Fail("cannot read " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  return Result<std::string>::Ok(text.str());
}

// The file's text after a round trip through its record, or why it does not read.
template <class Record>
Result<std::string> Normalised(const fs::path& path) {
  auto text = ReadFile(path);
  if (!text) return Result<std::string>::Fail(text.error());
  auto record = Json::Read<Record>(text.value());
  if (!record) return Result<std::string>::Fail(path.string() + ": " + record.error());
  return Result<std::string>::Ok(Json::Write(record.value(), JsonStyle::Indented) + "\n");
}

}  // namespace

Result<int> ContentPack::Write(const fs::path& from, const fs::path& resources) {
  std::vector<std::pair<fs::path, std::string>> files;
  auto data = Normalised<VelorinGameData>(from / "quizdata.json");
  if (!data) return Result<int>::Fail(data.error());
  files.emplace_back(resources / "QuizData-en.txt", std::move(data).value());
  for (const auto& language : kLanguageList) {
    const std::string name = "strings-" + std::string(language.tag);
    auto texts = Normalised<Localization>(from / "localization" / (name + ".json"));
    if (!texts) return Result<int>::Fail(texts.error());
    files.emplace_back(resources / "localization" / (name + ".txt"), std::move(texts).value());
  }
  std::error_code ec;
  fs::create_directories(resources / "localization", ec);
  for (const auto& [path, text] : files)
    if (std::string error = AtomicFile::Write(path, text); !error.empty()) return Result<int>::Fail(error);
  return Result<int>::Ok(static_cast<int>(files.size()));
}

}  // namespace Velorin
