/*
 * Runs PictureCache over a folder that is emptied before and after each test. A cache may answer
 * from memory, so the tests open a second one over the same folder to prove what is really on
 * disk. They cover freshness, the limit on files, keys unfit as file names, damaged files and the
 * case without a folder.
 */
#include "online/picture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/engine/log.h"

namespace Velorin {
namespace {

namespace fs = std::filesystem;

class PictureCacheTest : public ::testing::Test {
 protected:
  // The process id keeps runs side by side apart; the folder is emptied first in case an earlier
  // process with the same id left files.
  PictureCacheTest()
      : folder(fs::temp_directory_path() / ("velorin-pictures-" + std::to_string(::getpid()))) {
    fs::remove_all(folder);
  }
  ~PictureCacheTest() override { fs::remove_all(folder); }

  static TexturePtr Picture(Rgba8 colour) {
    auto picture = std::make_shared<Texture>(4, 4);
    picture->Fill(colour);
    return picture;
  }

  fs::path folder;
  LogCapture log;
};

TEST_F(PictureCacheTest, PicturesOutliveTheRunAndStayFreshForTheirTime) {
  {
    PictureCache cache(folder);
    cache.Store("1001-128", Picture({10, 20, 30, 255}));
    EXPECT_TRUE(cache.Find("1001-128").fresh);
  }
  PictureCache again(folder);
  const PictureCache::Found found = again.Find("1001-128");
  ASSERT_TRUE(found.picture) << "kept on disk";
  EXPECT_TRUE(found.fresh);
  EXPECT_EQ(found.picture->GetPixel(1, 1).g, 20);
  EXPECT_FALSE(again.Find("1002-128").picture);

  // Past its time a picture is still there, no longer fresh: it stands in when asking fails.
  PictureCache brief(folder, PictureCache::kMaxFiles, std::chrono::seconds(0));
  // With a lifetime of zero seconds, the same file that counted as fresh above is already past its
  // time.
  const PictureCache::Found old = brief.Find("1001-128");
  EXPECT_TRUE(old.picture);
  EXPECT_FALSE(old.fresh);

  again.Forget("1001-128");
  EXPECT_FALSE(PictureCache(folder).Find("1001-128").picture);
}

TEST_F(PictureCacheTest, TheFolderIsBoundedAndKeysThatAreNoPlainNamesStayInMemory) {
  PictureCache cache(folder, 3);
  // Of p0 to p4, the limit of three leaves p2, p3 and p4.
  for (int i = 0; i < 5; ++i) {
    cache.Store("p" + std::to_string(i), Picture({static_cast<std::uint8_t>(i), 0, 0, 255}));
    // File times are the order of storing; keep them apart on coarse clocks.
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  EXPECT_EQ(cache.filesOnDisk(), 3u);
  PictureCache fresh(folder, 3);
  EXPECT_FALSE(fresh.Find("p0").picture) << "the oldest went first";
  EXPECT_TRUE(fresh.Find("p4").picture);

  // Joined to the folder, this key would name a file one level up.
  cache.Store("../escape", Picture({1, 2, 3, 255}));
  EXPECT_TRUE(cache.Find("../escape").picture);
  EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.png"));
  EXPECT_EQ(cache.filesOnDisk(), 3u);
}

TEST_F(PictureCacheTest, ADamagedFileIsNoPictureAndGoes) {
  fs::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // cache reads it.
  std::ofstream(folder / "broken.png") << "not a picture";
  PictureCache cache(folder);
  EXPECT_FALSE(cache.Find("broken").picture);
  EXPECT_FALSE(fs::exists(folder / "broken.png"));
}

TEST_F(PictureCacheTest, WithoutAFolderPicturesLiveForTheRunOnly) {
  PictureCache cache({});
  cache.Store("1001-256", Picture({9, 9, 9, 255}));
  EXPECT_TRUE(cache.Find("1001-256").picture);
  EXPECT_EQ(cache.filesOnDisk(), 0u);
}

}  // namespace
}  // namespace Velorin
