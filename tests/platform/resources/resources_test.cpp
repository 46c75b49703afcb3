/*
 * Drives the resource loader with real files and checks both what a load returns and what it logs.
 * The fixture class points the process-wide resource root at the fixture folder and captures the
 * log; tests that need odd files write them into a scratch folder and then move the root there.
 * Root and cache are shared by the whole process, so the counts expected here rely on a change of
 * root emptying the cache. Two tests at the edges skip the fixture class, because plain file
 * reading and the choice of the default root do not go through the current root.
 */
#include "platform/resources/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/resources/crafted_images.h"
#include "platform/resources/image_decoder.h"
#include "platform/resources/resource_file.h"

namespace Velorin {
namespace {

namespace fs = std::filesystem;

// Compared directly with Resources::Root() after a world is torn down, so it has to stay in the
// very form that SetRoot hands back.
const fs::path kFixtureRoot = fs::path(VELORIN_FIXTURES) / "resources";

// Every test works on the fixture folder and leaves the loader as it found it.
class ResourcesTest : public ::testing::Test {
 protected:
  // The member is initialised before the body runs, so the old root is read before SetRoot
  // replaces it.
  ResourcesTest() : previousRoot_(Resources::Root()) { Resources::SetRoot(kFixtureRoot); }
  // Runs after the test body's locals are destroyed, so a scratch folder is already gone when the
  // root moves back.
  ~ResourcesTest() override { Resources::SetRoot(previousRoot_); }

  // Starts capturing before the test body, so a check that the log is empty also covers lines
  // written while the root was being set.
  LogCapture log;

