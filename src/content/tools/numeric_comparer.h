#pragma once
// Natural ordering of texts that carry numbers: "img2" before "img10". A text is read as pieces,
// each a run of non-digits (possibly empty) followed by a run of digits; text after the last
// digit run plays no part, so two texts without digits compare equal.
//
// Piece by piece of `a`: the non-digit runs compare by the current culture's ordering, then the
// numbers by value. When `b` runs out of pieces first, the two compare equal, as they do when `a`
// runs out first. Numbers too long for 32 bits compare by value all the same.
//
// Equality by prefix is not transitive, so sort with std::stable_sort, which stays in bounds
// whatever the comparer answers.
#include <concepts>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>

namespace Velorin::ns {

class NumericComparer {
 public:
  // Below zero, zero or above zero as `a` sorts before, with or after `b`.
  static int Compare(std::string_view a, std::string_view b);

  // Any other values compare by their text forms.
  template <class A, class B>
  requires(!(std::convertible_to<const A&, std::string_view> &&
             std::convertible_to<const B&, std::string_view>)) static int Compare(const A& a, const B& b) {
    return Compare(std::string_view(TextOf(a)), std::string_view(TextOf(b)));
  }

  // For the standard algorithms: whether `a` sorts before `b`.
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return Compare(a, b) < 0;
  }

 private:
  template <class T>
  static std::string TextOf(const T& value) {
    if constexpr (std::convertible_to<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else {
      std::ostringstream text;
      text.imbue(std::locale::classic());
      text << value;
      return text.str();
    }
  }
};

}  // namespace Velorin::ns
