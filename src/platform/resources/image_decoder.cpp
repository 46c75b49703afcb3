#include "platform/resources/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <optional>
#include <vector>

#include "platform/engine/log.h"
#include "platform/resources/gif_decoder.h"
#include "platform/resources/image_header.h"
#include "platform/resources/png_decoder.h"
#include "platform/resources/resource_file.h"

namespace Velorin {
namespace {

static_assert(sizeof(Rgba8) == 4, "Texture pixels are copied row by row from RGBA32 surfaces");

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using RWopsPtr = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

// The largest block SDL may allocate. The headers are checked before decoding; should a decoder
// still find a larger picture in a file than its header says, the picture fails to decode
// instead of taking gigabytes. It leaves room for the largest picture we decode and for a
// window's frame on any screen.
constexpr std::size_t kMaxSdlBlock = std::size_t{256} << 20;

SDL_malloc_func originalMalloc = nullptr;
SDL_calloc_func originalCalloc = nullptr;
SDL_realloc_func originalRealloc = nullptr;

void* CappedMalloc(std::size_t size) { return size > kMaxSdlBlock ? nullptr : originalMalloc(size); }
void* CappedCalloc(std::size_t count, std::size_t size) {
  return size != 0 && count > kMaxSdlBlock / size ? nullptr : originalCalloc(count, size);
}
void* CappedRealloc(void* block, std::size_t size) {
  return size > kMaxSdlBlock ? nullptr : originalRealloc(block, size);
}

// Every capped function hands the work to SDL's own allocator, so blocks allocated before the cap
// was set are freed as before.
void CapSdlAllocations() {
  SDL_free_func originalFree = nullptr;
  SDL_GetMemoryFunctions(&originalMalloc, &originalCalloc, &originalRealloc, &originalFree);
  if (SDL_SetMemoryFunctions(CappedMalloc, CappedCalloc, CappedRealloc, originalFree) != 0)
    Log::Warning(std::string("Could not cap SDL's allocations: ") + SDL_GetError());
}

// SDL_image loads its codecs on demand, but asking once up front tells us early when one is
// missing from the system.
void InitImageCodecsOnce() {
  static const bool initialised = [] {
    CapSdlAllocations();
    const int wanted = IMG_INIT_JPG | IMG_INIT_PNG;
    if ((IMG_Init(wanted) & wanted) != wanted)
      Log::Warning(std::string("SDL_image could not load its JPEG or PNG codec: ") + IMG_GetError());
    return true;
  }();
  (void)initialised;
}

std::string SizeText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Why a picture of that size is refused, or nothing when it may be decoded.
std::optional<std::string> TooLarge(std::int64_t width, std::int64_t height) {
  if (width <= ImageDecoder::kMaxSide && height <= ImageDecoder::kMaxSide &&
      width * height <= ImageDecoder::kMaxPixels)
    return std::nullopt;
  return SizeText(width, height) + " pixels is larger than the game decodes (" +
         std::to_string(ImageDecoder::kMaxSide) + " a side, " +
         std::to_string(ImageDecoder::kMaxPixels / (1024 * 1024)) + " Mpixels in all)";
}

// The file's bytes and its header once both are known to be fit for decoding; logs why not and
// returns nothing otherwise. `what` is "picture" or "animation", for the warning.
struct CheckedFile {
  std::vector<std::uint8_t> bytes;
  ImageHeader header;
};

Result<CheckedFile> ReadCheckedFile(const std::filesystem::path& file) {
  auto refuse = [](const std::string& reason) { return Result<CheckedFile>::Fail(reason); };
  // A picture within the limits needs far less; a bigger file is not read into memory at all.
  constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{512} * 1024 * 1024;
  std::error_code sizeError;
  const std::uintmax_t fileBytes = std::filesystem::file_size(file, sizeError);
  if (!sizeError && fileBytes > kMaxFileBytes)
    return refuse("the file is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB");
  std::optional<std::vector<std::uint8_t>> bytes = ResourceFile::ReadBytes(file);
  if (!bytes) return refuse("the file cannot be read");
  Result<ImageHeader> header = ImageHeader::Read(*bytes);
  if (!header) return refuse(header.error());
  if (auto reason = TooLarge(header->width, header->height)) return refuse(*reason);
  if (auto reason = TooLarge(header->largestFrameWidth, header->largestFrameHeight))
    return refuse("a frame of " + *reason);
  return Result<CheckedFile>::Ok(CheckedFile{std::move(*bytes), header.value()});
}

std::optional<CheckedFile> ReadChecked(const std::filesystem::path& file, const char* what) {
  Result<CheckedFile> checked = ReadCheckedFile(file);
  if (checked) return std::move(checked).value();
  Log::Warning(std::string("Could not decode ") + what + " " + file.string() + ": " + checked.error());
  return std::nullopt;
}

// Whether all the frames of one preview together stay within the limit; logs why not.
bool FitsOneAnimation(const std::filesystem::path& file, std::int64_t frames, std::int64_t pixels) {
  if (pixels <= ImageDecoder::kMaxAnimationPixels) return true;
  Log::Warning("Could not decode animation " + file.string() + ": its " + std::to_string(frames) +
               " frames hold " + std::to_string(pixels) + " pixels, more than the " +
               std::to_string(ImageDecoder::kMaxAnimationPixels / (1024 * 1024)) + " Mpixels of one preview");
  return false;
}

RWopsPtr OpenMemory(std::span<const std::uint8_t> bytes) {
  return RWopsPtr(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose);
}

// A decoded picture's size and pixels.
struct Decoded {
  int width = 0, height = 0;
  std::vector<Rgba8> pixels;
};

TexturePtr MakeTexture(std::optional<Decoded> decoded, const std::string& name) {
  if (!decoded) return nullptr;
  return std::make_shared<Texture>(decoded->width, decoded->height, std::move(decoded->pixels), name);
}

// Copies the surface into a texture's RGBA pixels. Surfaces that are RGBA already are copied
// row by row, other
// direct-colour ones converted straight into the texture's buffer; only palettes and colour
// keys take SDL's surface conversion, which makes a copy of its own.
std::optional<Decoded> SurfaceToPixels(SDL_Surface* surface, const std::string& name) {
  const int width = surface->w;
  const int height = surface->h;
  // What the decoder made, whatever the header said.
  if (auto reason = TooLarge(width, height)) {
    Log::Warning("Could not decode picture " + name + ": " + *reason);
    return std::nullopt;
  }
  const int rowBytes = width * static_cast<int>(sizeof(Rgba8));
  std::vector<Rgba8> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const Uint32 format = surface->format->format;

  if (!SDL_ISPIXELFORMAT_INDEXED(format) && !SDL_HasColorKey(surface)) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
      Log::Warning("Could not read picture " + name + ": " + SDL_GetError());
      return std::nullopt;
    }
    const int converted = SDL_ConvertPixels(width, height, format, surface->pixels, surface->pitch,
                                            SDL_PIXELFORMAT_RGBA32, pixels.data(), rowBytes);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (converted != 0) {
      Log::Warning("Could not convert picture " + name + ": " + SDL_GetError());
      return std::nullopt;
    }
  } else {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) {
      Log::Warning("Could not convert picture " + name + ": " + SDL_GetError());
      return std::nullopt;
    }
    // A freshly converted surface needs no lock.
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < height; ++y) {
      std::memcpy(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                  source + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                  static_cast<std::size_t>(rowBytes));
    }
  }
  return Decoded{width, height, std::move(pixels)};
}

