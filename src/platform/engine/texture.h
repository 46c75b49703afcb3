#pragma once
// A picture in memory: 8-bit RGBA pixels, rows from the top. Textures are shared handles
// (std::shared_ptr<Texture>); the renderers keep their own copies on the graphics side and
// refresh them when `version` changes. A texture may be made from a source of pixels that runs
// the first time its pixels are read (a picture file decoded when it is first drawn), so
// pictures that are loaded but never drawn cost only their size.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velorin {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

class Texture {
 public:
  Texture(int width, int height, std::string name = {});
  // Takes decoded pixels without clearing a buffer first; `pixels` must hold width × height
  // entries, or the texture starts transparent.
  Texture(int width, int height, std::vector<Rgba8> pixels, std::string name);
  // The pixels come from `source` when they are first read; when it gives nothing (it logs why)
  // or the wrong number of pixels, the texture reads as transparent.
  using PixelSource = std::function<std::optional<std::vector<Rgba8>>()>;
  Texture(int width, int height, PixelSource source, std::string name);
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;
  Texture(Texture&&) = default;
  Texture& operator=(Texture&&) = default;
  ~Texture() { deaths_.fetch_add(1, std::memory_order_relaxed); }

  // How many textures have been destroyed since the process began: a cache of copies keyed by
  // texture needs to look for dead entries only when this moved.
  static std::uint64_t Deaths() { return deaths_.load(std::memory_order_relaxed); }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  // Bumped by every change of the pixels.
  std::uint64_t version() const { return version_; }

  // Whether the pixels are in memory (not waiting for their source).
  bool loaded() const { return !source_; }

  Rgba8 GetPixel(int x, int y) const { return pixels()[Index(x, y)]; }
  void SetPixel(int x, int y, Rgba8 p) {
    Load();
    pixels_[Index(x, y)] = p;
    ++version_;
  }
  const std::vector<Rgba8>& pixels() const {
    Load();
    return pixels_;
  }
  // Replaces every pixel at once; `pixels` must hold width × height entries.
  void SetPixels(std::vector<Rgba8> pixels);
  void Fill(Rgba8 p);

 private:
  void Load() const {
    if (source_) [[unlikely]]
      LoadFromSource();
  }
  void LoadFromSource() const;
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  int width_;
  int height_;
  std::string name_;
  std::uint64_t version_ = 1;
  mutable std::vector<Rgba8> pixels_;
  mutable PixelSource source_;
  static inline std::atomic<std::uint64_t> deaths_{0};
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace Velorin
