#pragma once
// Writes a texture as a PNG file (through SDL_image); false, with the error logged, when it
// cannot.
#include <filesystem>

#include "platform/engine/texture.h"

namespace Velorin {

bool SavePng(const Texture& texture, const std::filesystem::path& path);

}  // namespace Velorin