 private:
  fs::path previousRoot_;
};

// A scratch folder of its own per test process, removed afterwards.
class ScratchFolder {
 public:
  // The label keeps the tests of one process apart and the process id keeps parallel runs apart.
  explicit ScratchFolder(const std::string& label)
      : path_(fs::path(::testing::TempDir()) /
              ("velorin-resources-" + label + "-" + std::to_string(::getpid()))) {
    // Process ids come round again, so a folder left by a run that died could have this same name;
    // stale files in it would change what a load finds.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    // With an error code the removal reports failure instead of throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Creates the parent folders first, so a name such as "jpg/huge.png" works in an empty scratch
// folder. The temporary stream is closed at the end of its statement, so the content is written
// out before the caller loads it.
void WriteFile(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

// Compares channel by channel, alpha included. With a tolerance of 6, a red of 249 passes for 255
// and 248 does not; a tolerance of 0 asks for equality.
bool Near(Rgba8 a, Rgba8 b, int tolerance) {
  auto close = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

TEST_F(ResourcesTest, TexturesDecodeToTheirPixels) {
  // The size is that of the whole picture; x and y pick the one pixel that is compared.
  struct Case {
    const char* name;
    int width, height;
    int x, y;
    Rgba8 expected;
    int tolerance;
  };
  // The four quad rows give every pixel its own colour, so swapped axes or flipped rows show:
  // green at (1, 0) and blue at (0, 1) would trade places. The last pixel also has an alpha of
  // 128, which a decoder that drops alpha would turn into 255.
  const Case cases[] = {
      {"jpg/quad", 2, 2, 0, 0, {255, 0, 0, 255}, 0},
      {"jpg/quad", 2, 2, 1, 0, {0, 255, 0, 255}, 0},
      {"jpg/quad", 2, 2, 0, 1, {0, 0, 255, 255}, 0},
      {"jpg/quad", 2, 2, 1, 1, {255, 255, 255, 128}, 0},
      // JPEG is lossy: a flat colour comes back close, and fully opaque.
      {"jpg/flat", 8, 8, 5, 3, {255, 128, 0, 255}, 6},
      // Both both.jpg (8 wide) and both.png (1 wide) exist: .jpg is tried first.
      {"jpg/both", 8, 8, 0, 0, {255, 128, 0, 255}, 6},
      // A PNG stored under a .jpg name decodes by its content.
      {"jpg/disguised", 1, 1, 0, 0, {10, 20, 30, 255}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    TexturePtr texture = Resources::LoadTexture(c.name);
    // An ASSERT leaves the test at once, which keeps a failed load from being dereferenced below.
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), c.width);
    EXPECT_EQ(texture->height(), c.height);
    EXPECT_EQ(texture->name(), c.name);
    Rgba8 p = texture->GetPixel(c.x, c.y);
    EXPECT_TRUE(Near(p, c.expected, c.tolerance))
        << int(p.r) << " " << int(p.g) << " " << int(p.b) << " " << int(p.a);
  }
  // A successful load is silent at every level, even for the PNG whose extension does not match
  // its content.
  EXPECT_TRUE(log.Lines().empty());
}

// A picture is decoded when its pixels are first read, to the pixels a decode up front gives;
// one loaded and never drawn is never decoded.
TEST_F(ResourcesTest, APictureIsDecodedWhenItsPixelsAreFirstRead) {
  for (const char* name : {"jpg/quad", "jpg/flat", "jpg/disguised"}) {
    SCOPED_TRACE(name);
    TexturePtr texture = Resources::LoadTexture(name);
    ASSERT_NE(texture, nullptr);
    // The order of these checks matters: any read of a pixel before this line would decode the
    // picture and make the check fail.
    EXPECT_FALSE(texture->loaded());
    EXPECT_GT(texture->width(), 0);
    EXPECT_FALSE(texture->loaded()) << "its size needs no decoding";
    // Taken before the decode and compared after it: filling in the pixels for the first time must
    // not look like a change to the picture.
    const std::uint64_t version = texture->version();
    const std::optional<fs::path> file = Resources::Current().Find(name, ResourceKind::Texture);
    ASSERT_TRUE(file);
    // Decodes the same file a second time without the loader, so the comparison does not rest on
    // the texture under test.
    TexturePtr upFront = ImageDecoder::DecodeImage(*file, name);
    ASSERT_NE(upFront, nullptr);
    // The call to pixels() on the loaded texture is what sets off its decoding, hence loaded() is
    // true from the next line on.
    EXPECT_EQ(texture->pixels(), upFront->pixels());
    EXPECT_TRUE(texture->loaded());
    EXPECT_EQ(texture->version(), version);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, AnUndecodablePictureWarnsAndIsNotCached) {
  EXPECT_EQ(Resources::LoadTexture("jpg/broken"), nullptr);
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Warning, "Could not decode picture "));
  // A bad picture counts as a warning, unlike an empty font or a name outside the folder, which
  // are errors.
  EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
  // The failed load leaves no entry behind in the cache.
  EXPECT_EQ(Resources::Current().CachedCount(), 0u);
}

// Each picture claims a size in a header of a few dozen bytes; a decoder that believed a claim
// over the limits would ask for gigabytes. They are refused before decoding, as a bad picture is.
TEST_F(ResourcesTest, PicturesLargerThanTheLimitsAreRefusedByTheirHeader) {
  using namespace CraftedImages;
  // Local to the test, so it is removed before the fixture's destructor restores the root.
  ScratchFolder scratch("too-large");
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;
  };
  // The tail shared by the refusals for size; the dimensions in front of it must be those the
  // header claims.
  const std::string kLimits = " pixels is larger than the game decodes (8192 a side, 32 Mpixels in all)";
  // The rows break the limits one at a time. 9000x100 and 1x8193 exceed a single side; 8192x4097
  // keeps both sides legal but makes 33562624 pixels, 8192 more than the 33554432 allowed.
  // 0x80000000 would be negative as a signed 32-bit number, so its message proves it is read as
  // unsigned. The GIF has a small canvas and a small first frame, so later frames must be looked
  // at too.
  const Case cases[] = {
      {"jpg/huge", PngClaiming(30000, 30000), "30000x30000" + kLimits},
      {"jpg/wide", JpegClaiming(9000, 100), "9000x100" + kLimits},
      {"jpg/tall", PngClaiming(1, 8193), "1x8193" + kLimits},
      {"jpg/many", PngClaiming(8192, 4097), "8192x4097" + kLimits},
      {"jpg/negative", PngClaiming(0x80000000u, 0x80000000u), "2147483648x2147483648" + kLimits},
      {"jpg/gif", GifClaiming(16, 16, {{16, 16}, {9000, 9000}}), "a frame of 9000x9000" + kLimits},
      {"jpg/cut", PngClaiming(30000, 30000).substr(0, 20), "the header is cut short"},
  };
  // The JPEG and the GIF are stored as .png as well; their reasons still quote the right sizes,
  // because the content decides how a header is read.
  for (const Case& c : cases) WriteFile(scratch.path() / (std::string(c.name) + ".png"), c.bytes);
  Resources::SetRoot(scratch.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Dropping the lines of the previous case lets the list below be compared whole, which also
    // proves there is just one warning.
    log.Clear();
    EXPECT_EQ(Resources::LoadTexture(c.name), nullptr);
    // The warning names the resolved path, and the temporary folder may itself be reached through
    // a symbolic link.
    const fs::path file = fs::canonical(scratch.path() / (std::string(c.name) + ".png"));
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>{"Could not decode picture " + file.string() + ": " + c.reason});
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
  }
  EXPECT_EQ(Resources::Current().CachedCount(), 0u);
}

// 8192×4096 is exactly the largest picture: its claim passes the header check and reaches the
// decoder, which then finds no image data. Grey keeps the decoder's own buffer at 32 MB.
TEST_F(ResourcesTest, APictureAtTheLimitsReachesTheDecoder) {
  ScratchFolder scratch("at-limits");
  WriteFile(scratch.path() / "jpg/largest.png", CraftedImages::PngClaiming(8192, 4096, 0));
  Resources::SetRoot(scratch.path());
  // Its header is fine, so it loads; the decoder runs, and fails, when its pixels are first read.
  TexturePtr texture = Resources::LoadTexture("jpg/largest");
  ASSERT_NE(texture, nullptr);
  // Loading has read the header and nothing more, so neither a decode nor a warning has happened
  // yet.
  EXPECT_FALSE(texture->loaded());
  EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
  // The far corner is the last valid pixel. After a failed decode, reading it gives the default
  // colour rather than failing.
  EXPECT_EQ(texture->GetPixel(8191, 4095), Rgba8{});
  EXPECT_EQ(texture->GetPixel(0, 0), Rgba8{});
  const std::vector<std::string> warnings = log.Messages(LogLevel::Warning);
  // Two pixels were read but there is one warning, so the failed decode is not tried again for the
  // second read.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].starts_with("Could not decode picture ")) << warnings[0];
  // The limit check words its refusal with "larger than"; without those words the warning must
  // come from the decoder itself.
  EXPECT_EQ(warnings[0].find("larger than"), std::string::npos) << warnings[0];
  // Ties the literal 8192 and 4096 above to the real limits: if a limit changes, the build breaks
  // instead of the test quietly moving away from the edge.
  static_assert(ImageDecoder::kMaxSide * (ImageDecoder::kMaxSide / 2) == ImageDecoder::kMaxPixels);
}

// A preview's frames count together: many frames each within the limits are refused as a whole,
// before any of them is decoded.
TEST_F(ResourcesTest, PreviewsLargerThanTheLimitsTogetherAreRefused) {
  ScratchFolder scratch("previews");
  const fs::path root = scratch.path();
  // Each frame's own rectangle is 1x1, yet it counts as a full canvas: 1024 * 1024 * 1000 =
  // 1048576000 pixels.
  WriteFile(root / "Many Frames.gif",
            CraftedImages::GifClaiming(1024, 1024,
                                       std::vector<std::pair<std::uint32_t, std::uint32_t>>(1000, {1, 1})));
  // Here the canvas alone is over the side-independent total, 67108864 pixels, so the message
  // speaks of the size and not of the number of frames.
  WriteFile(root / "Huge Frames.gif",
            CraftedImages::GifClaiming(8192, 8192,
                                       std::vector<std::pair<std::uint32_t, std::uint32_t>>(1000, {1, 1})));
  // Three frames of 16 Mpixels: each is a fine picture, the three are too many. The claims hold
  // no image data, so a decode would fail with another warning.
  for (const char* frame : {"0.png", "1.png", "2.png"})
    WriteFile(root / "Folder" / frame, CraftedImages::PngClaiming(4096, 4096));
  Resources::SetRoot(root);

  for (const char* name : {"Many Frames", "Huge Frames", "Folder"})
    EXPECT_EQ(Resources::LoadPreview(name), nullptr);
  // The expected paths are built from the resolved root, since that is the form the warnings use.
  const std::string canonical = fs::canonical(root).string();
  // The list follows the order of the loads above. For the folder, 3 * 4096 * 4096 = 50331648; two
  // such frames would come to exactly 33554432, the most one preview may hold.
  EXPECT_EQ(
      log.Messages(LogLevel::Warning),
      (std::vector<std::string>{
          "Could not decode animation " + canonical +
              "/Many Frames.gif: its 1000 frames hold 1048576000 pixels, more than the 32 Mpixels of one "
              "preview",
          "Could not decode animation " + canonical +
              "/Huge Frames.gif: 8192x8192 pixels is larger than the game decodes (8192 a side, 32 Mpixels "
              "in all)",
          "Could not decode animation " + canonical +
              "/Folder: its 3 frames hold 50331648 pixels, more than the 32 Mpixels of one preview",
      }));
  EXPECT_EQ(Resources::Current().CachedCount(), 0u);
}

TEST_F(ResourcesTest, AnEmptyFontIsRefusedWithOneError) {
  ScratchFolder scratch("fonts");
  WriteFile(scratch.path() / "fonts/empty.ttf", "");
  Resources::SetRoot(scratch.path());
  EXPECT_EQ(Resources::LoadFont("fonts/empty"), nullptr);
  EXPECT_EQ(log.Messages(LogLevel::Error),
            std::vector<std::string>{"Could not open font: fonts/empty (the file is empty)"});
  // Counts lines of every level, so no warning may accompany the one error.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(Resources::Current().CachedCount(), 0u);
}

// Needs no resource root, because ResourceFile is given full paths.
TEST(ResourceFileTest, ReadsWholeFilesAlsoWhenTheirSizeIsUnknown) {
  ScratchFolder scratch("read");
  // The 7 extra bytes keep the size from being a multiple of a usual buffer size, so the last read
  // is a partial one.
  std::string large(1024 * 1024 + 7, '\0');
  // The pattern repeats every 251 bytes, which does not line up with blocks of a power of two; a
  // block lost, doubled or out of place would change the content.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 31 % 251);
  WriteFile(scratch.path() / "large.bin", large);
  WriteFile(scratch.path() / "empty.bin", "");

  EXPECT_EQ(ResourceFile::ReadText(scratch.path() / "large.bin"), large);
  std::optional<std::vector<std::uint8_t>> bytes = ResourceFile::ReadBytes(scratch.path() / "large.bin");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, std::vector<std::uint8_t>(large.begin(), large.end()));
  // An empty file gives an empty string and a missing one gives nullopt; callers can tell the two
  // apart.
  EXPECT_EQ(ResourceFile::ReadText(scratch.path() / "empty.bin"), std::string());
  EXPECT_EQ(ResourceFile::ReadText(scratch.path() / "missing.bin"), std::nullopt);
  // The kernel reports a size of zero for this file, which still has content.
  std::optional<std::string> status = ResourceFile::ReadText("/proc/self/status");
  ASSERT_TRUE(status);
  // Reading only as many bytes as the reported size would give an empty string here, so the read
  // has to go on to the end of the file.
  EXPECT_NE(status->find("Pid:"), std::string::npos);
}

TEST_F(ResourcesTest, GifPreviewHasItsFramesInOrderWithTheirDelays) {
  auto preview = Resources::LoadPreview("Skeletal System");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->name, "Skeletal System");
  // Both lengths are asserted because the loop below indexes both lists.
  ASSERT_EQ(preview->frames.size(), 3u);
  ASSERT_EQ(preview->delays.size(), 3u);
  const Rgba8 colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  const float delays[] = {0.1f, 0.2f, 0.3f};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(preview->frames[i], nullptr);
    EXPECT_EQ(preview->frames[i]->width(), 4);
    EXPECT_EQ(preview->frames[i]->height(), 4);
    EXPECT_EQ(preview->frames[i]->GetPixel(2, 2), colours[i]);
    // The delays are in seconds. They are compared as floats with a small tolerance, as 0.1 and
    // its like have no exact binary form.
    EXPECT_FLOAT_EQ(preview->delays[i], delays[i]);
  }
}

