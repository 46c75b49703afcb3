/*
 * Shares small pictures through the desktop share sheet and judges the result by the files on disk
 * and the log. A success leaves a file that decodes to the same pixels and an info line naming it,
 * while a failure leaves saved() empty and logs an error. The last test goes through
 * ShareSheet::Current(), whose folder follows the preferences store in use, so it swaps that store
 * and then puts one in memory back.
 */
#include "platform/services/share_sheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "platform/resources/image_decoder.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/preferences_store.h"
#include "platform/storage/temp_dir.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

class ShareSheetTest : public Testing::TestWorld {
 protected:
  // One pixel differs, in the last column and row, so a flipped axis or swapped colour channels
  // would show when the file is read back.
  static TexturePtr Picture() {
    auto picture = std::make_shared<Texture>(3, 2, "brag");
    picture->Fill({10, 20, 30, 255});
    picture->SetPixel(2, 1, {200, 0, 0, 255});
    return picture;
  }
  Testing::TempDir dir;
};

TEST_F(ShareSheetTest, TheDesktopFormSavesThePictureUnderTheDataFolderAndLogsWhere) {
  DesktopShareSheet sheet(dir.path());
  sheet.Share(Picture(), "Velorin", "Can you beat me?", "");
  sheet.Share(Picture(), "Velorin", "Can you beat me?", "");
  ASSERT_EQ(sheet.saved().size(), 2u) << "two shares keep two pictures";
  const auto& file = sheet.saved()[0];
  EXPECT_EQ(file.parent_path(), dir.path() / "brag");
  // The pattern accepts brag-12345678-123456-123.png as well as the same name with -1 before the
  // extension, which leaves room for a second share with equal digits.
  EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex(R"(brag-\d{8}-\d{6}-\d{3}(-\d+)?\.png)")))
      << file;
  EXPECT_NE(sheet.saved()[0], sheet.saved()[1]);
  TexturePtr read = ImageDecoder::DecodeImage(file, "read");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width(), 3);
  EXPECT_EQ(read->GetPixel(2, 1), (Rgba8{200, 0, 0, 255}));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Share: saved the picture of \"Velorin\" to " + file.string()));
}

TEST_F(ShareSheetTest, APictureThatCannotBeSavedIsAnErrorAndNeverReportedAsShared) {
  // The temporary stream closes at the end of this statement, so the plain file exists before a
  // sheet tries to use its path as a folder.
  std::ofstream(dir.File("taken")) << "a file where the folder would go";
  struct Case {
    const char* name;
    std::filesystem::path folder;
    TexturePtr picture;
  };
  const Case cases[] = {
      {"the brag folder is a file", dir.path() / "taken", Picture()},
      {"no picture", dir.path(), nullptr},
      {"an empty picture", dir.path(), std::make_shared<Texture>(0, 0)},
  };
  for (const Case& c : cases) {
    // Without this, an error left by the case before would satisfy the check for this one.
    log.Clear();
    DesktopShareSheet sheet(c.folder);
    sheet.Share(c.picture, "Velorin", "", "");
    EXPECT_TRUE(sheet.saved().empty()) << c.name;
    EXPECT_FALSE(log.Messages(LogLevel::Error).empty()) << c.name;
    EXPECT_TRUE(log.Messages(LogLevel::Info).empty()) << c.name;
  }
}

TEST_F(ShareSheetTest, TheDefaultFormUsesTheFolderOfThePreferencesAndNothingInMemory) {
  ShareSheet::Current().Share(Picture(), "Velorin", "", "");
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Share: the picture was not saved")) << "a store in memory";

  PlayerPrefs::Use(std::make_unique<PreferencesStore>(dir.File("preferences.db")));
  ShareSheet::Current().Share(Picture(), "Velorin", "", "");
  EXPECT_TRUE(log.ContainsPrefix(
      LogLevel::Info, "Share: saved the picture of \"Velorin\" to " + (dir.path() / "brag").string()));
  PlayerPrefs::UseMemory();
}

}  // namespace
}  // namespace Velorin
