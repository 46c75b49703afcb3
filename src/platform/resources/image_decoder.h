#pragma once
// Picture decoding into our own RGBA textures: PNG with libpng (png_decoder.h), JPEG with
// SDL_image, GIF with giflib (gif_decoder.h). It needs no video subsystem and no display, so the headless
// world and the tests load pictures the same way as the window does.
//
// Every picture's header is read before it is decoded, and a picture larger than the limits
// below is refused the way an undecodable one is: a warning and nullptr. A 30000×30000 PNG of a
// few megabytes would otherwise make the decoder ask for gigabytes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/engine/texture.h"
#include "platform/resources/assets.h"

namespace Velorin {

class ImageDecoder {
 public:
  // The largest picture the game decodes: 8192 pixels a side and 32 Mpixels (128 MB as RGBA) in
  // all. The largest packaged picture is 1000×700.
  static constexpr std::int64_t kMaxSide = 8192;
  static constexpr std::int64_t kMaxPixels = std::int64_t{32} * 1024 * 1024;
  // All the frames of one animated preview together may hold as many pixels as the largest
  // picture; the packaged previews hold under 2 Mpixels each.
  static constexpr std::int64_t kMaxAnimationPixels = kMaxPixels;

  // A picture that arrived over the network is held to far less: an avatar is at most 256 pixels
  // a side, so a download of more than 1 MiB or 512 pixels a side is not what it claims to be.
  static constexpr std::size_t kMaxMemoryBytes = std::size_t{1} << 20;
  static constexpr std::int64_t kMaxMemorySide = 512;

  // One numbered picture of a preview folder, and the name its texture takes.
  struct FrameFile {
    std::filesystem::path file;
    std::string name;
  };

  // A JPEG, PNG or GIF (its first frame), told apart by content, not by the file's extension.
  // Logs a warning with the reason and returns nullptr when it fails.
  static TexturePtr DecodeImage(const std::filesystem::path& file, const std::string& name);
  // The same picture, its file read and its header checked now (a file that fails there warns
  // and gives nullptr, as above) and its pixels decoded the first time they are read: a picture
  // that is loaded but never drawn is never decoded. One that fails to decode then logs the
  // same warning as DecodeImage and reads as transparent.
  static TexturePtr OpenImage(const std::filesystem::path& file, const std::string& name);
  // A JPEG, PNG or GIF (its first frame) held in memory, within kMaxMemoryBytes and
  // kMaxMemorySide. `name` names the texture and the warning when it fails (nullptr then).
  static TexturePtr DecodeImageFromMemory(std::span<const std::uint8_t> bytes, const std::string& name);
  // Why the picture in `file` cannot be drawn as it is meant, in a few words: it does not
  // decode (the decoder's own reason, such as "IDAT: CRC error"), it is too large, or the game
  // would leave part of it out (a chunk libpng dropped, a gamma or colour profile it does not
  // apply). Nothing when it is fine. Logs nothing.
  static std::optional<std::string> Problem(const std::filesystem::path& file);
  // Every frame of an animated GIF in order, each a whole picture of the animation's size.
  static std::shared_ptr<AnimatedPreview> DecodeAnimation(const std::filesystem::path& file,
                                                          const std::string& name);
  // A preview of one picture per frame, in the order given, each shown for `delay` seconds.
  // Nothing is kept when a frame fails or the frames together exceed kMaxAnimationPixels.
  static std::shared_ptr<AnimatedPreview> DecodeFrames(const std::filesystem::path& folder,
                                                       std::span<const FrameFile> frames,
                                                       const std::string& name, float delay);
};

}  // namespace Velorin
