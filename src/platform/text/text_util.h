#pragma once
// Culture-independent text helpers. Text is UTF-8 throughout.
#include <string>
#include <string_view>
#include <vector>

namespace Velorin {

class TextUtil {
 public:
  // Upper-cases by the Unicode rules of no particular language ("straße" becomes "STRASSE", and
  // "i" becomes "I" even for a Turkish player). Ill-formed UTF-8 is kept as it is.
  static std::string ToUpperInvariant(std::string_view utf8);

  // Replaces every occurrence of `from`, scanning left to right; an empty `from` changes nothing.
  static std::string ReplaceAll(std::string s, std::string_view from, std::string_view to);

  // A text typed in reading order (as players type their names) in the form the game's own
  // right-to-left texts are stored in and drawn from: Arabic letters joined into their
  // presentation forms and every run laid out in visual order, left to right (a paragraph that
  // starts with a right-to-left letter reads from the right). Text without right-to-left letters,
  // and ill-formed UTF-8, comes back unchanged.
  static std::string ToVisualOrder(std::string_view utf8);

  // The reverse of ToVisualOrder, for texts stored in display form: runs put back in reading
  // order (a paragraph read from the right) and combining marks after their letters. The letters
  // keep the forms they have. Text without right-to-left letters comes back unchanged.
  static std::string ToReadingOrder(std::string_view utf8);

  // The form in which search texts are compared: lower case, compatibility forms and joined
  // Arabic letters unfolded ("ﬁ", "ｆ", "ﻛ" become "fi", "f", "ك"), accents and vowel marks
  // dropped, Latin letters spelled in ASCII ("hígado", "cœur" become "higado", "coeur"). Expects
  // reading order.
  static std::string FoldForSearch(std::string_view utf8);
  // Starts making what FoldForSearch needs on a thread of its own, so a program that will fold
  // soon (the game, when its search screen opens) does not wait for it then. Optional; once is
  // enough.
  static void PrepareSearchFolding();

  // Whether the text holds a Chinese or Japanese ideograph (one of them is already a word).
  static bool HasIdeographs(std::string_view utf8);

  // Splits at every `separator`; an empty separator yields the whole text as one part. With
  // `removeEmpty`, empty parts are left out.
  static std::vector<std::string> Split(std::string_view s, std::string_view separator,
                                        bool removeEmpty = false);
};

}  // namespace Velorin