TEST_F(ResourcesTest, FolderPreviewPlaysItsFramesInNumericOrder) {
  auto preview = Resources::LoadPreview("Muscles");
  ASSERT_NE(preview, nullptr);
  std::vector<Rgba8> seen;
  for (const TexturePtr& frame : preview->frames) seen.push_back(frame->GetPixel(0, 0));
  // 0, 1, 2, 10: red, green, blue, yellow; a name sort would put 10 before 2.
  EXPECT_EQ(seen,
            (std::vector<Rgba8>{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}}));
  // Picture files in a folder bring no timing, so every frame gets the same fixed delay, with one
  // entry per frame.
  EXPECT_EQ(preview->delays, std::vector<float>(4, ResourceLoader::kFolderFrameDelay));
}

TEST_F(ResourcesTest, TextFontAndClipCarryTheirFilesContent) {
  auto quiz = Resources::LoadText("QuizData-en");
  ASSERT_NE(quiz, nullptr);
  EXPECT_EQ(quiz->name, "QuizData-en");
  // The final newline is part of the expected text: the content is handed over as stored.
  EXPECT_EQ(quiz->text, "{\"gameData\":\"en\"}\n");

  // A .json file in a subfolder, whose byte order mark is dropped.
  auto strings = Resources::LoadText("localization/strings-en");
  ASSERT_NE(strings, nullptr);
  EXPECT_EQ(strings->text, "{\"startQuiz\":\"Start\"}");

  auto font = Resources::LoadFont("fonts/stub");
  ASSERT_NE(font, nullptr);
  // The loader passes on the bytes without checking that they form a font, which is why a stub is
  // enough.
  EXPECT_EQ(std::string(font->bytes.begin(), font->bytes.end()), "not a real font");
  // The asset's path is the resolved one, extension included, while the lookup name had none.
  EXPECT_EQ(fs::path(font->path), fs::canonical(kFixtureRoot / "fonts/stub.ttf"));

  auto wav = Resources::LoadClip("audio/correct");
  auto ogg = Resources::LoadClip("audio/menu_music");
  ASSERT_NE(wav, nullptr);
  ASSERT_NE(ogg, nullptr);
  EXPECT_EQ(wav->name, "audio/correct");
  EXPECT_EQ(wav->bytes.size(), 12u);
  // The same extensionless lookup finds a .wav for one clip and an .ogg for the other.
  EXPECT_EQ(fs::path(ogg->path).filename(), "menu_music.ogg");
}

