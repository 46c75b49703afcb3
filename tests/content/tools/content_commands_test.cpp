/*
 * Runs the content commands in this process through ContentCommands::Run and checks the status,
 * both output streams, the log and the files left on disk. Results land in out, the command's own
 * complaint in err, and messages about single pictures or data sets in log. Input comes from the
 * fixture folders or from a small resource folder that a test builds in its temporary folder.
 * Commands that write files are checked both ways: what appears on success, and that a failure
 * leaves things as they were.
 */
#include "content/tools/content_commands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/engine/log.h"
#include "platform/storage/player_prefs.h"
#include "platform/text/text_util.h"
#include "temp_folder.h"

namespace Velorin {
namespace {

// The two folders are not interchangeable: this one has QuizData-en but not the older sets, and
// kLegacy the reverse. Tests pass the wrong one on purpose to make a command fail on its input.
const std::string kContent = std::string(VELORIN_FIXTURES) + "/content";
const std::string kLegacy = std::string(VELORIN_FIXTURES) + "/legacy";

// Counts newline characters, so a message that lacks its final newline counts as 0. A check for 1
// therefore also demands that the line is ended.
long LineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// Runs the command line in this process, as main() does, with the log captured.
class ContentCommandsTest : public ::testing::Test {
 protected:
  // Empties out and err first, so each check sees one command only; copy a text that is needed
  // after the next call. The log is not emptied here: its lines add up over a test unless
  // log.Clear() is called.
  int Run(std::vector<std::string> args) {
    out.str({});
    err.str({});
    return ContentCommands::Run(args, out, err);
  }
  std::vector<std::string> OutLines() const { return TextUtil::Split(out.str(), "\n", true); }

