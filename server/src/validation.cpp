/*
 * Decides whether request text has an acceptable form, by length, character class and Unicode
 * property, and keeps no state between calls. The shape tests answer yes or no, while the name,
 * board code and number functions give back the usable value or none. Both display-name functions
 * decode UTF-8 with ICU and share one list of refused characters, so what WithoutInvisibles leaves
 * in, CleanDisplayName can still refuse.
 */
#include "validation.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>

namespace Velorin::Server {
namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBase64Url(char c) { return IsAlnum(c) || c == '-' || c == '_'; }

bool IsRefusedCodePoint(UChar32 c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // C0 and C1 controls
  if (c == 0x2028 || c == 0x2029) return true;            // line and paragraph separators
  if (c >= 0x202A && c <= 0x202E) return true;            // embeddings and overrides
  if (c >= 0x2066 && c <= 0x2069) return true;            // isolates
  return false;
}

// Draws nothing: white space, default-ignorable code points, and the blank braille pattern.
bool IsInvisible(UChar32 c) {
  // The braille blank needs its own test because Unicode classes it as a symbol, neither white
  // space nor ignorable.
  return u_isUWhiteSpace(c) || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || c == 0x2800;
}

}  // namespace

std::string WithoutInvisibles(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int32_t length = static_cast<std::int32_t>(text.size());
  std::string out;
  out.reserve(text.size());
  for (std::int32_t offset = 0; offset < length;) {
    std::int32_t start = offset;
    UChar32 c = 0;
    // Moves offset past one sequence and sets c negative for ill-formed bytes; start still marks
    // where those bytes begin, so they can be copied unchanged.
    U8_NEXT(bytes, offset, length, c);
    // Direction controls such as U+202E are default-ignorable too; without the refused test they
    // would vanish here and the name would pass.
    bool drop =
        c >= 0 && !IsRefusedCodePoint(c) && u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    if (!drop)
      out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start)));
  }
  return out;
}

bool IsDeviceId(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The dashes follow from 8-4-4-4-12: 8, then 8+1+4 = 13, 18 and 23.
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !IsHex(text[i])) return false;
  }
  return true;
}

bool IsSecretToken(std::string_view text) {
  if (text.size() != 43) return false;
  for (char c : text) {
    if (!IsBase64Url(c)) return false;
  }
  return true;
}

bool IsEventId(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!IsLowerHex(c)) return false;
  }
  return true;
}

bool IsCategory(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  for (char c : text) {
    if (!IsAlnum(c)) return false;
  }
  return true;
}

bool IsQuizScore(std::int64_t score) { return score >= 0 && score <= kMaxQuizScore; }

std::optional<std::string> CleanDisplayName(std::string_view text) {
  // Controls are refused, not trimmed: only plain spaces around the name go.
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  std::string_view name = text.substr(begin, end - begin);
  if (name.empty()) return std::nullopt;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  std::int32_t length = static_cast<std::int32_t>(name.size());
  std::int32_t offset = 0;
  int codePoints = 0;
  bool visible = false;
  while (offset < length) {
    UChar32 c = 0;
    U8_NEXT(bytes, offset, length, c);
    if (c < 0 || IsRefusedCodePoint(c)) return std::nullopt;
    // Counts code points, not bytes: 32 four-byte characters, 128 bytes, still pass.
    if (++codePoints > kMaxNameCodePoints) return std::nullopt;
    // One visible character is enough; invisible ones beside it are kept in the name.
    visible = visible || !IsInvisible(c);
  }
  if (!visible) return std::nullopt;
  return std::string(name);
}

std::optional<std::string> BoardCategory(std::string_view shortCode) {
  if (shortCode == kTotalBoard) return std::string();
  if (!shortCode.starts_with(kCategoryBoardPrefix)) return std::nullopt;
  // A bare prefix leaves an empty category, which IsCategory refuses, so it cannot be mistaken for
  // the total board's "".
  std::string_view category = shortCode.substr(kCategoryBoardPrefix.size());
  if (!IsCategory(category)) return std::nullopt;
  return std::string(category);
}

// The reverse of BoardCategory, without its check: the category must already have passed
// IsCategory.
std::string CategoryBoard(std::string_view category) {
  return std::string(kCategoryBoardPrefix) + std::string(category);
}

std::optional<int> ParseBoundedInt(std::string_view text, int low, int high) {
  // Nine digits reach at most 999999999, which fits an int, so the conversion below cannot
  // overflow. Leading zeros count towards the nine: "007" gives 7.
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// A single scan with a counter, without recursion, so deep input costs no stack. It judges depth
// only, not whether the text is valid JSON or its brackets match in kind.
bool NestsAtMost(std::string_view json, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    char c = json[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so the quote in \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // Stops at the first bracket too deep: with maxDepth 1, [[1]] fails at its second character.
      if (++depth > maxDepth) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

}  // namespace Velorin::Server
