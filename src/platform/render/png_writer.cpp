/*
 * Saves a texture's pixels as a PNG by wrapping them in a temporary SDL surface, with each failure
 * logged and returned as false.
 */
#include "platform/render/png_writer.h"

#include <SDL_image.h>

#include <string>

#include "platform/engine/log.h"
#include "platform/render/sdl_handles.h"

namespace Velorin {

bool SavePng(const Texture& texture, const std::filesystem::path& path) {
  if (texture.width() <= 0 || texture.height() <= 0) {
    Log::Error("cannot save an empty picture to " + path.string());
    return false;
  }
  // SDL_image only reads the pixels; the surface borrows them.
  void* pixels = const_cast<Rgba8*>(texture.pixels().data());
  // Four bytes per pixel with no padding between rows, so a picture 100 wide has a pitch of 400.
  // The texture must outlive the surface, which holds no copy.
  SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels, texture.width(), texture.height(), 32,
                                                           texture.width() * 4, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    Log::Error(std::string("SDL_CreateRGBSurfaceWithFormatFrom: ") + SDL_GetError());
    return false;
  }
  if (IMG_SavePNG(surface.get(), path.string().c_str()) != 0) {
    Log::Error("cannot write " + path.string() + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace Velorin