  LogCapture log;
  std::ostringstream out;
  std::ostringstream err;
  Testing::TempFolder temp;
};

TEST_F(ContentCommandsTest, HelpSaysWhatEachCommandReadsAndWrites) {
  ASSERT_EQ(Run({"--help"}), 0);
  for (const char* command : {"convert-legacy", "export-oneline", "check-images", "difficulties", "draw"})
    EXPECT_NE(out.str().find(command), std::string::npos) << command;

  struct Case {
    const char* command;
    std::vector<const char*> mentions;
  };
  // The texts that a command's own help must contain besides the three common to these commands,
  // which the loop below looks for: files read, files written and particular options.
  const Case cases[] = {
      {"convert-legacy",
       {"Velorin", "Medicine", "Source", "jpg/", "_App/Resources/QuizData.txt", "--data-dir"}},
      {"export-oneline", {"QuizData-en.txt", "_App/Resources/ONELINER.txt", "--data-dir"}},
      {"check-images", {"QuizData-en.txt", "jpg/", "status 1", "--lang"}},
      {"difficulties", {"QuizData-en.txt", "--category", "--lang"}},
      {"draw", {"QuizData-en.txt", "--difficulty", "--seed"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run({c.command, "--help"}), 0) << c.command;
    const std::string help = out.str();
    for (const char* needed : {"Reads:", "Writes:", "--resources"})
      EXPECT_NE(help.find(needed), std::string::npos) << c.command << " help lacks " << needed;
    for (const char* needed : c.mentions)
      EXPECT_NE(help.find(needed), std::string::npos) << c.command << " help lacks " << needed;
    // The log is not cleared between rounds, so this also covers the commands already asked.
    EXPECT_TRUE(log.Lines().empty()) << "help starts nothing";
  }
}

TEST_F(ContentCommandsTest, WrongCommandLinesGetOneLineAndStatusTwo) {
  // One mistake per entry, in order: an unknown command, draw without a difficulty, a missing
  // option, an option without its value, a language that is not offered, an option the command
  // does not take, a negative number, a seed that is no number, a stray word, and one option given
  // twice in its two spellings.
  const std::vector<std::vector<std::string>> cases{
      {"frobnicate"},
      {"draw", "--category", "ABCDEHead and Neck"},
      {"difficulties"},
      {"difficulties", "--category"},
      {"check-images", "--lang", "de"},
      {"convert-legacy", "--lang", "en"},
      {"draw", "--category", "X", "--difficulty", "-1"},
      {"draw", "--category", "X", "--difficulty", "1", "--seed", "many"},
      {"export-oneline", "stray"},
      {"check-images", "--resources", "a", "--resources=b"},
  };
  for (const auto& args : cases) {
    // The message reads args[0], so an entry must hold at least one word; the empty command line
    // is run on its own after the loop.
    EXPECT_EQ(Run(args), ContentCommands::kUsage) << args[0] << " " << args.size();
    EXPECT_EQ(LineCount(err.str()), 1) << err.str();
    EXPECT_EQ(out.str(), "");
  }
  EXPECT_EQ(Run({}), ContentCommands::kUsage) << "no command shows the usage";
}

TEST_F(ContentCommandsTest, MissingResourceFolderFails) {
  EXPECT_EQ(Run({"check-images", "--resources", (temp / "nowhere").string()}), 1);
  EXPECT_EQ(err.str(),
            "velorin-content check-images: resource folder not found: " + (temp / "nowhere").string() + "\n");
}

TEST_F(ContentCommandsTest, ConvertWritesUnderTheDataFolder) {
  ASSERT_EQ(Run({"convert-legacy", "--resources", kLegacy, "--data-dir", temp.path().string()}), 0)
      << err.str();
  const auto target = temp / "_App/Resources/QuizData.txt";
  EXPECT_EQ(out.str(), target.string() + "\n");
  // A picture missing from the older sets is logged as an error, yet the conversion still ends
  // with status 0 and writes its file.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "QUIZ IMAGE NOT FOUND: knee.jpg"));
  // Kept so that the failing run below can be shown to leave the file byte for byte as it was.
  const std::string first = Testing::ReadFile(target);

  // A resource folder without the older sets: one line, and the earlier file stays.
  EXPECT_EQ(Run({"convert-legacy", "--resources", kContent, "--data-dir", temp.path().string()}), 1);
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
  // rest of the message stays free to change.
  EXPECT_EQ(err.str().rfind("velorin-content convert-legacy: legacy resource \"Velorin\" not found", 0), 0u);
  EXPECT_NE(err.str().find("nothing was written"), std::string::npos);
  EXPECT_EQ(LineCount(err.str()), 1);
  EXPECT_EQ(Testing::ReadFile(target), first);

  EXPECT_EQ(Run({"convert-legacy", "--resources", kLegacy, "--data-dir", (temp / "none").string()}), 1);
  // The command makes _App/Resources below the data folder, as the first run shows, but the data
  // folder itself must exist already. A mistyped path thus creates nothing.
  EXPECT_FALSE(std::filesystem::exists(temp / "none"));
}

TEST_F(ContentCommandsTest, ConvertClearsWhatAStoppedRunLeft) {
  const auto resources = temp / "_App/Resources";
  // Has the form of a temporary file that a run leaves when it is stopped before finishing
  // QuizData.txt. Only such a name may be cleared; notes.txt stands for a user's own file and must
  // survive.
  const std::string stale = ".QuizData.txt.tmp-00000000deadbeef";
  Testing::WriteFile(resources / stale, "half a file");
  Testing::WriteFile(resources / "notes.txt", "mine");
  ASSERT_EQ(Run({"convert-legacy", "--resources", kLegacy, "--data-dir", temp.path().string()}), 0)
      << err.str();
  // FileNames sorts by byte value, and 'Q' (0x51) comes before 'n' (0x6E), hence this order.
  EXPECT_EQ(Testing::FileNames(resources), (std::vector<std::string>{"QuizData.txt", "notes.txt"}));
}

TEST_F(ContentCommandsTest, ExportWritesOneLine) {
  ASSERT_EQ(Run({"export-oneline", "--resources", kContent, "--data-dir", temp.path().string()}), 0)
      << err.str();
  const std::string text = Testing::ReadFile(temp / "_App/Resources/ONELINER.txt");
  EXPECT_EQ(text.rfind("{\"categories\":[{\"name\":\"ABCDEHead and Neck\"", 0), 0u);
  // Not even a final newline is allowed here, unlike the quiz data that pack writes.
  EXPECT_EQ(text.find('\n'), std::string::npos);

  // No quiz data in the folder: the catalogue's own line, then the command's, and no file.
  Testing::TempFolder other;
  EXPECT_EQ(Run({"export-oneline", "--resources", kLegacy, "--data-dir", other.path().string()}), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not load QuizData from Resources."));
  EXPECT_EQ(err.str().rfind("velorin-content export-oneline: the quiz data QuizData-en did not load", 0), 0u);
  // Checks for the top folder rather than the file: a failed load must come before any folder is
  // made.
  EXPECT_FALSE(std::filesystem::exists(other / "_App"));
}

TEST_F(ContentCommandsTest, CheckImagesFailsOnlyWhenPicturesAreMissing) {
  EXPECT_EQ(Run({"check-images", "--resources", kContent}), 1) << "skull.jpg is missing";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "skull.jpg image not found..."));
  // The log names each picture, while err gives only the total.
  EXPECT_EQ(err.str(),
            "velorin-content check-images: 3 image question(s) without a question text or picture\n");

  Testing::WriteFile(temp / "QuizData-en.txt",
                     R"({"categories": [{"name": "ABCDEThigh", "questions": [{"question": "thigh.jpg"}]}]})");
  std::filesystem::create_directories(temp / "jpg");
  // The question says thigh.jpg but the file is thigh.png, and the check below still passes: a
  // picture is found by its name without the extension.
  std::filesystem::copy(kLegacy + "/jpg/thigh.png", temp / "jpg/thigh.png");
  // Drops the lines of the first run, so the warning checked below can only come from the second.
  log.Clear();
  EXPECT_EQ(Run({"check-images", "--resources", temp.path().string()}), 0) << err.str();
  // A warning alone does not fail the command; the status above is 0 although this line is logged.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "BAD QUESTION LIST: []"));
}

// A picture that is there but broken, or that the game would draw otherwise than meant, is named
// with what is wrong; a grey picture with a transparent colour is fine.
TEST_F(ContentCommandsTest, CheckImagesSaysWhatIsWrongWithAPictureThatIsThere) {
  Testing::WriteFile(temp / "QuizData-en.txt",
                     R"({"categories": [{"name": "ABCDEThigh", "questions": [{"question": "crc.png"},)"
                     R"({"question": "trns.png"}, {"question": "gamma.png"}, {"question": "grey.png"},)"
                     R"({"question": "gone.png"}]}]})");
  std::filesystem::create_directories(temp / "jpg");
  const std::string png = std::string(VELORIN_FIXTURES) + "/png/";
  std::filesystem::copy(png + "bad_idat_crc.png", temp / "jpg/crc.png");
  std::filesystem::copy(png + "bad_trns_crc.png", temp / "jpg/trns.png");
  std::filesystem::copy(png + "gamma_one.png", temp / "jpg/gamma.png");
  std::filesystem::copy(png + "grey4_transparent_black.png", temp / "jpg/grey.png");
  // Of the five questions, crc, trns, gamma and gone fail and grey passes, which gives the 4 in
  // the message below.
  EXPECT_EQ(Run({"check-images", "--resources", temp.path().string()}), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "crc.png image is broken: IDAT: CRC error"));
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error,
                                 "trns.png image is broken: the game would draw it without tRNS: CRC error"));
  EXPECT_TRUE(log.ContainsPrefix(
      LogLevel::Error, "gamma.png image is broken: the game would draw it without its gamma of 1.0"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "gone.png image not found..."));
  EXPECT_FALSE(log.ContainsPrefix(LogLevel::Error, "grey.png"));
  EXPECT_EQ(err.str(),
            "velorin-content check-images: 4 image question(s) without a question text or picture\n");
}

