#pragma once
// Ordering and number formatting by the rules of the current locale, which starts as the
// device's and can be set (the game follows the player's language; tests always set it). The
// collator and number formatter of the locale are built on first use and kept until the locale
// changes. A world tear-down sets the locale back to the device's. Main thread only.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velorin {

class TextCulture {
 public:
  // A BCP 47 tag such as "fr", "pt-BR" or "zh-Hans" ("pt_BR" is read the same way). A tag that
  // cannot be read is logged and leaves the locale as it was.
  static void SetLocale(std::string_view tag);
  // The current locale as a BCP 47 tag.
  static std::string Locale();
  // The device's locale, which the current one returns to at tear-down.
  static std::string DefaultLocale();

  // Below zero, zero or above zero as `a` sorts before, with or after `b`.
  static int Compare(std::string_view a, std::string_view b);
  // Bytes that order as the texts do under Compare, for sorting many items.
  static std::string SortKey(std::string_view text);

  // Sorts by the text that `key` gives for each item; items with equal keys keep their order.
  // The sort key of each item is computed once.
  template <class T, class KeyFunction>
  static void StableSort(std::vector<T>& items, KeyFunction key);

  // The number rounded to a whole number (halves away from zero) with the locale's digit
  // grouping, as "1,234,567" in English or "1.234.567" in German. Four-digit numbers are grouped
  // too.
  static std::string FormatN0(long long value);
  static std::string FormatN0(double value);
  // Any other integer type, which would otherwise be ambiguous between the two.
  template <std::integral I>
  static std::string FormatN0(I value) {
    return FormatN0(static_cast<long long>(value));
  }
};

template <class T, class KeyFunction>
void TextCulture::StableSort(std::vector<T>& items, KeyFunction key) {
  if (items.size() < 2) return;
  std::vector<std::pair<std::string, std::size_t>> keyed;
  keyed.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    keyed.emplace_back(SortKey(std::string_view(key(items[i]))), i);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (auto& k : keyed) sorted.push_back(std::move(items[k.second]));
  items = std::move(sorted);
}

}  // namespace Velorin
