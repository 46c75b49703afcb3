/*
 * Draws the server's random secrets and turns bytes into text. NewSecretToken and NewRandomHex
 * both go through FillRandomOrAbort, so neither returns a value made from a partly filled buffer.
 * Base64Url, Hex and Sha256 keep no state and can be called in any order.
 */
#include "tokens.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

namespace Velorin::Server {

bool FillRandom(void* out, std::size_t size) {
  auto* bytes = static_cast<std::uint8_t*>(out);
  std::size_t filled = 0;
  while (filled < size) {
    // getrandom may give fewer bytes than asked for, so the loop goes on from what is filled; a
    // signal before any byte arrives (EINTR) is just tried again.
    ssize_t got = getrandom(bytes + filled, size - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

namespace {

// A server that cannot draw random numbers must not hand out guessable secrets: it stops.
void FillRandomOrAbort(void* out, std::size_t size) {
  if (!FillRandom(out, size)) std::abort();
}

}  // namespace

std::string NewSecretToken() {
  std::uint8_t bytes[32];
  FillRandomOrAbort(bytes, sizeof bytes);
  return Base64Url(bytes, sizeof bytes);
}

std::string NewRandomHex(std::size_t bytes) {
  std::string raw(bytes, '\0');
  FillRandomOrAbort(raw.data(), raw.size());
  return Hex(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size());
}

std::string Base64Url(const std::uint8_t* data, std::size_t size) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  // This is size * 4 / 3 rounded up, the exact unpadded length: 32 bytes give 130 / 3 = 43.
  out.reserve((size * 4 + 2) / 3);
  std::size_t i = 0;
  for (; i + 2 < size; i += 3) {
    std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte left over needs two characters and two bytes need three. 32 bytes are ten full groups
  // (40 characters) and two bytes more, which makes 43.
  if (size - i == 1) {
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

Sha256Digest Sha256(std::string_view text) {
  Sha256Digest digest{};
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
  return digest;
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

}  // namespace Velorin::Server
