#include "platform/resources/image_header.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace Velorin {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::int64_t BigEndian(Bytes bytes, std::size_t at, std::size_t count) {
  std::int64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[at + i];
  return value;
}

std::int64_t LittleEndian16(Bytes bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

Result<ImageHeader> Sized(ImageFormat format, std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return Result<ImageHeader>::Fail("the header gives no size");
  ImageHeader header;
  header.format = format;
  header.width = header.largestFrameWidth = width;
  header.height = header.largestFrameHeight = height;
  return Result<ImageHeader>::Ok(header);
}

Result<ImageHeader> CutShort() { return Result<ImageHeader>::Fail("the header is cut short"); }

// The signature, then the IHDR chunk, which must come first: its length (13), its type, and the
// width and height as 32-bit big-endian numbers in bytes 16 to 23.
Result<ImageHeader> ReadPng(Bytes bytes) {
  if (bytes.size() < 24) return CutShort();
  if (BigEndian(bytes, 8, 4) != 13 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' ||
      bytes[15] != 'R')
    return Result<ImageHeader>::Fail("the PNG does not start with its IHDR chunk");
  return Sized(ImageFormat::Png, BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4));
}

// Walks the marker segments after the start-of-image marker up to the first start-of-frame
// segment (SOF0 to SOF15 without DHT, JPG and DAC), which holds the height and then the width.
// The scan data starts only after the frame header, so reaching it first means there is none.
Result<ImageHeader> ReadJpeg(Bytes bytes) {
  std::size_t at = 2;
  while (true) {
    if (at >= bytes.size()) return CutShort();
    if (bytes[at] != 0xFF) return Result<ImageHeader>::Fail("the JPEG has a broken marker");
    while (at < bytes.size() && bytes[at] == 0xFF) ++at;  // fill bytes
    if (at >= bytes.size()) return CutShort();
    const std::uint8_t marker = bytes[at++];
    // Markers that stand alone, without a length.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
    if (marker == 0xD9 || marker == 0xDA) return Result<ImageHeader>::Fail("the JPEG has no frame header");
    if (at + 2 > bytes.size()) return CutShort();
    const std::size_t length = static_cast<std::size_t>(BigEndian(bytes, at, 2));
    if (length < 2) return Result<ImageHeader>::Fail("the JPEG has a broken marker");
    const bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      // Length, sample precision, height, width.
      if (length < 7 || at + 7 > bytes.size()) return CutShort();
      return Sized(ImageFormat::Jpeg, BigEndian(bytes, at + 5, 2), BigEndian(bytes, at + 3, 2));
    }
    at += length;
  }
}

// The logical screen, then every block up to the trailer: each image descriptor is one frame.
// Colour tables are skipped by their size; image data and extensions by their sub-blocks. A file
// cut short after its first frame keeps the frames seen, as the decoder shows them. Anything the
// format does not allow is refused before a decoder sees it: decoders differ in what they make of
// unknown bytes and malformed extensions (SDL_image's reader found frames that this walk never
// saw, and freed memory it never allocated).
Result<ImageHeader> ReadGif(Bytes bytes) {
  if (bytes.size() < 13) return CutShort();
  const std::int64_t width = LittleEndian16(bytes, 6);
  const std::int64_t height = LittleEndian16(bytes, 8);
  Result<ImageHeader> header = Sized(ImageFormat::Gif, width, height);
  if (!header) return header;
  header->frames = 0;
  header->largestFrameWidth = header->largestFrameHeight = 0;

  auto colourTable = [](std::uint8_t flags) -> std::size_t {
    return (flags & 0x80) ? 3u * (2u << (flags & 0x07)) : 0u;
  };
  // Returns the offset after the terminating empty sub-block, or past the end when cut short.
  auto skipSubBlocks = [&](std::size_t at) {
    while (at < bytes.size() && bytes[at] != 0) at += 1u + bytes[at];
    return at + 1;
  };
  auto malformed = [](const std::string& what, std::size_t at) {
    return Result<ImageHeader>::Fail("not a well-formed GIF: " + what + " at byte " + std::to_string(at));
  };

  std::size_t at = 13 + colourTable(bytes[10]);
  while (at < bytes.size()) {
    const std::size_t blockAt = at;
    const std::uint8_t block = bytes[at++];
    if (block == 0x3B) break;  // trailer
    if (block == 0x21) {
      if (at + 1 < bytes.size()) {
        // Extensions whose first sub-block has a size fixed by the format.
        const std::uint8_t label = bytes[at], size = bytes[at + 1];
        const bool wrongSize =
            (label == 0xF9 && size != 4) || (label == 0xFF && size != 11) || (label == 0x01 && size != 12);
        if (wrongSize) return malformed("an extension of the wrong size", blockAt);
      }
      at = skipSubBlocks(at + 1);
    } else if (block == 0x2C) {
      if (at + 10 > bytes.size()) break;
      const std::int64_t left = LittleEndian16(bytes, at), top = LittleEndian16(bytes, at + 2);
      const std::int64_t frameWidth = LittleEndian16(bytes, at + 4),
                         frameHeight = LittleEndian16(bytes, at + 6);
      if (frameWidth == 0 || frameHeight == 0) return malformed("an empty frame", blockAt);
      header->frames += 1;
      // What a decoder may allocate for the frame: its size and its place on the screen.
      header->largestFrameWidth = std::max(header->largestFrameWidth, left + frameWidth);
      header->largestFrameHeight = std::max(header->largestFrameHeight, top + frameHeight);
      at += 9 + colourTable(bytes[at + 8]);  // descriptor, local colour table
      if (at < bytes.size() && (bytes[at] < 2 || bytes[at] > 8))
        return malformed("an image code size of " + std::to_string(bytes[at]), at);
      at = skipSubBlocks(at + 1);
    } else {
      return malformed("a block of kind " + std::to_string(block), blockAt);
    }
  }
  if (header->frames == 0) return Result<ImageHeader>::Fail("the GIF has no frame");
  return header;
}

bool StartsWith(Bytes bytes, std::span<const std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

Result<ImageHeader> ImageHeader::Read(Bytes bytes) {
  if (StartsWith(bytes, kPngSignature)) return ReadPng(bytes);
  constexpr std::uint8_t kJpegStart[] = {0xFF, 0xD8};
  if (StartsWith(bytes, kJpegStart)) return ReadJpeg(bytes);
  constexpr std::uint8_t kGif87[] = {'G', 'I', 'F', '8', '7', 'a'};
  constexpr std::uint8_t kGif89[] = {'G', 'I', 'F', '8', '9', 'a'};
  if (StartsWith(bytes, kGif87) || StartsWith(bytes, kGif89)) return ReadGif(bytes);
  return Result<ImageHeader>::Fail("not a PNG, JPEG or GIF picture");
}

}  // namespace Velorin
