// Pictures decoded from bytes in memory, as they arrive from the network.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/render/png_writer.h"
#include "platform/resources/crafted_images.h"
#include "platform/resources/image_decoder.h"
#include "platform/resources/resource_file.h"

namespace Velorin {
namespace {

// A PNG made by the project's own writer, as bytes.
std::vector<std::uint8_t> PngBytes(const Texture& picture) {
  // SavePng writes to a path, so the bytes take a detour through a temporary file. The process id
  // in its name keeps test processes running at the same time from overwriting or removing each
  // other's picture.
  const auto file =
      std::filesystem::path(::testing::TempDir()) / ("velorin-memory-" + std::to_string(::getpid()) + ".png");
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
  // returns void.
  EXPECT_TRUE(SavePng(picture, file));
  auto bytes = ResourceFile::ReadBytes(file);
  std::filesystem::remove(file);
  // An unreadable file gives no bytes, which the decoder refuses, so the caller's
  // ASSERT_TRUE(decoded) stops the test.
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// Each char is converted to its unsigned value, so the first byte of a PNG signature arrives as
// 0x89.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ImageDecoderMemoryTest, APngInMemoryDecodesToItsPixels) {
  Texture picture(3, 2, "source");
  picture.Fill({10, 20, 30, 255});
  // One odd pixel in the last column of the last row shows up swapped axes or a wrong row length,
  // and its half-transparent alpha shows whether colours survive unscaled.
  picture.SetPixel(2, 1, {200, 100, 50, 128});
  LogCapture log;
  TexturePtr decoded = ImageDecoder::DecodeImageFromMemory(PngBytes(picture), "avatar/me");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->name(), "avatar/me");
  EXPECT_EQ(decoded->width(), 3);
  EXPECT_EQ(decoded->height(), 2);
  EXPECT_EQ(decoded->GetPixel(0, 0), (Rgba8{10, 20, 30, 255}));
  EXPECT_EQ(decoded->GetPixel(2, 1), (Rgba8{200, 100, 50, 128}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ImageDecoderMemoryTest, APictureOfTheLargestSideIsDecoded) {
  // The accepted side of the limit; the table in the next test starts one pixel beyond it, at 513.
  Texture picture(512, 512, "largest");
  picture.Fill({1, 2, 3, 255});
  TexturePtr decoded = ImageDecoder::DecodeImageFromMemory(PngBytes(picture), "largest");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 512);
}

// Each is refused with one warning that names the picture and says why; none reaches a decoder
// that would allocate for its claim.
TEST(ImageDecoderMemoryTest, GarbageTooLargeAndTooManyBytesAreRefused) {
  using CraftedImages::PngClaiming;
  std::vector<std::uint8_t> tooManyBytes = Bytes(PngClaiming(16, 16));
  // The header claims only 16x16, so the byte count alone can be the reason for refusal: one more
  // than 1024 * 1024 gives the 1048577 in the expected message.
  tooManyBytes.resize(ImageDecoder::kMaxMemoryBytes + 1, 0);
  const std::string kLimit = " pixels is larger than a downloaded picture may be (512 a side)";
  struct Case {
    const char* label;
    std::vector<std::uint8_t> bytes;
    std::string reason;  // empty: any reason
  };
  const Case cases[] = {
      {"garbage", Bytes("<html>not a picture</html>"), ""},
      {"empty", {}, ""},
      {"wide", Bytes(PngClaiming(513, 1)), "513x1" + kLimit},
      {"tall", Bytes(PngClaiming(1, 513)), "1x513" + kLimit},
      {"huge", Bytes(PngClaiming(30000, 30000)), "30000x30000" + kLimit},
      {"many bytes", tooManyBytes, "1048577 bytes is more than the 1024 KiB a downloaded picture may take"},
      {"no image data", Bytes(PngClaiming(16, 16)), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LogCapture log;
    EXPECT_EQ(ImageDecoder::DecodeImageFromMemory(c.bytes, "avatar/x"), nullptr);
    // Counting the warnings before reading warnings[0] keeps the index valid and catches a refusal
    // that is reported twice.
    const std::vector<std::string> warnings = log.Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    const std::string prefix = "Could not decode picture avatar/x: ";
    EXPECT_TRUE(warnings[0].starts_with(prefix)) << warnings[0];
    if (!c.reason.empty()) {
      EXPECT_EQ(warnings[0], prefix + c.reason);
    }
  }
}

}  // namespace
}  // namespace Velorin
