#pragma once
// Picture decoding with SDL_image into our own RGBA textures. It needs no video subsystem and no
// display, so the headless world and the tests load pictures the same way as the window does.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/texture.h"
#include "platform/resources/assets.h"

namespace Velorin {

class ImageDecoder {
 public:
  // A JPEG, PNG or any other still format SDL_image knows, told apart by content, not by the
  // file's extension. Logs a warning with SDL's reason and returns nullptr when it fails.
  static TexturePtr DecodeImage(const std::filesystem::path& file, const std::string& name);
  // Every frame of an animated GIF in order, each a whole picture of the animation's size.
  static std::shared_ptr<AnimatedPreview> DecodeAnimation(const std::filesystem::path& file,
                                                          const std::string& name);
};

}  // namespace Velorin