// A miss is an ordinary answer: a null pointer and a silent log, so callers can probe for a
// resource.
TEST_F(ResourcesTest, MissesReturnNothingAndLogNothing) {
  struct Case {
    const char* name;
    ResourceKind kind;
  };
  const Case misses[] = {
      {"jpg/nothing", ResourceKind::Texture},  {"QuizData-fr", ResourceKind::Text}, {"", ResourceKind::Text},
      {"jpg/quad", ResourceKind::Text},         // a picture is not a text
      {"QuizData-en.txt", ResourceKind::Text},  // names carry no extension
      {"jpg", ResourceKind::Texture},           // a folder is not a picture
      {"quizdata-en", ResourceKind::Text},      // names are case-sensitive
      {"Skeletal", ResourceKind::Preview},      // previews are found by the exact name
      {"audio/swipe", ResourceKind::Clip},     {"fonts/none", ResourceKind::Font},
  };
  for (const Case& c : misses) {
    SCOPED_TRACE(c.name);
    // Exists has to agree with the loader for the same name and kind; the switch below asks the
    // loader that belongs to the kind.
    EXPECT_FALSE(Resources::Exists(c.name, c.kind));
    switch (c.kind) {
      case ResourceKind::Text:
        EXPECT_EQ(Resources::LoadText(c.name), nullptr);
        break;
      case ResourceKind::Texture:
        EXPECT_EQ(Resources::LoadTexture(c.name), nullptr);
        break;
      case ResourceKind::Preview:
        EXPECT_EQ(Resources::LoadPreview(c.name), nullptr);
        break;
      case ResourceKind::Font:
        EXPECT_EQ(Resources::LoadFont(c.name), nullptr);
        break;
      case ResourceKind::Clip:
        EXPECT_EQ(Resources::LoadClip(c.name), nullptr);
        break;
    }
  }
  EXPECT_TRUE(log.Lines().empty());
  // Two hits at the end show that Exists does not simply answer false to everything.
  EXPECT_TRUE(Resources::Exists("jpg/quad", ResourceKind::Texture));
  EXPECT_TRUE(Resources::Exists("Muscles", ResourceKind::Preview));
}

