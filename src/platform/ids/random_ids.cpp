/*
 * Draws raw bytes from the kernel and turns them into text. The three Random functions that return
 * strings get their bytes from RandomBytes, which loops through FillRandom, then pass them to Hex
 * or Base64Url. Those two encoders are pure functions of their input, and nothing here keeps state
 * between calls.
 */
#include "platform/ids/random_ids.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Velorin::Ids {
namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  if (!FillRandom(bytes.data(), bytes.size())) {
    std::fputs("the kernel's random source failed; stopping\n", stderr);
    std::abort();
  }
  return bytes;
}

}  // namespace

// On false, the front of `out` may already have been written. A size of zero succeeds without a
// system call.
bool FillRandom(void* out, std::size_t size) {
  auto* bytes = static_cast<std::uint8_t*>(out);
  std::size_t filled = 0;
  while (filled < size) {
    // One call may deliver fewer bytes than asked, so each pass requests only the rest.
    ssize_t got = getrandom(bytes + filled, size - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

std::string RandomHex(std::size_t bytes) {
  auto raw = RandomBytes(bytes);
  return Hex(raw.data(), raw.size());
}

std::string RandomBase64Url(std::size_t bytes) {
  auto raw = RandomBytes(bytes);
  return Base64Url(raw.data(), raw.size());
}

std::string RandomUuid() {
  auto bytes = RandomBytes(16);
  // Only the high four bits are replaced: 0xF3 becomes 0x43.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string hex = Hex(bytes.data(), bytes.size());
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

std::string Hex(const std::uint8_t* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  return out;
}

std::string Base64Url(const std::uint8_t* data, std::size_t size) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  // Rounds up to the unpadded length: 1 byte gives 2 characters, 2 give 3, 3 give 4.
  out.reserve((size * 4 + 2) / 3);
  std::size_t i = 0;
  // Written as an addition because `size - 2` would wrap around for sizes below 2.
  for (; i + 2 < size; i += 3) {
    std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (size - i == 1) {
    // The missing low bits count as zero: a lone 0xFF becomes "_w".
    std::uint32_t v = data[i] << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
  } else if (size - i == 2) {
    std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

}  // namespace Velorin::Ids
