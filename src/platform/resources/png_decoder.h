#pragma once
// PNG decoding with libpng straight into RGBA8, every colour type and bit depth the format has:
// palettes, greyscale of 1 to 16 bits, a transparent colour (tRNS) of any colour type as alpha,
// 16-bit samples rounded to 8, interlaced pictures. Samples are taken as they are stored: no
// gamma or colour profile is applied, as the game draws every picture as sRGB.
//
// libpng's errors and warnings come back to the caller as text ("IDAT: CRC error", "Invalid
// IHDR data"); nothing is written to stderr.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/result.h"
#include "platform/engine/texture.h"

namespace Velorin {

struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgba8> pixels;  // row by row, top first
  // What the game leaves out when it draws this picture, in a few words each: libpng's warnings
  // (an ancillary chunk dropped for a bad CRC, say) and colour information it does not apply.
  std::vector<std::string> notDrawn;
};

struct PngLimits {
  std::int64_t maxSide = 8192;
  std::int64_t maxPixels = std::int64_t{32} * 1024 * 1024;
};

bool LooksLikePng(std::span<const std::uint8_t> bytes);

// The picture, or libpng's reason why it cannot be read.
Result<PngPicture> DecodePng(std::span<const std::uint8_t> bytes, PngLimits limits = {});

}  // namespace Velorin
