/*
 * Turns GIF bytes into full-screen RGBA frames in two stages. giflib first reads the whole span
 * through ReadFromMemory into its list of saved images; DecodeGif then paints those onto one
 * screen buffer and copies the buffer out after each. The buffer carries over between frames, so
 * painting has to run in file order from the first, and maxFrames limits the painting, not the
 * reading.
 */
#include "platform/resources/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Velorin {
namespace {

struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// `at` never passes the end, so the subtraction cannot wrap. With 10 bytes left and 255 wanted it
// gives 10, then 0.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  std::size_t n = std::min(static_cast<std::size_t>(std::max(wanted, 0)), reader->bytes.size() - reader->at);
  std::memcpy(out, reader->bytes.data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

// giflib's text for an error, which it does not have for every code.
std::string GifError(int code) {
  const char* text = GifErrorString(code);
  return text ? text : "GIF error " + std::to_string(code);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

}  // namespace

Result<GifFrames> DecodeGif(std::span<const std::uint8_t> bytes, std::size_t maxFrames) {
  MemoryReader reader{bytes};
  int error = 0;
  // giflib keeps the pointer to `reader`, which therefore has to outlive `gif`.
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadFromMemory, &error));
  if (!gif) return Result<GifFrames>::Fail(GifError(error));
  // A file cut short keeps the frames read before the cut, as viewers show it.
  if (DGifSlurp(gif.get()) != GIF_OK && gif->ImageCount == 0)
    return Result<GifFrames>::Fail(GifError(gif->Error));
  if (gif->ImageCount == 0) return Result<GifFrames>::Fail("the GIF has no frame");

  GifFrames out;
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  if (out.width <= 0 || out.height <= 0) return Result<GifFrames>::Fail("the GIF has no size");
  const std::size_t screenPixels = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
  std::vector<Rgba8> screen(screenPixels), saved;

  // Compared as size_t, since a maxFrames of SIZE_MAX would turn negative as an int.
  const int frames =
      static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(gif->ImageCount), maxFrames));
  for (int i = 0; i < frames; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& desc = image.ImageDesc;
    // These values stand when the frame has no graphic control block: no delay, nothing
    // transparent.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(gif.get(), i, &control);
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!image.RasterBits || !colours) return Result<GifFrames>::Fail("a frame has no pixels or no colours");
    if (control.DisposalMode == DISPOSE_PREVIOUS) saved = screen;

    // The part of the frame that lies on the screen.
    const int x0 = std::max(0, desc.Left), y0 = std::max(0, desc.Top);
    // On a screen 100 wide, a frame at left 90 and 20 wide paints columns 90 to 99 from its own
    // columns 0 to 9.
    const int x1 = std::min(out.width, desc.Left + desc.Width),
              y1 = std::min(out.height, desc.Top + desc.Height);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const int index =
            image.RasterBits[static_cast<std::size_t>(y - desc.Top) * static_cast<std::size_t>(desc.Width) +
                             static_cast<std::size_t>(x - desc.Left)];
        // A skipped pixel keeps what is already on the screen; an index past the colour table
        // would read outside it.
        if (index == control.TransparentColor || index >= colours->ColorCount) continue;
        const GifColorType c = colours->Colors[index];
        screen[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
               static_cast<std::size_t>(x)] = {c.Red, c.Green, c.Blue, 255};
      }
    out.frames.push_back(screen);
    // DelayTime counts hundredths of a second: 7 gives 70 ms.
    out.delaysMs.push_back(control.DelayTime * 10);

    // Disposal follows the copy, so it shows only from the next frame on.
    if (control.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = y0; y < y1; ++y)
        std::fill_n(screen.begin() + static_cast<std::ptrdiff_t>(y) * out.width + x0, x1 - x0, Rgba8{});
    } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
      screen = saved;
    }
  }
  return Result<GifFrames>::Ok(std::move(out));
}

}  // namespace Velorin
