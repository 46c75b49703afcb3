/*
 * Converts the older data sets into the current quiz data and checks the categories, pins, images,
 * log and written file. Convert takes no path: it reads from the current Resources root, so each
 * test depends on where that root points when it is called. LoadAndConvertLegacyData runs the same
 * conversion and writes the result below the folder it is given. The failure tests break one input
 * at a time and check that an earlier output file survives.
 */
#include "content/tools/legacy_data.h"

#include <gtest/gtest.h>

#include "support/content_world.h"
#include "temp_folder.h"

namespace Velorin {
namespace {

const std::string kLegacy = std::string(VELORIN_FIXTURES) + "/legacy";

class LegacyDataTest : public Testing::ContentWorld {
 protected:
  // The base class is constructed first, so this root replaces any that it set and is the one a
  // test body starts with.
  LegacyDataTest() { Resources::SetRoot(kLegacy); }

  // A copy of the legacy fixture that a test may break.
  std::filesystem::path CopyOfFixture() {
    // The folder does not exist yet; the recursive copy creates it. Breaking the copy leaves the
    // shared fixture intact for the other tests.
    const auto folder = temp / "resources";
    std::filesystem::copy(kLegacy, folder, std::filesystem::copy_options::recursive);
    return folder;
  }

  Testing::TempFolder temp;
};

TEST_F(LegacyDataTest, ConvertsTheOldSetsInOrder) {
  auto converted = LegacyData::Convert();
  ASSERT_TRUE(converted) << converted.error();
  const VelorinGameData& data = converted.value();

  ASSERT_EQ(data.categories.size(), 3u);
  EXPECT_EQ(data.categories[0].name, "ABCDELower Limb") << "categories in order of first appearance";
  EXPECT_EQ(data.categories[1].name, "ABCDEHead and Neck");
  EXPECT_EQ(data.categories[2].name, "Medicine");

  const auto& limb = data.categories[0].questions;
  ASSERT_EQ(limb.size(), 3u) << "both objects of one category land in it, in input order";
  EXPECT_EQ(limb[0].answer, "Femur");
  EXPECT_EQ(limb[1].answer, "Patella");
  EXPECT_EQ(limb[2].answer, "Osteosarcoma");
  const QuizQuestion& femur = limb[0];
  EXPECT_EQ(femur.type, QuizType::Image);
  EXPECT_EQ(femur.question, "thigh.jpg");
  EXPECT_EQ(femur.classification, "Femur (shaft)");
  EXPECT_EQ(femur.wikipediaUrl, "");
  EXPECT_EQ(femur.question_SPANISH, "") << "only the English fields are filled";

  // Pathology is any text at all, even "no"; a missing member is no pathology.
  EXPECT_FALSE(femur.isPathology);
  EXPECT_TRUE(limb[2].isPathology);
  EXPECT_TRUE(data.categories[1].questions[0].isPathology);

  const auto& medicine = data.categories[2].questions;
  // A medicine becomes a text question: its description is what is asked and its name is the
  // answer.
  ASSERT_EQ(medicine.size(), 2u);
  EXPECT_EQ(medicine[0].type, QuizType::Text);
  EXPECT_EQ(medicine[0].answer, "Paracetamol");
  EXPECT_EQ(medicine[0].classification, "Analgesic");
  EXPECT_EQ(medicine[0].question, "Relieves mild pain and fever; an overdose harms the liver.");
  EXPECT_EQ(medicine[0].wikipediaUrl, "https://en.wikipedia.org/wiki/Paracetamol");
  EXPECT_FALSE(medicine[0].isPathology);
  EXPECT_EQ(medicine[1].answer, "Amoxicillin");

  ASSERT_EQ(data.images.size(), 2u);
  EXPECT_EQ(data.images[1].imageName, "skull.jpg");
  EXPECT_EQ(data.images[1].source, "Gray's Anatomy, plate 190");
}

TEST_F(LegacyDataTest, PinsBecomeFractionsOfThePicture) {
  auto converted = LegacyData::Convert();
  ASSERT_TRUE(converted) << converted.error();
  const auto& data = converted.value();

  // thigh is 2000 x 1000: (500, 250) and (1000, 500) in pixels.
  EXPECT_FLOAT_EQ(data.categories[0].questions[0].pin.x, 0.25f);
  EXPECT_FLOAT_EQ(data.categories[0].questions[0].pin.y, 0.25f);
  EXPECT_FLOAT_EQ(data.categories[0].questions[2].pin.x, 0.5f);
  EXPECT_FLOAT_EQ(data.categories[0].questions[2].pin.y, 0.5f);
  // skull is 2000 x 400: (2100, 10) lies beyond the right edge; it is kept, with a warning.
  EXPECT_FLOAT_EQ(data.categories[1].questions[0].pin.x, 1.05f);
  // Each axis is divided by its own side: 2100 / 2000 gives 1.05 and 10 / 400 gives 0.025. The
  // result is not clamped to 1.
  EXPECT_FLOAT_EQ(data.categories[1].questions[0].pin.y, 0.025f);
  // knee has no picture: the pin stays in pixels.
  EXPECT_EQ(data.categories[0].questions[1].pin.x, 40);
  EXPECT_EQ(data.categories[0].questions[1].pin.y, 30);

  // A missing picture costs one error line, not the conversion.
  EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"QUIZ IMAGE NOT FOUND: knee.jpg"});
  // The pin left at (40, 30) is far above 1 yet draws no warning, so the range check concerns only
  // pins that were turned into fractions.
  EXPECT_EQ(log.Messages(LogLevel::Warning),
            std::vector<std::string>{"Parietal bone has an issue with its pin location... ?"});
  // A picture is needed only while its pins are scaled, so none may stay in the cache.
  EXPECT_EQ(Resources::Current().CachedCount(), 0u) << "every picture is released again";
}

