#pragma once
// GIF pictures and animations through giflib. SDL_image 2.6's GIF reader frees memory it never
// allocated on some malformed files (found by fuzzing), so GIFs never reach it.
//
// Every frame is drawn onto the logical screen as a viewer shows it: the frame's own colour
// table or the global one, its transparent colour left out, and the previous frame disposed of
// as its graphic control block says (left in place, cleared, or restored). The screen starts
// transparent.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/result.h"
#include "platform/engine/texture.h"

namespace Velorin {

struct GifFrames {
  int width = 0, height = 0;               // the logical screen
  std::vector<std::vector<Rgba8>> frames;  // each the whole screen, rows from the top
  std::vector<int> delaysMs;
};

// `maxFrames` bounds how many frames are drawn: a still picture needs only the first.
Result<GifFrames> DecodeGif(std::span<const std::uint8_t> bytes, std::size_t maxFrames);

}  // namespace Velorin
