#pragma once
// Stepping through UTF-8 text by code point. An ill-formed byte counts as one code point of its
// own (read as U+FFFD), so a cursor or a count never stops inside a well-formed character and
// never skips a byte.
#include <cstddef>
#include <string_view>

namespace Velorin::Utf8 {

// How many code points `s` holds.
std::size_t CodePointCount(std::string_view s);

// Where the code point after the one that starts at `i` starts; the end for `i` at or past it.
std::size_t Next(std::string_view s, std::size_t i);

// Where the code point before `i` starts; 0 for `i` at the start.
std::size_t Previous(std::string_view s, std::size_t i);

// The start of the code point that holds byte `i` (the end for `i` at or past it).
std::size_t StartOf(std::string_view s, std::size_t i);

// The code point that starts at `i`, U+FFFD where the bytes there are ill-formed; `next` is where
// the following one starts.
char32_t Decode(std::string_view s, std::size_t i, std::size_t& next);

// The first `count` code points of `s` (all of it when it holds fewer).
std::string_view FirstCodePoints(std::string_view s, std::size_t count);

}  // namespace Velorin::Utf8