TEST_F(ResourcesTest, LoadingAgainSharesTheCachedObject) {
  TexturePtr first = Resources::LoadTexture("jpg/quad");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Resources::LoadTexture("jpg/quad"), first);
  // Another spelling of the same file is the same resource.
  EXPECT_EQ(Resources::LoadTexture("./jpg//quad"), first);
  EXPECT_EQ(Resources::LoadPreview("Skeletal System"), Resources::LoadPreview("Skeletal System"));
  // Texts are not kept alive by the cache. The comparison still works because the first result is
  // a temporary that lives until both have been compared.
  EXPECT_EQ(Resources::LoadText("QuizData-en"), Resources::LoadText("QuizData-en"));
  EXPECT_EQ(Resources::LoadClip("audio/correct"), Resources::LoadClip("audio/correct"));
}

TEST_F(ResourcesTest, UnloadUnusedAssetsFreesOnlyWhatNobodyHolds) {
  TexturePtr shown = Resources::LoadTexture("jpg/quad");
  std::weak_ptr<Texture> shownWeak = shown;
  // The shared pointer returned by the load dies with this statement, leaving the cache as the
  // sole owner.
  std::weak_ptr<Texture> dropped = Resources::LoadTexture("jpg/flat");
  std::weak_ptr<AnimatedPreview> preview = Resources::LoadPreview("Muscles");
  std::weak_ptr<AnimatedPreview> gif = Resources::LoadPreview("Skeletal System");
  std::weak_ptr<FontAsset> font = Resources::LoadFont("fonts/stub");
  std::weak_ptr<AudioClip> clip = Resources::LoadClip("audio/correct");
  auto text = Resources::LoadText("QuizData-en");
  // Held only by the cache, the dropped ones are still alive until the unload.
  ASSERT_FALSE(dropped.expired());
  ASSERT_FALSE(preview.expired());
  ASSERT_FALSE(font.expired());

  // The five are the flat picture, both previews, the font and the clip; the picture and the text
  // still held here stay.
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 5u);
  for (bool expired : {dropped.expired(), preview.expired(), gif.expired(), font.expired(), clip.expired()})
    EXPECT_TRUE(expired);
  // Getting the very same objects back shows that the held ones stayed in the cache and were not
  // read anew.
  EXPECT_EQ(Resources::LoadTexture("jpg/quad"), shown);
  EXPECT_EQ(Resources::LoadText("QuizData-en"), text);

  shown.reset();
  text.reset();
  // The two are the picture and the text. The text is counted although its object already went
  // with its last holder.
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);
  EXPECT_TRUE(shownWeak.expired());
  EXPECT_EQ(Resources::Current().CachedCount(), 0u);
  EXPECT_EQ(Resources::CachedBytes(), 0u);
}

