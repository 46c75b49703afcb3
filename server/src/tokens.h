#pragma once
// Secrets of the server: session tokens, device secrets, provider tokens and device codes are
// 256-bit random values handed out as base64url text and kept only as their SHA-256, so a copy
// of the database gives nobody a way in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Velorin::Server {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Fills `out` from the kernel's random source (getrandom(2)); false only when the kernel
// refuses, which leaves the server unable to hand out secrets at all.
bool FillRandom(void* out, std::size_t size);

// 32 random bytes as 43 base64url characters without padding.
std::string NewSecretToken();
// `bytes` random bytes as lowercase hex.
std::string NewRandomHex(std::size_t bytes);

std::string Base64Url(const std::uint8_t* data, std::size_t size);
Sha256Digest Sha256(std::string_view text);
std::string Hex(const std::uint8_t* data, std::size_t size);

}  // namespace Velorin::Server
