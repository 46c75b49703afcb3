/*
 * Calls ContentPack::Write directly, without the command line, on a source folder built for each
 * test. The JSON sources go through typed records on their way to the resource folder, so the
 * output holds the records' fields rather than a copy of the input. Write gives back the number of
 * files or an error text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/tools/content_pack.h"
#include "temp_folder.h"

namespace Velorin {
namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ContentPackTest : public ::testing::Test {
 protected:
  // Puts a complete valid source in place, which a test may then spoil in one spot. Each
  // language's text carries its own tag, so mixed-up files would be noticed.
  ContentPackTest() {
    WriteText(from / "quizdata.json",
              R"({"categories": [{"name": "AN01 Arm", "extra": 1, "questions": )"
              R"([{"answer": "Humerus", "pin": {"x": 0.5, "y": 0.25}}]}], "images": []})");
    for (const char* tag : {"en", "es", "fr", "it", "ar", "zh-Hans", "ru"})
      WriteText(from / "localization" / (std::string("strings-") + tag + ".json"),
                std::string(R"({"startQuiz": "go )") + tag + "\"}");
  }
  Testing::TempFolder from, resources;
};

TEST_F(ContentPackTest, WritesTheQuizDataAndEveryLanguageThroughTheRecords) {
  auto written = ContentPack::Write(from.path(), resources.path());
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(written.value(), 8);
  std::string data = ReadText(resources / "QuizData-en.txt");
  EXPECT_NE(data.find("\"name\":\"AN01 Arm\""), std::string::npos);
  // The first newline is also the last character, so there is exactly one.
  EXPECT_EQ(data.find('\n'), data.size() - 1) << "the quiz data is one line";
  EXPECT_EQ(data.find("extra"), std::string::npos) << "members that are no fields are dropped";
  EXPECT_NE(data.find("\"subCategory_RUSSIAN\":\"\""), std::string::npos) << "every field is written";
  std::string zh = ReadText(resources / "localization" / "strings-zh-Hans.txt");
  EXPECT_NE(zh.find("\"startQuiz\": \"go zh-Hans\""), std::string::npos);
  // The source has only startQuiz; a text it lacks is written with its default.
  EXPECT_NE(zh.find("\"btn_EasyCategory\": \"Easy\""), std::string::npos);
}

TEST_F(ContentPackTest, AWronglyTypedMemberWritesNothing) {
  // A number where a text belongs. The quiz data is still valid, yet it must not be written
  // either.
  WriteText(from / "localization" / "strings-ru.json", R"({"startQuiz": 3})");
  auto written = ContentPack::Write(from.path(), resources.path());
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find("startQuiz"), std::string::npos) << written.error();
  EXPECT_FALSE(std::filesystem::exists(resources / "QuizData-en.txt"));
}

}  // namespace
}  // namespace Velorin