TEST_F(ResourcesTest, ATextIsSharedWhileHeldButNotKeptByTheCache) {
  auto text = Resources::LoadText("QuizData-en");
  ASSERT_TRUE(text);
  EXPECT_EQ(Resources::LoadText("QuizData-en"), text);
  // Counts the length of the text and not its larger capacity, whose spare room is checked next.
  EXPECT_EQ(Resources::CachedBytes(), text->text.size());
  EXPECT_GE(text->text.capacity() - text->text.size(), ResourceFile::kTextSpare) << "room to parse in place";
  std::weak_ptr<TextAsset> gone = text;
  text.reset();
  EXPECT_TRUE(gone.expired()) << "the parsed form is what stays, not the text";
  EXPECT_EQ(Resources::CachedBytes(), 0u);
  EXPECT_EQ(Resources::Current().CachedCount(), 0u);
  EXPECT_TRUE(Resources::LoadText("QuizData-en")) << "read again when asked again";
}

TEST_F(ResourcesTest, CachedBytesCountPixelsAndFileBytes) {
  EXPECT_EQ(Resources::CachedBytes(), 0u);
  TexturePtr quad = Resources::LoadTexture("jpg/quad");        // 2×2 RGBA
  auto gif = Resources::LoadPreview("Skeletal System");        // 3 frames of 4×4
  auto font = Resources::LoadFont("fonts/stub");               // "not a real font"
  auto clip = Resources::LoadClip("audio/correct");            // 12 bytes
  auto text = Resources::LoadText("localization/strings-en");  // its byte order mark dropped
  ASSERT_TRUE(quad && gif && font && clip && text);
  // 16 for the picture, 192 for the GIF, 15 for the font, 12 for the clip and 21 for the text make
  // 256. No pixel has been read, so a picture counts by its size even before it is decoded.
  const std::size_t expected = 2 * 2 * 4 + 3 * 4 * 4 * 4 + 15 + 12 + text->text.size();
  EXPECT_EQ(Resources::CachedBytes(), expected);
  // Loading again shares and counts nothing more.
  Resources::LoadTexture("jpg/quad");
  EXPECT_EQ(Resources::CachedBytes(), expected);

  quad.reset();
  // The other four are still held, so just the picture's 16 bytes go.
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::CachedBytes(), expected - 2 * 2 * 4);
  // Setting the same folder again still empties the cache, even though callers hold four of its
  // objects.
  Resources::SetRoot(Resources::Root());
  EXPECT_EQ(Resources::CachedBytes(), 0u);
}

