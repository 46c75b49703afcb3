/*
 * Fills a texture's pixels at construction or from a source on first read, and replaces them
 * later. Negative sizes count as zero. Replacing pixels discards a waiting source and raises the
 * version; loading from the source leaves the version alone.
 */
#include "platform/engine/texture.h"

#include <algorithm>

namespace Velorin {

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
  // A 2 × 2 texture given 3 pixels gets 4 transparent ones instead.
  if (pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Rgba8{});
}

Texture::Texture(int width, int height, PixelSource source, std::string name)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      name_(std::move(name)),
      source_(std::move(source)) {}

void Texture::LoadFromSource() const {
  // Taken first, so that the source runs once even when it fails.
  PixelSource source = std::move(source_);
  // A moved-from std::function may still hold a target, and loaded() needs it empty.
  source_ = nullptr;
  std::optional<std::vector<Rgba8>> pixels = source();
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (pixels && pixels->size() == count)
    pixels_ = std::move(*pixels);
  else
    pixels_.assign(count, Rgba8{});
}

void Texture::SetPixels(std::vector<Rgba8> pixels) {
  // A wrong count changes nothing, not even the version.
  if (pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) return;
  source_ = nullptr;
  pixels_ = std::move(pixels);
  ++version_;
}

void Texture::Fill(Rgba8 p) {
  source_ = nullptr;
  // A texture still waiting for its source has an empty buffer, which std::fill alone would leave
  // empty.
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  std::fill(pixels_.begin(), pixels_.end(), p);
  ++version_;
}

}  // namespace Velorin
