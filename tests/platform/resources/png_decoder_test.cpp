// PNG pictures of every colour type, checked pixel for pixel against libpng's own reading of the
// same file (tests/fixtures/png/*.pam, written by pngtopam; see make_fixtures.py there), and
// broken ones whose reason must reach the log.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/resources/image_decoder.h"
#include "platform/resources/resource_file.h"

namespace Velorin {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(VELORIN_FIXTURES) / "png";

// A PAM file (pngtopam -alphapam) as RGBA8: grey samples made RGB, every sample rounded from
// the file's MAXVAL to 8 bits.
std::vector<Rgba8> ReadPam(const std::filesystem::path& file, int& width, int& height) {
  auto bytes = ResourceFile::ReadBytes(file);
  // No pixels for an unreadable file; the caller checks the count before it indexes into them.
  if (!bytes) return {};
  const std::string text(bytes->begin(), bytes->end());
  const std::size_t end = text.find("ENDHDR\n");
  // The header is read word by word: a known key is followed by its value, and words that match no
  // key are passed over.
  std::istringstream header(text.substr(0, end));
  int depth = 0, maxval = 0;
  for (std::string word; header >> word;) {
    if (word == "WIDTH") header >> width;
    if (word == "HEIGHT") header >> height;
    if (word == "DEPTH") header >> depth;
    if (word == "MAXVAL") header >> maxval;
  }
  const std::size_t sampleBytes = maxval > 255 ? 2 : 1;
  // The samples start right after the seven characters of "ENDHDR" and its newline.
  std::size_t at = end + 7;
  // Reads the sample at the current position and moves past it, so the order of the calls below
  // must be the order of the channels in the file. Two-byte samples have their high byte first.
  auto sample = [&] {
    unsigned value = static_cast<unsigned char>(text[at]);
    if (sampleBytes == 2) value = value << 8 | static_cast<unsigned char>(text[at + 1]);
    at += sampleBytes;
    // Adding half of maxval makes the integer division round to the nearest value. With maxval
    // 65535, a sample of 1000 gives (255000 + 32767) / 65535 = 4, where plain division would give
    // 3.
    return static_cast<std::uint8_t>((value * 255 + static_cast<unsigned>(maxval) / 2) /
                                     static_cast<unsigned>(maxval));
  };
  std::vector<Rgba8> pixels;
  for (int i = 0; i < width * height; ++i) {
    Rgba8 p{};
    // Two samples a pixel are grey and alpha, so one read fills all three colours; otherwise red,
    // green and blue are read one by one. Alpha comes last in both layouts.
    if (depth == 2) {
      p.r = p.g = p.b = sample();
    } else {
      p.r = sample();
      p.g = sample();
      p.b = sample();
    }
    p.a = sample();
    pixels.push_back(p);
  }
  return pixels;
}

TEST(PngDecoderTest, EveryColourTypeDecodesAsLibpngReadsIt) {
  for (const char* name : {"grey4_transparent_black", "grey16_transparent_white",
                           "grey2_interlaced_transparent", "palette2_transparent"}) {
    SCOPED_TRACE(name);
    int width = 0, height = 0;
    const std::vector<Rgba8> expected = ReadPam(kFixtures / (std::string(name) + ".pam"), width, height);
    // Also stops the test when the .pam file could not be read, before the loops index into the
    // expected pixels.
    ASSERT_EQ(expected.size(), 32u * 32u);
    LogCapture log;
    TexturePtr decoded = ImageDecoder::DecodeImage(kFixtures / (std::string(name) + ".png"), name);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width(), width);
    ASSERT_EQ(decoded->height(), height);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgba8 want = expected[static_cast<std::size_t>(y * width + x)];
        const Rgba8 got = decoded->GetPixel(x, y);
        // The count goes up only for a mismatch, and only the first three are described: ten wrong
        // pixels give three messages and a final count of 10.
        if (got != want && ++wrong <= 3) {
          // The unary plus promotes each channel to int, so it is printed as a number and not as a
          // character.
          ADD_FAILURE() << "pixel " << x << "," << y << ": got " << +got.r << " " << +got.g << " " << +got.b
                        << " " << +got.a << ", libpng reads " << +want.r << " " << +want.g << " " << +want.b
                        << " " << +want.a;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(log.Lines().empty());
    // Problem must agree that nothing is wrong; a picture can decode and still have one, as the
    // last test shows.
    EXPECT_EQ(ImageDecoder::Problem(kFixtures / (std::string(name) + ".png")), std::nullopt);
  }
}

// The transparent colour of a 16-bit picture is matched on all 16 bits of each sample.
TEST(PngDecoderTest, ASixteenBitTransparentColourIsMatchedExactly) {
  TexturePtr decoded = ImageDecoder::DecodeImage(kFixtures / "rgb16_transparent.png", "rgb16");
  ASSERT_TRUE(decoded);
  // Only this pixel has the transparent colour. Its neighbours differ from it by 8 in a single
  // channel and must stay opaque.
  EXPECT_EQ(decoded->GetPixel(0, 0), (Rgba8{0, 0, 18, 0}));
  EXPECT_EQ(decoded->GetPixel(1, 0), (Rgba8{8, 0, 18, 255}));
  EXPECT_EQ(decoded->GetPixel(0, 1), (Rgba8{0, 8, 18, 255}));
}

TEST(PngDecoderTest, ABrokenPngIsRefusedWithLibpngsReason) {
  struct Case {
    const char* file;
    const char* reason;
  };
  // Each reason is a fragment looked for inside the message, so the rest of libpng's wording does
  // not matter here.
  for (const Case& c : {Case{"bad_idat_crc.png", "IDAT: CRC error"}, Case{"bad_ihdr.png", "IHDR"},
                        Case{"truncated.png", "ends"}}) {
    SCOPED_TRACE(c.file);
    LogCapture log;
    EXPECT_FALSE(ImageDecoder::DecodeImage(kFixtures / c.file, c.file));
    const auto warnings = log.Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning names the full path of the file, not the picture name passed as the second
    // argument.
    EXPECT_NE(warnings[0].find("Could not decode picture " + (kFixtures / c.file).string() + ": "),
              std::string::npos);
    EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    // A general message in place of the specific reason would not help whoever has to repair the
    // file.
    EXPECT_EQ(warnings[0].find("Error reading the PNG file"), std::string::npos);
    // Problem returns the reason to its caller, so it is checked apart from the logged warning.
    const auto problem = ImageDecoder::Problem(kFixtures / c.file);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
  }
}

TEST(PngDecoderTest, APictureTheGameWouldDrawWithoutPartOfItIsAProblem) {
  struct Case {
    const char* file;
    const char* reason;
  };
  // These two files separate the two functions: DecodeImage still returns a picture, while Problem
  // reports what is wrong with it. A successful decode therefore does not show that a file is free
  // of problems.
  for (const Case& c : {Case{"bad_trns_crc.png", "tRNS: CRC error"}, Case{"gamma_one.png", "gamma of 1.0"}}) {
    SCOPED_TRACE(c.file);
    EXPECT_TRUE(ImageDecoder::DecodeImage(kFixtures / c.file, c.file)) << "it still decodes";
    const auto problem = ImageDecoder::Problem(kFixtures / c.file);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
  }
}

}  // namespace
}  // namespace Velorin
