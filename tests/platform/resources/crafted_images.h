#pragma once
// The headers of pictures that claim a size, written byte by byte, so a test can make a tiny file
// that says 30000×30000 without holding such a picture. Each is a well-formed start of its format:
// a decoder that believed the claim would go on to allocate for it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Velorin::CraftedImages {

inline void PutBigEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline void PutLittleEndian16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The signature and an IHDR chunk with its right CRC, then IEND: no image data. Colour type 0
// (grey) keeps what a decoder allocates for an accepted claim small; 6 is RGBA.
inline std::string PngClaiming(std::uint32_t width, std::uint32_t height, int colourType = 6) {
  std::string png = "\x89PNG\r\n\x1A\n";
  std::string ihdr = "IHDR";
  PutBigEndian(ihdr, width, 4);
  PutBigEndian(ihdr, height, 4);
  ihdr += std::string{8, static_cast<char>(colourType), 0, 0,
                      0};  // depth, colour, compression, filter, interlace
  PutBigEndian(png, 13, 4);
  png += ihdr;
  PutBigEndian(png, Crc32(ihdr), 4);
  PutBigEndian(png, 0, 4);
  png += "IEND";
  PutBigEndian(png, Crc32("IEND"), 4);
  return png;
}

// Start of image, an APP0 segment, a fill byte, then a baseline frame header of three components
// and the end of image.
inline std::string JpegClaiming(std::uint32_t width, std::uint32_t height) {
  std::string jpeg = "\xFF\xD8\xFF\xE0";
  PutBigEndian(jpeg, 16, 2);
  jpeg += std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
  jpeg += "\xFF\xFF\xC0";
  PutBigEndian(jpeg, 17, 2);
  jpeg.push_back(8);
  PutBigEndian(jpeg, height, 2);
  PutBigEndian(jpeg, width, 2);
  jpeg.push_back(3);
  for (char id = 1; id <= 3; ++id) jpeg += std::string{id, 0x11, 0};
  jpeg += "\xFF\xD9";
  return jpeg;
}

// A logical screen with a two-colour table, a comment extension, and one image descriptor per
// frame, each with an empty run of image data.
inline std::string GifClaiming(std::uint32_t screenWidth, std::uint32_t screenHeight,
                               const std::vector<std::pair<std::uint32_t, std::uint32_t>>& frames) {
  std::string gif = "GIF89a";
  PutLittleEndian16(gif, screenWidth);
  PutLittleEndian16(gif, screenHeight);
  gif += std::string("\x80\0\0", 3);
  gif += std::string(6, '\0');
  gif += std::string("\x21\xFE\x02hi\0", 6);
  for (auto [width, height] : frames) {
    gif += std::string("\x2C\0\0\0\0", 5);
    PutLittleEndian16(gif, width);
    PutLittleEndian16(gif, height);
    gif += std::string("\0\x02\0", 3);  // no local colour table, LZW code size, no data
  }
  gif += "\x3B";
  return gif;
}

}  // namespace Velorin::CraftedImages
