/*
 * Checks that a picture's format, size and frame count can be read from its leading bytes without
 * decoding any pixels. Small fixture files and headers crafted in memory both go through
 * ReadHeader. One table covers headers that give a size, the other covers input that must be
 * refused with an exact message, including the byte offset for malformed GIFs.
 */
#include "platform/resources/image_header.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/resources/crafted_images.h"

namespace Velorin {
namespace {

namespace fs = std::filesystem;
using namespace CraftedImages;

// Pointer and length are passed together, so zero bytes inside the string count as data.
Result<ImageHeader> ReadHeader(const std::string& bytes) {
  return ImageHeader::Read({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// A fixture that cannot be opened gives an empty string, which the reader refuses, so its case
// fails with the reader's error.
std::string FixtureBytes(const char* name) {
  std::ifstream in(fs::path(VELORIN_FIXTURES) / "resources" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ImageHeaderTest, ReadsTheSizeOfEachFormat) {
  struct Case {
    const char* label;
    std::string bytes;
    ImageFormat format;
    std::int64_t width, height, frames, frameWidth, frameHeight;
  };
  // The PNG width of 0x80000000 would turn negative in a signed 32-bit integer, hence the 64-bit
  // fields. For the GIF, the largest width and height are taken separately: frames of 40x8 and
  // 8x30 give 40 and 30, though no frame is 40x30.
  const Case cases[] = {
      {"real PNG", FixtureBytes("jpg/quad.png"), ImageFormat::Png, 2, 2, 1, 2, 2},
      {"real JPEG", FixtureBytes("jpg/flat.jpg"), ImageFormat::Jpeg, 8, 8, 1, 8, 8},
      {"real GIF", FixtureBytes("Skeletal System.gif"), ImageFormat::Gif, 4, 4, 3, 4, 4},
      {"PNG at 32 bits", PngClaiming(0x80000000u, 1), ImageFormat::Png, 0x80000000LL, 1, 1, 0x80000000LL, 1},
      // The frame header comes after an APP0 segment and a fill byte.
      {"JPEG", JpegClaiming(9000, 100), ImageFormat::Jpeg, 9000, 100, 1, 9000, 100},
      {"GIF frames", GifClaiming(16, 16, {{16, 16}, {40, 8}, {8, 30}}), ImageFormat::Gif, 16, 16, 3, 40, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Result<ImageHeader> header = ReadHeader(c.bytes);
    ASSERT_TRUE(header) << header.error();
    EXPECT_EQ(header->format, c.format);
    EXPECT_EQ(header->width, c.width);
    EXPECT_EQ(header->height, c.height);
    EXPECT_EQ(header->frames, c.frames);
    EXPECT_EQ(header->largestFrameWidth, c.frameWidth);
    EXPECT_EQ(header->largestFrameHeight, c.frameHeight);
  }
}

TEST(ImageHeaderTest, RefusesWhatGivesNoSize) {
  const std::string png = PngClaiming(30000, 30000);
  const std::string jpeg = JpegClaiming(9000, 100);
  std::string progressiveWithoutFrame = "\xFF\xD8\xFF\xDA";
  const std::string oneFrame = GifClaiming(16, 16, {{4, 4}});
  // Dropping the trailer byte lets a case append its own block where the trailer stood.
  const std::string withoutTrailer = oneFrame.substr(0, oneFrame.size() - 1);
  struct Case {
    const char* label;
    std::string bytes;
    const char* error;
  };
  // The cuts follow the layout. A PNG's chunk type is at bytes 12 to 15 and its width ends at 20,
  // so a cut there loses the height. The JPEG frame marker ends at 23 and its height at 28. In the
  // GIF, 13 bytes of header and screen, 6 of colours and 6 of comment put the first frame at byte
  // 25; its 12 bytes put the next block at 37.
  const Case cases[] = {
      {"empty", "", "not a PNG, JPEG or GIF picture"},
      {"text", "this is not a picture", "not a PNG, JPEG or GIF picture"},
      {"PNG cut in its IHDR", png.substr(0, 20), "the header is cut short"},
      {"PNG without IHDR first", png.substr(0, 12) + "IDAT" + png.substr(16),
       "the PNG does not start with its IHDR chunk"},
      {"PNG of no width", PngClaiming(0, 10), "the header gives no size"},
      {"JPEG cut before its frame header", jpeg.substr(0, 22), "the header is cut short"},
      {"JPEG cut in its frame header", jpeg.substr(0, 28), "the header is cut short"},
      {"JPEG whose scan comes first", progressiveWithoutFrame, "the JPEG has no frame header"},
      {"JPEG with a broken marker", std::string("\xFF\xD8\x12\x34", 4), "the JPEG has a broken marker"},
      {"GIF cut in its screen", std::string("GIF89a\x10\0", 8), "the header is cut short"},
      {"GIF without frames", GifClaiming(16, 16, {}), "the GIF has no frame"},
      // What SDL_image's GIF reader would skip over or misread.
      {"GIF with an unknown block", withoutTrailer + std::string("\0\x3B", 2),
       "not a well-formed GIF: a block of kind 0 at byte 37"},
      {"GIF with an application extension of size 0", withoutTrailer + std::string("\x21\xFF\0\0\x3B", 5),
       "not a well-formed GIF: an extension of the wrong size at byte 37"},
      {"GIF with a frame of no height", GifClaiming(16, 16, {{4, 0}}),
       "not a well-formed GIF: an empty frame at byte 25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Result<ImageHeader> header = ReadHeader(c.bytes);
    ASSERT_FALSE(header);
    EXPECT_EQ(header.error(), c.error);
  }
}

}  // namespace
}  // namespace Velorin
