/*
 * Builds the quiz data from three older resources and writes it to a file. Convert reads the image
 * questions, the medicines and the picture credits in turn, stopping at the first resource that
 * fails, and only then turns the pins from pixels into fractions. LoadAndConvertLegacyData runs
 * Convert, has FileText lay out the result and stores it, so a failed conversion leaves the disk
 * untouched.
 */
#include "content/tools/legacy_data.h"

#include "content/tools/atomic_file.h"
#include "platform/engine/log.h"
#include "platform/resources/resources.h"
#include "platform/text/text_util.h"

namespace Velorin {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kLineTerminator = "\n";

// Reads one legacy resource whole; a missing or unreadable one stops the conversion.
template <class T>
Result<T> ReadLegacy(std::string_view name) {
  auto resource = Resources::LoadText(name);
  if (!resource)
    return Result<T>::Fail("legacy resource \"" + std::string(name) + "\" not found in " +
                           Resources::Root().string());
  auto parsed = Json::Read<T>(resource->text);
  if (!parsed)
    return Result<T>::Fail("legacy resource \"" + std::string(name) + "\" is not valid: " + parsed.error());
  return parsed;
}

// Finds the category or appends it, so categories keep the order in which their names first occur.
// The reference holds only until another category is added, since that may move the vector's
// elements; callers use it at once to append a question.
QuizCategory& CategoryNamed(VelorinGameData& data, const std::string& name) {
  for (auto& category : data.categories)
    if (category.name == name) return category;
  QuizCategory& added = data.categories.emplace_back();
  added.name = name;
  return added;
}

// Replaces pixel pins by fractions in place, so it must run exactly once on the data. A question
// whose picture does not load keeps its pixel pin and is logged.
void ConvertPins(VelorinGameData& data) {
  for (auto& category : data.categories) {
    for (auto& question : category.questions) {
      if (question.type != QuizType::Image) continue;
      const std::string& name = question.QuestionText();
      // The extension is cut from the name before loading: "heart.jpg" is looked up as
      // "jpg/heart".
      if (TexturePtr texture = Resources::LoadTexture("jpg/" + TextUtil::ReplaceAll(name, ".jpg", ""))) {
        const Vector2 fraction =
            LegacyData::ConvertImageCoordinates_PixelToPercentage(*texture, {question.pin.x, question.pin.y});
        // A fraction above 1 means a pin to the right of the picture or below it. This only warns;
        // the pin is stored as computed.
        if (fraction.x > 1 || fraction.y > 1)
          Log::Warning(question.ClassificationText() + " has an issue with its pin location... ?");
        question.pin = {fraction.x, fraction.y};
      } else {
        Log::Error("QUIZ IMAGE NOT FOUND: " + name);
      }
      // The texture is released above, so the picture is freed before the next one loads.
      Resources::UnloadUnusedAssets();
    }
  }
}

}  // namespace

Vector2 LegacyData::ConvertImageCoordinates_PixelToPercentage(const Texture& texture, Vector2 pixelCoords) {
  // A pin at (200, 150) in a picture of 800 by 600 becomes (0.25, 0.25). Results are not clamped.
  return {pixelCoords.x / static_cast<float>(texture.width()),
          pixelCoords.y / static_cast<float>(texture.height())};
}

Result<VelorinGameData> LegacyData::Convert() {
  auto quizzes = ReadLegacy<OldQuizData>("Velorin");
  if (!quizzes) return Result<VelorinGameData>::Fail(quizzes.error());
  VelorinGameData data;
  for (const auto& old : quizzes->oldQuizData) {
    QuizQuestion& q = CategoryNamed(data, old.category).questions.emplace_back();
    q.type = QuizType::Image;
    q.answer = old.quiz;
    q.classification = old.subcategory;
    q.question = old.imageName;
    // Still in pixels at this point; ConvertPins divides them by the picture's size at the end.
    q.pin = {static_cast<float>(old.x), static_cast<float>(old.y)};
    q.isPathology = !old.pathology.empty();
  }

  auto medicines = ReadLegacy<OldMedicineData>("Medicine");
  if (!medicines) return Result<VelorinGameData>::Fail(medicines.error());
  for (const auto& old : medicines->oldMedicineData) {
    // All medicines share one category, which is the existing one if an image question already
    // used that name.
    QuizQuestion& q = CategoryNamed(data, kMedicineCategory).questions.emplace_back();
    q.type = QuizType::Text;
    q.answer = old.MedicineName;
    q.classification = old.Classification;
    q.question = old.TextParagraph;
    q.wikipediaUrl = old.WikipediaURL;
  }

  auto sources = ReadLegacy<OldSourceData>("Source");
  if (!sources) return Result<VelorinGameData>::Fail(sources.error());
  for (const auto& old : sources->oldSrcData) data.images.push_back({old.name, old.source});

  // Runs after everything is read, so no picture is loaded when one of the three resources fails.
  ConvertPins(data);
  Resources::UnloadUnusedAssets();
  return Result<VelorinGameData>::Ok(std::move(data));
}

std::string LegacyData::FileText(const VelorinGameData& data) {
  std::string text;
  for (const std::string& line : TextUtil::Split(Json::Write(data, JsonStyle::Indented), "\n", true)) {
    text += line;
    // Each line gets its terminator back, the last one included, so the text ends with a line
    // feed.
    text += kLineTerminator;
  }
  return text;
}

Result<fs::path> LegacyData::LoadAndConvertLegacyData(const fs::path& dataFolder) {
  auto data = Convert();
  if (!data) return Result<fs::path>::Fail(data.error());
  const fs::path target = dataFolder / kOutputFile;
  std::error_code ec;
  // The error code overload reports failure without throwing, and a folder that already exists is
  // no error.
  fs::create_directories(target.parent_path(), ec);
  if (ec)
    return Result<fs::path>::Fail("cannot create " + target.parent_path().string() + ": " + ec.message());
  if (std::string error = AtomicFile::Write(target, FileText(data.value())); !error.empty())
    return Result<fs::path>::Fail(error);
  return Result<fs::path>::Ok(target);
}

}  // namespace Velorin