TEST_F(ContentCommandsTest, DifficultiesListWhatThePopupShows) {
  ASSERT_EQ(Run({"difficulties", "--category", "ABCDEHead and Neck", "--resources", kContent}), 0)
      << err.str();
  // Tab-separated cells: the label, the number of questions, the category and the sub-category,
  // which is empty where none applies. A row's position, counted from 0, is the number that draw
  // takes as --difficulty, so "Pathology only" is 4 and the last row is 6.
  EXPECT_EQ(OutLines(), (std::vector<std::string>{
                            "Easy\t10\tABCDEHead and Neck\t",
                            "Medium\t50\tABCDEHead and Neck\t",
                            "Hard\t100\tABCDEHead and Neck\t",
                            "Expert\t150\tABCDEHead and Neck\t",
                            "Pathology only\t2\tABCDEHead and Neck PATHOLOGY\t",
                            "Bones\t25\tABCDEHead and Neck\tBones",
                            "Organs\t25\tABCDEHead and Neck\tOrgans",
                        }));

  // Names are matched with their case; the near miss is only suggested, never used in place of the
  // name given.
  EXPECT_EQ(Run({"difficulties", "--category", "abcdehead and neck", "--resources", kContent}), 1);
  EXPECT_EQ(err.str(),
            "velorin-content difficulties: no category named \"abcdehead and neck\"; "
            "did you mean \"ABCDEHead and Neck\"?\n");
}

