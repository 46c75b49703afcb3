/*
 * Checks the text encoders against fixed byte strings, and the random generators by length,
 * alphabet and distinctness, since their values cannot be known in advance. The encoders take a
 * pointer and a length, so a std::string serves as the byte buffer.
 */
#include "platform/ids/random_ids.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace Velorin::Ids {
namespace {

std::string Bytes(std::string_view text) { return std::string(text); }

// RFC 4648's test vectors, in the URL alphabet and without padding, and the two characters
// that differ from plain base64.
TEST(RandomIds, Base64UrlAndHexOfKnownBytes) {
  const struct {
    std::string bytes, base64url, hex;
  } cases[] = {
      {"", "", ""},
      {"f", "Zg", "66"},
      {"fo", "Zm8", "666f"},
      {"foo", "Zm9v", "666f6f"},
      {"foob", "Zm9vYg", "666f6f62"},
      {"fooba", "Zm9vYmE", "666f6f6261"},
      {"foobar", "Zm9vYmFy", "666f6f626172"},
      {Bytes("\xfb\xff"), "-_8", "fbff"},
  };
  for (const auto& c : cases) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    EXPECT_EQ(Base64Url(data, c.bytes.size()), c.base64url) << c.hex;
    EXPECT_EQ(Hex(data, c.bytes.size()), c.hex);
  }
}

TEST(RandomIds, RandomTextsHaveTheirShapesAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    // 32 bytes are 256 bits, and 256 / 6 rounds up to 43 characters without padding. Likewise the
    // 16 bytes asked for below give 32 hex digits.
    std::string secret = RandomBase64Url(32);
    EXPECT_TRUE(std::regex_match(secret, std::regex("[A-Za-z0-9_-]{43}"))) << secret;
    std::string uuid = RandomUuid();
    EXPECT_TRUE(std::regex_match(
        uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << uuid;
    std::string hex = RandomHex(16);
    EXPECT_TRUE(std::regex_match(hex, std::regex("[0-9a-f]{32}"))) << hex;
    seen.insert(secret);
    seen.insert(uuid);
    seen.insert(hex);
  }
  // Twenty rounds of three texts; a single repeat would leave the set smaller than 60.
  EXPECT_EQ(seen.size(), 60u);
}

}  // namespace
}  // namespace Velorin::Ids