// The frames of a GIF as textures; nothing (logged) when it does not decode.
std::optional<GifFrames> DecodeGifBytes(std::span<const std::uint8_t> bytes, const std::string& what,
                                        std::size_t maxFrames) {
  Result<GifFrames> gif = DecodeGif(bytes, maxFrames);
  if (!gif) {
    Log::Warning("Could not decode picture " + what + ": " + gif.error());
    return std::nullopt;
  }
  return std::move(gif).value();
}

// A PNG by libpng itself, so that every colour type decodes right and its reasons reach us.
Result<PngPicture> DecodePngBytes(std::span<const std::uint8_t> bytes, std::int64_t maxSide) {
  PngLimits limits;
  limits.maxSide = maxSide;
  limits.maxPixels = ImageDecoder::kMaxPixels;
  return DecodePng(bytes, limits);
}

// `what` names the picture in warnings: its file, or the name of one held in memory.
std::optional<Decoded> DecodeStillPixels(std::span<const std::uint8_t> bytes, ImageFormat format,
                                         const std::string& what,
                                         std::int64_t maxSide = ImageDecoder::kMaxSide) {
  if (format == ImageFormat::Gif) {
    std::optional<GifFrames> gif = DecodeGifBytes(bytes, what, 1);
    if (!gif) return std::nullopt;
    return Decoded{gif->width, gif->height, std::move(gif->frames.front())};
  }
  if (format == ImageFormat::Png) {
    Result<PngPicture> png = DecodePngBytes(bytes, maxSide);
    if (!png) {
      Log::Warning("Could not decode picture " + what + ": " + png.error());
      return std::nullopt;
    }
    return Decoded{png->width, png->height, std::move(png->pixels)};
  }
  RWopsPtr source = OpenMemory(bytes);
  SurfacePtr surface(source ? IMG_Load_RW(source.get(), 0) : nullptr, SDL_FreeSurface);
  if (!surface) {
    Log::Warning("Could not decode picture " + what + ": " + IMG_GetError());
    return std::nullopt;
  }
  return SurfaceToPixels(surface.get(), what);
}