TEST_F(ResourcesTest, WorldTearDownDropsTheCacheAndKeepsTheFolder) {
  std::weak_ptr<Texture> cached;
  {
    World world;
    cached = Resources::LoadTexture("jpg/quad");
    // Checked inside the scope, so the expiry below is the work of the world's destructor and not
    // of an earlier loss.
    ASSERT_FALSE(cached.expired());
  }
  EXPECT_TRUE(cached.expired());
  EXPECT_EQ(Resources::Root(), kFixtureRoot);
  EXPECT_NE(Resources::LoadTexture("jpg/quad"), nullptr);
}

TEST_F(ResourcesTest, NamesThatLeaveTheFolderAreRefused) {
  // The fixture folder sits in tests/fixtures, so "../resources/..." names real files.
  const char* names[] = {
      "../x",        "../resources/QuizData-en",
      "/etc/passwd", "/etc/hostname",
      "jpg/../../x", "jpg/../QuizData-en",
      "..\\x",       "jpg\\..\\..\\x",
      "..",          "jpg/..",
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    log.Clear();
    EXPECT_EQ(Resources::LoadText(name), nullptr);
    EXPECT_EQ(Resources::LoadTexture(name), nullptr);
    // One error from each of the two loads, quoting the name as it was given. Names that would end
    // up back inside, such as "jpg/../QuizData-en", are refused too, and so are the forms with
    // backslashes.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>(2, std::string("Resource name outside the resource folder: ") + name));
  }
}

