/*
 * Moves through UTF-8 by byte offset with ICU's checking macros, which read ill-formed bytes
 * without failing. Counting and taking a prefix are built on Next, while Decode also returns the
 * character. Nothing is kept between calls, and offsets past the end are brought back to it.
 */
#include "platform/text/utf8.h"

#include <unicode/utf8.h>

#include <algorithm>

namespace Velorin::Utf8 {
namespace {

// ICU's macros index with int32_t; texts on screen are far below that.
const uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }
int32_t Length(std::string_view s) { return static_cast<int32_t>(s.size()); }

}  // namespace

std::size_t CodePointCount(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i = Next(s, i)) ++count;
  return count;
}

std::size_t Next(std::string_view s, std::size_t i) {
  if (i >= s.size()) return s.size();
  auto at = static_cast<int32_t>(i);
  U8_FWD_1(Bytes(s), at, Length(s));
  return static_cast<std::size_t>(at);
}

std::size_t Previous(std::string_view s, std::size_t i) {
  if (i == 0) return 0;
  auto at = static_cast<int32_t>(std::min(i, s.size()));
  U8_BACK_1(Bytes(s), 0, at);
  return static_cast<std::size_t>(at);
}

std::size_t StartOf(std::string_view s, std::size_t i) {
  if (i >= s.size()) return s.size();
  auto at = static_cast<int32_t>(i);
  // Moves back only from a trail byte within a well-formed sequence; a stray trail byte is its own
  // start.
  U8_SET_CP_START(Bytes(s), 0, at);
  return static_cast<std::size_t>(at);
}

char32_t Decode(std::string_view s, std::size_t i, std::size_t& next) {
  if (i >= s.size()) {
    next = s.size();
    return 0xFFFD;
  }
  auto at = static_cast<int32_t>(i);
  UChar32 c = 0;
  U8_NEXT(Bytes(s), at, Length(s), c);
  next = static_cast<std::size_t>(at);
  // U8_NEXT gives a negative value for ill-formed bytes.
  return c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(c);
}

std::string_view FirstCodePoints(std::string_view s, std::size_t count) {
  std::size_t end = 0;
  // `end` rests on character starts, so the cut splits none: one code point of "éa" ends at byte
  // 2.
  for (; end < s.size() && count > 0; --count) end = Next(s, end);
  return s.substr(0, end);
}

}  // namespace Velorin::Utf8