TexturePtr DecodeStillBytes(std::span<const std::uint8_t> bytes, ImageFormat format, const std::string& what,
                            const std::string& name, std::int64_t maxSide = ImageDecoder::kMaxSide) {
  return MakeTexture(DecodeStillPixels(bytes, format, what, maxSide), name);
}

TexturePtr DecodeStill(const CheckedFile& checked, const std::filesystem::path& file,
                       const std::string& name) {
  return DecodeStillBytes(checked.bytes, checked.header.format, file.string(), name);
}

}  // namespace

TexturePtr ImageDecoder::DecodeImage(const std::filesystem::path& file, const std::string& name) {
  InitImageCodecsOnce();
  std::optional<CheckedFile> checked = ReadChecked(file, "picture");
  return checked ? DecodeStill(*checked, file, name) : nullptr;
}

TexturePtr ImageDecoder::OpenImage(const std::filesystem::path& file, const std::string& name) {
  InitImageCodecsOnce();
  std::optional<CheckedFile> checked = ReadChecked(file, "picture");
  if (!checked) return nullptr;
  const int width = static_cast<int>(checked->header.width);
  const int height = static_cast<int>(checked->header.height);
  auto kept = std::make_shared<CheckedFile>(std::move(*checked));
  Texture::PixelSource source = [kept, file, width, height]() -> std::optional<std::vector<Rgba8>> {
    std::optional<Decoded> decoded = DecodeStillPixels(kept->bytes, kept->header.format, file.string());
    if (!decoded) return std::nullopt;
    if (decoded->width != width || decoded->height != height) {
      Log::Warning("Could not decode picture " + file.string() + ": its header says " +
                   SizeText(width, height) + " pixels, its data " +
                   SizeText(decoded->width, decoded->height));
      return std::nullopt;
    }
    return std::move(decoded->pixels);
  };
  return std::make_shared<Texture>(width, height, std::move(source), name);
}

TexturePtr ImageDecoder::DecodeImageFromMemory(std::span<const std::uint8_t> bytes, const std::string& name) {
  InitImageCodecsOnce();
  auto refuse = [&](const std::string& reason) -> TexturePtr {
    Log::Warning("Could not decode picture " + name + ": " + reason);
    return nullptr;
  };
  if (bytes.size() > kMaxMemoryBytes)
    return refuse(std::to_string(bytes.size()) + " bytes is more than the " +
                  std::to_string(kMaxMemoryBytes / 1024) + " KiB a downloaded picture may take");
  Result<ImageHeader> header = ImageHeader::Read(bytes);
  if (!header) return refuse(header.error());
  auto tooLarge = [](std::int64_t width, std::int64_t height) {
    return width > kMaxMemorySide || height > kMaxMemorySide;
  };
  const std::string limit =
      " pixels is larger than a downloaded picture may be (" + std::to_string(kMaxMemorySide) + " a side)";
  if (tooLarge(header->width, header->height) ||
      tooLarge(header->largestFrameWidth, header->largestFrameHeight))
    return refuse(SizeText(header->width, header->height) + limit);
  TexturePtr texture = DecodeStillBytes(bytes, header->format, name, name, kMaxMemorySide);
  // What the decoder made, whatever the header said.
  if (texture && tooLarge(texture->width(), texture->height()))
    return refuse(SizeText(texture->width(), texture->height()) + limit);
  return texture;
}

