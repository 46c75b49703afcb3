#include "content/tools/content_tools.h"

#include "content/tools/atomic_file.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"
#include "platform/text/text_culture.h"

namespace Velorin {
namespace fs = std::filesystem;

Result<fs::path> ContentTools::ExPORT(const GameManager& catalogue, const fs::path& dataFolder) {
  if (!catalogue.HasData()) return Result<fs::path>::Fail("no quiz data is loaded");
  const fs::path target = dataFolder / kOneLineFile;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec)
    return Result<fs::path>::Fail("cannot create " + target.parent_path().string() + ": " + ec.message());
  if (std::string error = AtomicFile::Write(target, Json::Write(*catalogue.gameData, JsonStyle::Compact));
      !error.empty())
    return Result<fs::path>::Fail(error);
  return Result<fs::path>::Ok(target);
}

std::vector<const QuizQuestion*> ContentTools::CheckImagesExist(const GameManager& catalogue) {
  std::vector<const QuizQuestion*> bad;
  if (catalogue.HasData()) {
    for (const auto& category : catalogue.gameData->categories) {
      int counter = 0;
      for (const auto& question : category.questions) {
        if (question.type != QuizType::Image) continue;
        if (question.QuestionText().empty()) {
          Log::Error("NO QUESTION TEXT SET: " + category.name + " # " + TextCulture::FormatN0(counter));
          bad.push_back(&question);
        } else if (!question.Texture()) {
          Log::Error(question.QuestionText() + " image not found...");
          bad.push_back(&question);
        }
        ++counter;
      }
    }
  }
  std::vector<QuizQuestion> listed;
  listed.reserve(bad.size());
  for (const QuizQuestion* q : bad) listed.push_back(*q);
  Log::Warning("BAD QUESTION LIST: " + Json::Write(listed, JsonStyle::Indented));
  return bad;
}

}  // namespace Velorin