TEST_F(LegacyDataTest, WrittenFileLoadsBackThroughTheCatalogue) {
  auto written = LegacyData::LoadAndConvertLegacyData(temp.path());
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(written.value(), temp.path() / "_App/Resources/QuizData.txt");
  const std::string text = Testing::ReadFile(written.value());

  ASSERT_FALSE(text.empty());
  // The text ends in one newline; together with the next check this rules out a blank line at the
  // end.
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find("\n\n"), std::string::npos) << "no empty lines";
  EXPECT_EQ(
      text.rfind("{\n    \"categories\": [\n        {\n            \"name\": \"ABCDELower Limb\",\n", 0), 0u)
      << "indented, one member per line";
  EXPECT_EQ(Testing::FileNames(written.value().parent_path()), std::vector<std::string>{"QuizData.txt"})
      << "no temporary file is left behind";

  const auto resources = temp / "game";
  // The conversion writes QuizData.txt, but the catalogue loads the name with the language suffix,
  // so the text is saved again under that name. This and the new root must be in place before
  // StartManagers.
  Testing::WriteFile(resources / "QuizData-en.txt", text);
  Resources::SetRoot(resources);
  StartManagers();
  ASSERT_TRUE(Catalogue().HasData());
  // Convert reads from the current root, so it has to point back at the legacy folder. The
  // catalogue keeps the data it has already loaded.
  Resources::SetRoot(kLegacy);
  auto converted = LegacyData::Convert();
  ASSERT_TRUE(converted);
  // Comparing the JSON texts covers every member that is written, without needing an equality
  // operator on the records.
  EXPECT_EQ(Json::Write(*Catalogue().gameData), Json::Write(converted.value()))
      << "the same categories, questions, pins and images";
}

struct BrokenLegacy {
  const char* name;
  const char* file;  // replaced, or removed when `contents` is null
  const char* contents;
  const char* error;  // the start of the error
};

// Deriving from LegacyDataTest gives each case its own temporary folder and its own copy of the
// fixture to break.
class LegacyFailureTest : public LegacyDataTest, public ::testing::WithParamInterface<BrokenLegacy> {};

TEST_P(LegacyFailureTest, WritesNothingAndSaysWhy) {
  const BrokenLegacy& broken = GetParam();
  const auto folder = CopyOfFixture();
  // Null contents stand for a missing file, so the file is deleted; anything else overwrites it
  // and leaves the other inputs valid.
  if (broken.contents)
    Testing::WriteFile(folder / broken.file, broken.contents);
  else
    std::filesystem::remove(folder / broken.file);
  // This replaces the root set by the constructor; without it the conversion would read the intact
  // fixture and succeed.
  Resources::SetRoot(folder);
  const auto target = temp / "_App/Resources/QuizData.txt";
  // An earlier output is put in place first, so that the checks below can tell an untouched file
  // from one that was emptied, replaced or deleted.
  Testing::WriteFile(target, "the earlier file\n");

  auto written = LegacyData::LoadAndConvertLegacyData(temp.path());
  ASSERT_FALSE(written);
  // Only the start is compared, because the expected texts stop before the rest of the error, as
  // in "not found in ".
  EXPECT_EQ(written.error().rfind(broken.error, 0), 0u) << written.error();
  EXPECT_EQ(written.error().find('\n'), std::string::npos) << "one line";
  EXPECT_EQ(Testing::ReadFile(target), "the earlier file\n");
  // The earlier file must also be alone in its folder: a failed run leaves no partial or temporary
  // file beside it.
  EXPECT_EQ(Testing::FileNames(target.parent_path()), std::vector<std::string>{"QuizData.txt"});
}

// Each of the three inputs is required, so losing or damaging one fails the whole conversion. In
// the last case x is the string "12": it is not converted to a number, and the error gives the
// path to the member, index included.
INSTANTIATE_TEST_SUITE_P(
    Legacy, LegacyFailureTest,
    ::testing::Values(BrokenLegacy{"MissingQuizzes", "Velorin.txt", nullptr,
                                   "legacy resource \"Velorin\" not found in "},
                      BrokenLegacy{"MissingMedicine", "Medicine.txt", nullptr,
                                   "legacy resource \"Medicine\" not found in "},
                      BrokenLegacy{"MalformedSources", "Source.txt", "{\"oldSrcData\": [",
                                   "legacy resource \"Source\" is not valid: malformed JSON"},
                      BrokenLegacy{"PinOfWrongType", "Velorin.txt", "{\"oldQuizData\": [{\"x\": \"12\"}]}",
                                   "legacy resource \"Velorin\" is not valid: oldQuizData[0].x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Velorin
