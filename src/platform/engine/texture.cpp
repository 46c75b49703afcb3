/*
 * Creates textures and replaces their pixels in bulk, keeping the buffer at width × height
 * entries.
 */
#include "platform/engine/texture.h"

#include <algorithm>

namespace Velorin {

// Negative sizes become zero. The members width_ and height_ are declared before pixels_, so they
// are set when its size is computed.
Texture::Texture(int width, int height, std::string name)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      name_(std::move(name)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

Texture::Texture(int width, int height, std::vector<Rgba8> pixels, std::string name)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      name_(std::move(name)),
      pixels_(std::move(pixels)) {
  if (pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Rgba8{});
}

void Texture::SetPixels(std::vector<Rgba8> pixels) {
  // A buffer of the wrong size is ignored and the version stays, so the old picture remains.
  if (pixels.size() != pixels_.size()) return;
  pixels_ = std::move(pixels);
  ++version_;
}

void Texture::Fill(Rgba8 p) {
  std::fill(pixels_.begin(), pixels_.end(), p);
  ++version_;
}

}  // namespace Velorin