TEST_F(ResourcesTest, SymbolicLinksOutOfTheFolderAreRefused) {
  ScratchFolder scratch("links");
  const fs::path root = scratch.path() / "Resources";
  const fs::path outside = scratch.path() / "outside";
  // Works on a copy, so the links are never made in the shared fixture folder.
  fs::copy(kFixtureRoot, root, fs::copy_options::recursive);
  WriteFile(outside / "secret.txt", "secret");
  // A picture that decodes well, so a null result can only come from where it lies.
  fs::copy_file(kFixtureRoot / "jpg/quad.png", outside / "picture.png");
  fs::create_symlink(outside / "secret.txt", root / "leak.txt");
  fs::create_symlink(outside / "picture.png", root / "jpg/leak.png");
  // "elsewhere/secret" contains no "..", so the escape shows only once the link is resolved.
  fs::create_directory_symlink(outside, root / "elsewhere");
  // A link that stays inside is fine.
  fs::create_symlink(root / "QuizData-en.txt", root / "alias.txt");
  Resources::SetRoot(root);

  EXPECT_EQ(Resources::LoadText("leak"), nullptr);
  EXPECT_EQ(Resources::LoadTexture("jpg/leak"), nullptr);
  EXPECT_EQ(Resources::LoadText("elsewhere/secret"), nullptr);
  EXPECT_EQ(log.Messages(LogLevel::Error), (std::vector<std::string>{
                                               "Resource name outside the resource folder: leak",
                                               "Resource name outside the resource folder: jpg/leak",
                                               "Resource name outside the resource folder: elsewhere/secret",
                                           }));

  auto alias = Resources::LoadText("alias");
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(alias->text, "{\"gameData\":\"en\"}\n");
}

TEST_F(ResourcesTest, FrameFolderWithALinkOutOfTheFolderIsRefused) {
  ScratchFolder scratch("frames");
  const fs::path root = scratch.path() / "Resources";
  fs::create_directories(root / "Bones");
  // One frame is a proper file inside the folder; the preview is still refused as a whole instead
  // of playing with a frame missing.
  fs::copy_file(kFixtureRoot / "Muscles/0.png", root / "Bones/0.png");
  fs::copy_file(kFixtureRoot / "Muscles/1.png", scratch.path() / "1.png");
  fs::create_symlink(scratch.path() / "1.png", root / "Bones/1.png");
  Resources::SetRoot(root);

  EXPECT_EQ(Resources::LoadPreview("Bones"), nullptr);
  // For a frame folder the error names the offending file with its extension, not the preview.
  EXPECT_EQ(log.Messages(LogLevel::Error),
            std::vector<std::string>{"Resource name outside the resource folder: Bones/1.png"});
}

// Restores the working directory on the way out.
class WorkingDirectory {
 public:
  // The old directory is stored before the body changes it.
  explicit WorkingDirectory(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
  ~WorkingDirectory() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

TEST(ResourceLoaderTest, DefaultRootPrefersTheWorkingDirectoryThenTheExecutable) {
  ScratchFolder scratch("default-root");
  fs::create_directories(scratch.path() / "game/_App/Resources");
  fs::create_directories(scratch.path() / "empty");
  {
    // Scoped, so the original directory is back before the second half starts.
    WorkingDirectory cwd(scratch.path() / "game");
    EXPECT_EQ(fs::canonical(ResourceLoader::DefaultRoot()),
              fs::canonical(scratch.path() / "game/_App/Resources"));
  }
  const fs::path project = fs::weakly_canonical(fs::path(VELORIN_RESOURCES) / "../..");
  const fs::path binary = fs::weakly_canonical(VELORIN_BINARY_DIR);
  // True when the binary folder does not start with the project path. The added slash keeps a
  // neighbour such as "/src/game-build" from passing as part of "/src/game".
  if (binary.string().rfind(project.string() + "/", 0) != 0)
    GTEST_SKIP() << "the build folder is outside the project";
  // Declared after the scratch folder and so destroyed before it: the process leaves the folder
  // before it is deleted. This folder holds no _App, so the lookup has to go on to the executable.
  WorkingDirectory cwd(scratch.path() / "empty");
  EXPECT_EQ(fs::canonical(ResourceLoader::DefaultRoot()), fs::canonical(VELORIN_RESOURCES));
}

}  // namespace
}  // namespace Velorin
