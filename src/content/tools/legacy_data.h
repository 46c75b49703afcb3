#pragma once
// Converts the three older data sets (image questions, medicine questions, picture credits) into
// a quiz data file. The older sets are text resources of the current resource folder; the file
// is written under a data folder, at _App/Resources/QuizData.txt, so that the next build packages
// it. Runs with English as the current language: the new records carry English texts only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/quiz_data.h"
#include "platform/engine/math.h"
#include "platform/engine/result.h"
#include "platform/engine/texture.h"
#include "platform/json/json.h"

namespace Velorin {

// One old image question.
struct OldQuizObject {
  std::string quiz;         // the right answer
  std::string ID;           // not used
  std::string category;     // the category's name
  std::string imageName;    // the picture's file name
  std::string pathology;    // any text at all marks a pathology question
  std::string subcategory;  // the structure's label
  std::int32_t x = 0;       // pin in pixels from the picture's left edge
  std::int32_t y = 0;       // pin in pixels from the picture's top edge

  using O = OldQuizObject;
  static constexpr auto kFields = std::make_tuple(
      JsonField("quiz", &O::quiz), JsonField("ID", &O::ID), JsonField("category", &O::category),
      JsonField("imageName", &O::imageName), JsonField("pathology", &O::pathology),
      JsonField("subcategory", &O::subcategory), JsonField("x", &O::x), JsonField("y", &O::y));
};

// One old text question about a medicine.
struct OldMedicineObject {
  std::string Classification;
  std::string ID;  // not used
  std::string MedicineName;
  std::string TextParagraph;
  std::string WikipediaURL;
  std::string Timestamp;  // not used

  using O = OldMedicineObject;
  static constexpr auto kFields = std::make_tuple(
      JsonField("Classification", &O::Classification), JsonField("ID", &O::ID),
      JsonField("MedicineName", &O::MedicineName), JsonField("TextParagraph", &O::TextParagraph),
      JsonField("WikipediaURL", &O::WikipediaURL), JsonField("Timestamp", &O::Timestamp));
};

// One old picture credit.
struct OldSourceObject {
  std::string ID;     // not used
  std::string image;  // not used
  std::string name;
  std::string source;

  using O = OldSourceObject;
  static constexpr auto kFields =
      std::make_tuple(JsonField("ID", &O::ID), JsonField("image", &O::image), JsonField("name", &O::name),
                      JsonField("source", &O::source));
};

struct OldQuizData {
  std::vector<OldQuizObject> oldQuizData;
  static constexpr auto kFields = std::make_tuple(JsonField("oldQuizData", &OldQuizData::oldQuizData));
};

struct OldMedicineData {
  std::vector<OldMedicineObject> oldMedicineData;
  static constexpr auto kFields =
      std::make_tuple(JsonField("oldMedicineData", &OldMedicineData::oldMedicineData));
};

struct OldSourceData {
  std::vector<OldSourceObject> oldSrcData;
  static constexpr auto kFields = std::make_tuple(JsonField("oldSrcData", &OldSourceData::oldSrcData));
};

class LegacyData {
 public:
  static constexpr const char* kOutputFile = "_App/Resources/QuizData.txt";
  static constexpr const char* kMedicineCategory = "Medicine";

  // Reads the resources "Velorin", "Medicine" and "Source", converts them and writes the quiz
  // data file under `dataFolder`; the path written, or why nothing was written (a legacy
  // resource missing or unreadable, the file not writable).
  static Result<std::filesystem::path> LoadAndConvertLegacyData(const std::filesystem::path& dataFolder);

  // The conversion alone, pins included, without writing anything.
  static Result<VelorinGameData> Convert();

  // The file's text: indented JSON, one member per line, no empty lines, each line ended.
  static std::string FileText(const VelorinGameData& data);

  // A pixel position (from the top-left corner) as fractions of the picture's width and height.
  static Vector2 ConvertImageCoordinates_PixelToPercentage(const Texture& texture, Vector2 pixelCoords);
};

}  // namespace Velorin
