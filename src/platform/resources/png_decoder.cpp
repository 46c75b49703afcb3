#include "platform/resources/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Velorin {
namespace {

// Everything the decoding changes lives here, on the heap: libpng leaves by longjmp, and
// automatic variables changed after setjmp would hold no defined value afterwards.
struct Decoding {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  std::string error;
  std::vector<std::string> warnings;
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngPicture picture;
  std::vector<png_bytep> rows;

  ~Decoding() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void OnError(png_structp png, png_const_charp message) {
  auto* d = static_cast<Decoding*>(png_get_error_ptr(png));
  d->error = message ? message : "unknown error";
  png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
  auto* d = static_cast<Decoding*>(png_get_error_ptr(png));
  if (d->warnings.size() < 8) d->warnings.emplace_back(message ? message : "unknown warning");
}

void OnRead(png_structp png, png_bytep out, png_size_t size) {
  auto* d = static_cast<Decoding*>(png_get_io_ptr(png));
  if (size > d->bytes.size() - d->at) png_error(png, "the file ends before the picture does");
  std::memcpy(out, d->bytes.data() + d->at, size);
  d->at += size;
}

// The gamma of sRGB as a PNG stores it (1/2.2 × 100000), and how far a file's may be from it.
constexpr png_fixed_point kSrgbGamma = 45455;
constexpr png_fixed_point kGammaSlack = 1000;

// Runs libpng; false (with d.error set) when it failed. No C++ object is made or destroyed in
// here between the setjmp and a longjmp, but for the ones d owns.
bool Run(Decoding& d, const PngLimits& limits) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_set_read_fn(d.png, &d, OnRead);
  png_set_user_limits(d.png, static_cast<png_uint_32>(limits.maxSide),
                      static_cast<png_uint_32>(limits.maxSide));
  png_set_chunk_malloc_max(d.png, 8u << 20);
#ifdef PNG_IGNORE_ADLER32
  // Every chunk's CRC already covers the compressed bytes; zlib's second checksum over the
  // inflated ones cost a tenth of a picture's decoding and finds nothing the CRC would not.
  png_set_option(d.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(d.png, d.info);
  const png_uint_32 width = png_get_image_width(d.png, d.info);
  const png_uint_32 height = png_get_image_height(d.png, d.info);
  if (static_cast<std::int64_t>(width) * height > limits.maxPixels)
    png_error(d.png, "the picture has more pixels than the game decodes");
  const int colour = png_get_color_type(d.png, d.info);

  png_fixed_point gamma = 0;
  if (png_get_valid(d.png, d.info, PNG_INFO_sRGB) == 0 && png_get_gAMA_fixed(d.png, d.info, &gamma) != 0 &&
      (gamma < kSrgbGamma - kGammaSlack || gamma > kSrgbGamma + kGammaSlack)) {
    d.picture.notDrawn.push_back("its gamma of " + std::to_string(gamma / 100000.0).substr(0, 7) +
                                 " (the game draws every picture as sRGB, gamma 0.45455)");
  }
  if (png_get_valid(d.png, d.info, PNG_INFO_iCCP) != 0)
    d.picture.notDrawn.push_back("its embedded colour profile (the game draws every picture as sRGB)");

  // Every kind of PNG to 8-bit RGBA: palettes and low-bit greys widened, the transparent colour
  // made alpha, 16 bits rounded to 8, grey made RGB, opaque alpha added where none is stored.
  png_set_expand(d.png);
  png_set_scale_16(d.png);
  if ((colour & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(d.png);
  if ((colour & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(d.png, d.info, PNG_INFO_tRNS) == 0)
    png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(d.png);
  png_read_update_info(d.png, d.info);
  if (png_get_rowbytes(d.png, d.info) != static_cast<png_size_t>(width) * 4)
    png_error(d.png, "the picture does not convert to RGBA");

  d.picture.width = static_cast<int>(width);
  d.picture.height = static_cast<int>(height);
  d.picture.pixels.resize(static_cast<std::size_t>(width) * height);
  d.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    d.rows[y] = reinterpret_cast<png_bytep>(d.picture.pixels.data() + static_cast<std::size_t>(y) * width);
  png_read_image(d.png, d.rows.data());
  png_read_end(d.png, nullptr);
  return true;
}

}  // namespace

bool LooksLikePng(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

Result<PngPicture> DecodePng(std::span<const std::uint8_t> bytes, PngLimits limits) {
  auto d = std::make_unique<Decoding>();
  d->bytes = bytes;
  d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d.get(), OnError, OnWarning);
  if (d->png) d->info = png_create_info_struct(d->png);
  if (!d->png || !d->info) return Result<PngPicture>::Fail("libpng could not start (out of memory)");
  if (!Run(*d, limits)) return Result<PngPicture>::Fail(d->error);
  for (std::string& warning : d->warnings) d->picture.notDrawn.push_back(std::move(warning));
  return Result<PngPicture>::Ok(std::move(d->picture));
}

}  // namespace Velorin
