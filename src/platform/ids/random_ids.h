#pragma once
// Random ids and their texts, from the kernel's random source (getrandom(2)): what the game's
// online store makes for the device and its events, and what the server hands out as secrets.
// A small library of its own (velorin_ids), so that the server links it without SDL.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Velorin::Ids {

// Fills `out` from the kernel's random source; false only when the kernel refuses.
bool FillRandom(void* out, std::size_t size);

// `bytes` random bytes as lowercase hex, or as base64url without padding (32 bytes give 43
// characters). Without the kernel's random source nothing that others cannot guess can be made,
// so these stop the program instead.
std::string RandomHex(std::size_t bytes);
std::string RandomBase64Url(std::size_t bytes);
// A version 4 UUID in lower case.
std::string RandomUuid();

std::string Hex(const std::uint8_t* data, std::size_t size);
std::string Base64Url(const std::uint8_t* data, std::size_t size);

}  // namespace Velorin::Ids
