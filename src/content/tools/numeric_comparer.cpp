/*
 * Orders two texts by cutting each into pairs of non-digits and digits, then comparing the pairs
 * side by side until one differs. Text goes through the culture's ordering and digits through
 * CompareNumbers.
 */
#include "content/tools/numeric_comparer.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/text/text_culture.h"

namespace Velorin::ns {
namespace {

// Both views point into the text being compared, which must outlive the piece.
struct Piece {
  std::string_view text;    // the non-digits before the number
  std::string_view digits;  // at least one
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "a12b3c" gives {"a", "12"} and {"b", "3"}; the trailing "c" has no digits after it and is
// dropped.
std::vector<Piece> Pieces(std::string_view s) {
  std::vector<Piece> pieces;
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t digits = start;
    while (digits < s.size() && !IsDigit(s[digits])) ++digits;
    if (digits == s.size()) break;
    std::size_t end = digits;
    while (end < s.size() && IsDigit(s[end])) ++end;
    pieces.push_back({s.substr(start, digits - start), s.substr(digits, end - digits)});
    start = end;
  }
  return pieces;
}

// Compares two digit runs by value, however long they are.
int CompareNumbers(std::string_view a, std::string_view b) {
  // Leading zeros go, so "007" equals "7"; "000" becomes empty, which counts as 0 below.
  auto significant = [](std::string_view d) {
    std::size_t first = d.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : d.substr(first);
  };
  a = significant(a);
  b = significant(b);
  constexpr std::size_t kInt64Digits = 18;  // every 18-digit number fits in 64 bits
  if (a.size() <= kInt64Digits && b.size() <= kInt64Digits) {
    auto value = [](std::string_view d) {
      std::int64_t n = 0;
      for (char c : d) n = n * 10 + (c - '0');
      return n;
    };
    const std::int64_t x = value(a), y = value(b);
    constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
    // The difference of two 32-bit numbers, both at least zero, always fits.
    if (x <= kMax32 && y <= kMax32) return static_cast<int>(x - y);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  // Without leading zeros the longer run is the larger number, and for equal lengths character
  // order is numeric order.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int order = a.compare(b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

int NumericComparer::Compare(std::string_view a, std::string_view b) {
  const std::vector<Piece> left = Pieces(a);
  const std::vector<Piece> right = Pieces(b);
  for (std::size_t k = 0; k < left.size() && k < right.size(); ++k) {
    if (int order = TextCulture::Compare(left[k].text, right[k].text); order != 0) return order;
    if (int order = CompareNumbers(left[k].digits, right[k].digits); order != 0) return order;
  }
  return 0;
}

}  // namespace Velorin::ns
