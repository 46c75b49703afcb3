#pragma once
// Secrets of the server: session tokens, device secrets, provider tokens and device codes are
// 256-bit random values handed out as base64url text and kept only as their SHA-256, so a copy
// of the database gives nobody a way in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ids/random_ids.h"

namespace Velorin::Server {

using Sha256Digest = std::array<std::uint8_t, 32>;

// The random ids and their texts are the game's own (platform/ids): one copy for both.
using Ids::Base64Url;
using Ids::FillRandom;
using Ids::Hex;

// 32 random bytes as 43 base64url characters without padding.
inline std::string NewSecretToken() { return Ids::RandomBase64Url(32); }
// `bytes` random bytes as lowercase hex.
inline std::string NewRandomHex(std::size_t bytes) { return Ids::RandomHex(bytes); }

Sha256Digest Sha256(std::string_view text);

}  // namespace Velorin::Server
