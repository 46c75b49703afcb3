#include "platform/resources/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "platform/engine/log.h"

namespace Velorin {
namespace {

static_assert(sizeof(Rgba8) == 4, "Texture pixels are copied row by row from RGBA32 surfaces");

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using AnimationPtr = std::unique_ptr<IMG_Animation, decltype(&IMG_FreeAnimation)>;

// SDL_image loads its codecs on demand, but asking once up front tells us early when one is
// missing from the system.
void InitImageCodecsOnce() {
  static const bool initialised = [] {
    const int wanted = IMG_INIT_JPG | IMG_INIT_PNG;
    if ((IMG_Init(wanted) & wanted) != wanted)
      Log::Warning(std::string("SDL_image could not load its JPEG or PNG codec: ") + IMG_GetError());
    return true;
  }();
  (void)initialised;
}

TexturePtr SurfaceToTexture(SDL_Surface* surface, const std::string& name) {
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba) {
    Log::Warning("Could not convert picture " + name + ": " + SDL_GetError());
    return nullptr;
  }
  const int width = rgba->w;
  const int height = rgba->h;
  std::vector<Rgba8> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (SDL_MUSTLOCK(rgba.get()) && SDL_LockSurface(rgba.get()) != 0) {
    Log::Warning("Could not read picture " + name + ": " + SDL_GetError());
    return nullptr;
  }
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(Rgba8);
  for (int y = 0; y < height; ++y) {
    std::memcpy(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                source + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), rowBytes);
  }
  if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
  auto texture = std::make_shared<Texture>(width, height, name);
  texture->SetPixels(std::move(pixels));
  return texture;
}

}  // namespace

TexturePtr ImageDecoder::DecodeImage(const std::filesystem::path& file, const std::string& name) {
  InitImageCodecsOnce();
  SurfacePtr surface(IMG_Load(file.c_str()), SDL_FreeSurface);
  if (!surface) {
    Log::Warning("Could not decode picture " + file.string() + ": " + IMG_GetError());
    return nullptr;
  }
  return SurfaceToTexture(surface.get(), name);
}

std::shared_ptr<AnimatedPreview> ImageDecoder::DecodeAnimation(const std::filesystem::path& file,
                                                               const std::string& name) {
  InitImageCodecsOnce();
  AnimationPtr animation(IMG_LoadAnimation(file.c_str()), IMG_FreeAnimation);
  if (!animation || animation->count <= 0) {
    Log::Warning("Could not decode animation " + file.string() + ": " + IMG_GetError());
    return nullptr;
  }
  auto preview = std::make_shared<AnimatedPreview>();
  preview->name = name;
  for (int i = 0; i < animation->count; ++i) {
    TexturePtr frame = SurfaceToTexture(animation->frames[i], name + "#" + std::to_string(i));
    if (!frame) return nullptr;
    preview->frames.push_back(std::move(frame));
    preview->delays.push_back(static_cast<float>(animation->delays[i]) / 1000.0f);
  }
  return preview;
}

}  // namespace Velorin