TEST_F(ContentCommandsTest, LanguageIsForTheRunOnly) {
  // A player's store that says Russian: the tool neither reads nor writes it.
  const std::string store = (temp / "preferences.db").string();
  // The store is handed over to PlayerPrefs below, so the test keeps the path to open the file
  // again at the end.
  auto prefs = std::make_unique<PreferencesStore>(store);
  prefs->SetString("LanguageTag", "ru");
  PlayerPrefs::Use(std::move(prefs));

  ASSERT_EQ(Run({"difficulties", "--category", "ABCDEHead and Neck", "--resources", kContent}), 0);
  ASSERT_EQ(OutLines().size(), 7u) << "English sub-categories, not the empty Russian ones";
  EXPECT_EQ(OutLines().at(5), "Bones\t25\tABCDEHead and Neck\tBones");
  ASSERT_EQ(
      Run({"difficulties", "--category", "ABCDEHead and Neck", "--resources", kContent, "--lang", "es"}), 0);
  // --lang changes the label only. The category and sub-category cells keep their English names,
  // as "Huesos" beside "Bones" shows.
  EXPECT_EQ(OutLines().at(0), "Fácil\t10\tABCDEHead and Neck\t");
  EXPECT_EQ(OutLines().at(5), "Huesos\t25\tABCDEHead and Neck\tBones");

  // Takes the test's store out of use before the file is opened afresh, and keeps later tests from
  // running on it.
  PlayerPrefs::UseMemory();
  EXPECT_EQ(PreferencesStore(store).GetString("LanguageTag"), "ru");
}

