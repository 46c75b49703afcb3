#pragma once
// A picture's format and size read from its first bytes, without decoding it, so that a picture
// too large to hold is refused before the decoder allocates anything. PNG, JPEG and GIF are told
// apart by content, whatever the file's extension says.
#include <cstdint>
#include <span>

#include "platform/engine/result.h"

namespace Velorin {

enum class ImageFormat { Png, Jpeg, Gif };

struct ImageHeader {
  ImageFormat format = ImageFormat::Png;
  // The picture's size; for a GIF the logical screen that every frame is drawn onto.
  std::int64_t width = 0;
  std::int64_t height = 0;
  // A GIF's frames and how far the widest and tallest of them reach from the screen's corner
  // (its offset plus its size), what a decoder may allocate for one; one frame of the picture's
  // size for PNG and JPEG.
  std::int64_t frames = 1;
  std::int64_t largestFrameWidth = 0;
  std::int64_t largestFrameHeight = 0;

  // Fails with a short reason (an unknown format, a header cut short, a size of zero).
  static Result<ImageHeader> Read(std::span<const std::uint8_t> bytes);
};

}  // namespace Velorin