std::optional<std::string> ImageDecoder::Problem(const std::filesystem::path& file) {
  InitImageCodecsOnce();
  Result<CheckedFile> checked = ReadCheckedFile(file);
  if (!checked) return checked.error();
  if (checked->header.format == ImageFormat::Png) {
    Result<PngPicture> png = DecodePngBytes(checked->bytes, kMaxSide);
    if (!png) return png.error();
    if (png->notDrawn.empty()) return std::nullopt;
    std::string left;
    for (const std::string& what : png->notDrawn) left += (left.empty() ? "" : "; ") + what;
    return "the game would draw it without " + left;
  }
  LogCapture quiet;
  if (DecodeStillBytes(checked->bytes, checked->header.format, file.string(), file.string()))
    return std::nullopt;
  for (const LogLine& line : quiet.Lines()) {
    if (const std::size_t at = line.message.find(": "); at != std::string::npos)
      return line.message.substr(at + 2);
  }
  return std::string("it does not decode");
}

std::shared_ptr<AnimatedPreview> ImageDecoder::DecodeAnimation(const std::filesystem::path& file,
                                                               const std::string& name) {
  InitImageCodecsOnce();
  std::optional<CheckedFile> checked = ReadChecked(file, "animation");
  if (!checked) return nullptr;
  // SDL_image draws every frame onto a picture of the whole screen, so each frame costs that much.
  const ImageHeader& header = checked->header;
  if (!FitsOneAnimation(file, header.frames, header.frames * header.width * header.height)) return nullptr;
  auto preview = std::make_shared<AnimatedPreview>();
  preview->name = name;
  if (header.format != ImageFormat::Gif) {
    // A still picture is a preview of one frame.
    TexturePtr frame = DecodeStill(*checked, file, name + "#0");
    if (!frame) return nullptr;
    preview->frames.push_back(std::move(frame));
    preview->delays.push_back(0);
    return preview;
  }
  std::optional<GifFrames> gif = DecodeGifBytes(checked->bytes, file.string(), SIZE_MAX);
  if (!gif) return nullptr;
  for (std::size_t i = 0; i < gif->frames.size(); ++i) {
    preview->frames.push_back(std::make_shared<Texture>(gif->width, gif->height, std::move(gif->frames[i]),
                                                        name + "#" + std::to_string(i)));
    preview->delays.push_back(static_cast<float>(gif->delaysMs[i]) / 1000.0f);
  }
  return preview;
}

std::shared_ptr<AnimatedPreview> ImageDecoder::DecodeFrames(const std::filesystem::path& folder,
                                                            std::span<const FrameFile> frames,
                                                            const std::string& name, float delay) {
  InitImageCodecsOnce();
  // Every header is read before any frame is decoded, so a folder of many large frames is refused
  // without decoding any of them. The files are read again to decode them: frame folders hold
  // small pictures, and keeping them all in memory meanwhile would need a bound of its own.
  std::int64_t pixels = 0;
  for (const FrameFile& frame : frames) {
    std::optional<CheckedFile> checked = ReadChecked(frame.file, "picture");
    if (!checked) return nullptr;
    pixels += checked->header.width * checked->header.height;
  }
  if (!FitsOneAnimation(folder, static_cast<std::int64_t>(frames.size()), pixels)) return nullptr;
  auto preview = std::make_shared<AnimatedPreview>();
  preview->name = name;
  for (const FrameFile& frame : frames) {
    std::optional<CheckedFile> checked = ReadChecked(frame.file, "picture");
    TexturePtr texture = checked ? DecodeStill(*checked, frame.file, frame.name) : nullptr;
    if (!texture) return nullptr;
    preview->frames.push_back(std::move(texture));
    preview->delays.push_back(delay);
  }
  return preview;
}

}  // namespace Velorin