TEST_F(ContentCommandsTest, DrawPrintsTheQuizTheGameWouldPrepare) {
  // Difficulty 0 is "Easy", the first row of the difficulties list. The fixed seed is what makes
  // the second run below comparable.
  const std::vector<std::string> easy{"draw",   "--category", "ABCDEHead and Neck", "--difficulty", "0",
                                      "--seed", "7",          "--resources",        kContent,       "--lang",
                                      "es"};
  ASSERT_EQ(Run(easy), 0) << err.str();
  const auto quiz = OutLines();
  ASSERT_EQ(quiz.size(), 10u) << "Easy asks ten questions";
  for (const auto& line : quiz) {
    // Five cells: question, answer and three wrong answers. The searches below start at begin() +
    // 2 to look at the wrong answers only.
    const auto cells = TextUtil::Split(line, "\t");
    ASSERT_EQ(cells.size(), 5u) << line;
    // English question and answer; the wrong answers as the Spanish player sees them.
    if (cells[1] == "Liver") {
      EXPECT_NE(std::find(cells.begin() + 2, cells.end(), "Vesícula biliar"), cells.end()) << line;
    }
    EXPECT_EQ(std::find(cells.begin() + 2, cells.end(), "Gallbladder"), cells.end()) << line;
  }
  EXPECT_EQ(Run(easy), 0);
  EXPECT_EQ(OutLines(), quiz) << "the same seed draws the same quiz";

  // The pathology-only difficulty asks each companion question once.
  ASSERT_EQ(Run({"draw", "--category", "ABCDEHead and Neck", "--difficulty", "4", "--resources", kContent}),
            0);
  // No seed was given, so the order may differ from run to run. Sorting puts liver.png before
  // skull.jpg.
  auto companion = OutLines();
  std::sort(companion.begin(), companion.end());
  ASSERT_EQ(companion.size(), 2u);
  EXPECT_EQ(companion[0].rfind("liver.png\tHepatitis\t", 0), 0u);
  EXPECT_EQ(companion[1].rfind("skull.jpg\tFracture\t", 0), 0u);

  // 7 is a well-formed number, and only the category's seven rows show that it is too high. It
  // still counts as a wrong command line, not as a failed run.
  EXPECT_EQ(Run({"draw", "--category", "ABCDEHead and Neck", "--difficulty", "7", "--resources", kContent}),
            ContentCommands::kUsage);
  EXPECT_EQ(err.str(),
            "velorin-content draw: --difficulty 7 is out of range: \"ABCDEHead and Neck\" "
            "has difficulties 0 to 6\n");
}

// The pack is replaced whole or not at all: here the second file cannot be replaced.
TEST_F(ContentCommandsTest, PackChangesNothingWhenOneFileCannotBeReplaced) {
  const Testing::TempFolder from;
  Testing::WriteFile(from / "quizdata.json", R"({"categories": [{"name": "ABCDEArm"}]})");
  for (const auto& language : {"en", "es", "fr", "it", "ar", "zh-Hans", "ru"})
    Testing::WriteFile(from / "localization" / (std::string("strings-") + language + ".json"), "{}");
  const auto resources = temp / "resources";
  Testing::WriteFile(resources / "QuizData-en.txt", "old quiz data\n");
  // A folder stands where the file strings-en.txt should go. A file cannot be renamed over a
  // folder, so this one replacement fails while the other targets are free.
  std::filesystem::create_directories(resources / "localization" / "strings-en.txt" / "inside");

  const std::vector<std::string> pack{"pack", "--from", from.path().string(), "--resources",
                                      resources.string()};
  EXPECT_EQ(Run(pack), ContentCommands::kFailed);
  EXPECT_EQ(err.str(), "velorin-content pack: cannot replace " +
                           (resources / "localization" / "strings-en.txt").string() +
                           ": Is a directory; nothing was written\n");
  EXPECT_EQ(Testing::ReadFile(resources / "QuizData-en.txt"), "old quiz data\n");
  // Exact listings, so a leftover temporary file or another language's file would show up here and
  // below.
  EXPECT_EQ(Testing::FileNames(resources), (std::vector<std::string>{"QuizData-en.txt", "localization"}));
  EXPECT_EQ(Testing::FileNames(resources / "localization"), std::vector<std::string>{"strings-en.txt"});

  // With the obstacle gone the same command line succeeds, which shows that the folder was the
  // only cause. It writes the quiz data and seven languages: 1 + 7 = 8 files.
  std::filesystem::remove_all(resources / "localization");
  ASSERT_EQ(Run(pack), ContentCommands::kOk) << err.str();
  EXPECT_EQ(out.str(), "8 files written to " + resources.string() + "\n");
  EXPECT_EQ(Testing::FileNames(resources / "localization").size(), 7u);
}

// The shipped content, once it exists: every image question must have its picture.
TEST_F(ContentCommandsTest, ShippedContentHasEveryPicture) {
  // A build without shipped content is reported as skipped, not as failed.
  if (!std::filesystem::exists(std::string(VELORIN_RESOURCES) + "/QuizData-en.txt"))
    GTEST_SKIP() << "no shipped quiz data yet";
  EXPECT_EQ(Run({"check-images", "--resources", VELORIN_RESOURCES}), 0) << err.str();
}

}  // namespace
}  // namespace Velorin
