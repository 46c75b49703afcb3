/*
 * Saves the loaded quiz data as one line of JSON, and finds the image questions whose picture is
 * missing or unusable. Both forms of the picture check wrap their own test as a callback and hand
 * it to one shared walk over the categories, which logs each failure and collects the questions.
 * That callback answers in three ways: no value for a good picture, an empty text for a missing
 * one, and any other text for what is wrong with it.
 */
#include "content/tools/content_tools.h"

#include <string>
#include <unordered_set>

#include "content/tools/atomic_file.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"
#include "platform/resources/image_decoder.h"
#include "platform/resources/resources.h"
#include "platform/text/text_culture.h"
#include "platform/text/text_util.h"

namespace Velorin {
namespace fs = std::filesystem;

Result<fs::path> ContentTools::ExPORT(const GameManager& catalogue, const fs::path& dataFolder) {
  if (!catalogue.HasData()) return Result<fs::path>::Fail("no quiz data is loaded");
  const fs::path target = dataFolder / kOneLineFile;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec)
    return Result<fs::path>::Fail("cannot create " + target.parent_path().string() + ": " + ec.message());
  // The writer reports failure as a text, so an empty one means the file was written.
  if (std::string error = AtomicFile::Write(target, Json::Write(*catalogue.gameData, JsonStyle::Compact));
      !error.empty())
    return Result<fs::path>::Fail(error);
  return Result<fs::path>::Ok(target);
}

namespace {

// The picture file a question names, as the question's own loader looks for it.
std::optional<fs::path> PictureFile(const QuizQuestion& question) {
  // Both endings are cut wherever they occur in the name: "heart.jpg" is looked up as "jpg/heart".
  const std::string name =
      TextUtil::ReplaceAll(TextUtil::ReplaceAll(question.QuestionText(), ".jpg", ""), ".png", "");
  return Resources::Current().Find("jpg/" + name, ResourceKind::Texture);
}

}  // namespace

std::vector<const QuizQuestion*> ContentTools::CheckImagesExist(const GameManager& catalogue) {
  return CheckImages(catalogue, [](const QuizQuestion& question) -> std::optional<std::string> {
    const bool loads = question.Texture() != nullptr;
    std::optional<fs::path> file = PictureFile(question);
    // Without a file, the question's own answer decides. The empty string is wrapped on purpose:
    // it means "not found", while nullopt means "fine".
    if (!file) return loads ? std::nullopt : std::optional<std::string>(std::string());
    std::optional<std::string> problem = ImageDecoder::Problem(*file);
    // A reason from the decoder is kept; this general one only fills in when the decoder finds no
    // fault but the question still has no texture.
    if (!loads && !problem) problem = "it does not load";
    return problem;
  });
}

std::vector<const QuizQuestion*> ContentTools::CheckImagesExist(const GameManager& catalogue,
                                                                const PictureProbe& pictureLoads) {
  return CheckImages(catalogue, [&](const QuizQuestion& question) -> std::optional<std::string> {
    if (pictureLoads(question)) return std::nullopt;
    return std::string();
  });
}

std::vector<const QuizQuestion*> ContentTools::CheckImages(const GameManager& catalogue,
                                                           const PictureCheck& check) {
  // These point into the catalogue's own question lists, so they hold only while that data is
  // neither replaced nor resized.
  std::vector<const QuizQuestion*> bad;
  // Many questions show the same picture, and loading one means finding and decoding its file:
  // each name that loaded is loaded once. A name that did not load is tried again for every
  // question, so that each one gets the picture accessor's own line in the log.
  std::unordered_set<std::string> loaded;
  if (catalogue.HasData()) {
    for (const auto& category : catalogue.gameData->categories) {
      // Counts image questions only, from zero: a nameless one that follows two image questions is
      // logged as # 2, whatever other types stand between them.
      int counter = 0;
      for (const auto& question : category.questions) {
        if (question.type != QuizType::Image) continue;
        const std::string& name = question.QuestionText();
        if (name.empty()) {
          Log::Error("NO QUESTION TEXT SET: " + category.name + " # " + TextCulture::FormatN0(counter));
          bad.push_back(&question);
        } else if (!loaded.contains(name)) {
          std::optional<std::string> problem = check(question);
          if (!problem) {
            loaded.insert(name);
          } else {
            Log::Error(problem->empty() ? name + " image not found..."
                                        : name + " image is broken: " + *problem);
            bad.push_back(&question);
          }
        }
        ++counter;
      }
    }
  }
  // The questions are copied so that they can be written as a JSON array of records. The line is
  // logged even when the list is empty or no data is loaded.
  std::vector<QuizQuestion> listed;
  listed.reserve(bad.size());
  for (const QuizQuestion* q : bad) listed.push_back(*q);
  Log::Warning("BAD QUESTION LIST: " + Json::Write(listed, JsonStyle::Indented));
  return bad;
}

}  // namespace Velorin
