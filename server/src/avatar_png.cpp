/*
 * Draws a symmetric 5 x 5 pattern from the SHA-256 digest of a user id and encodes it as a PNG
 * held in a string. AvatarPng derives colour and cells from separate digest bytes, paints them
 * into raw rows, compresses these with zlib and wraps the result in chunks through PutChunk.
 * Nothing is kept between calls, so the same id and size give the same pixels.
 */
#include "avatar_png.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "tokens.h"

namespace Velorin::Server {
namespace {

void PutBigEndian(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value >> 24);
  out += static_cast<char>(value >> 16);
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value);
}

// The length counts the data alone, while the checksum covers type and data; type must have four
// characters.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string typed = std::string(type, 4) + data;
  out += typed;
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::string AvatarPng(std::string_view userId, int size) {
  Sha256Digest digest = Sha256(userId);
  // The colour: a strong tone from the first three bytes, kept away from white and black.
  std::uint8_t ink[3] = {static_cast<std::uint8_t>(40 + digest[0] % 160),
                         static_cast<std::uint8_t>(40 + digest[1] % 160),
                         static_cast<std::uint8_t>(40 + digest[2] % 160)};
  constexpr std::uint8_t kGround[3] = {240, 240, 240};
  // Fifteen bits fill the left three columns; the right two mirror them.
  bool cells[5][5];
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 3; ++column) {
      int bit = row * 3 + column;
      // Bits start at digest byte 3, after the colour's bytes: bit 14 is bit 6 of byte 4.
      bool on = (digest[3 + bit / 8] >> (bit % 8)) & 1;
      cells[row][column] = on;
      cells[row][4 - column] = on;
    }
  }
  std::string raw;
  raw.reserve(static_cast<std::size_t>(size) * (size * 3 + 1));
  for (int y = 0; y < size; ++y) {
    raw += '\0';  // filter type None
    // Integer scaling spreads the remainder: at size 64, rows 0-12 fall in cell 0 and the last
    // cell gets 12.
    int row = y * 5 / size;
    for (int x = 0; x < size; ++x) {
      const std::uint8_t* colour = cells[row][x * 5 / size] ? ink : kGround;
      raw.append(reinterpret_cast<const char*>(colour), 3);
    }
  }
  // Room for the worst case; compress2 then sets packedSize to the length used.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
  packed.resize(packedSize);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(size));
  PutBigEndian(header, static_cast<std::uint32_t>(size));
  header += '\x08';                // bit depth
  header += '\x02';                // colour type RGB
  header += std::string(3, '\0');  // compression, filter, interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", "");
  return png;
}

}  // namespace Velorin::Server
