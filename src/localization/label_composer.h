#pragma once
// Labels that join a localized word with a value, mirrored while a right-to-left language is
// current (the stored Arabic texts are already in display order; only the joining flips).
#include <initializer_list>
#include <string>
#include <string_view>

namespace Velorin {

enum class LabelJoin {
  Colon,  // "{0}: {1}", mirrored "{1} :{0}"
  Space,  // "{0} {1}", mirrored "{1} {0}"
};

std::string ComposeLabel(std::string_view word, std::string_view value, LabelJoin join);
// The same with the direction given, for callers that already know it.
std::string ComposeLabel(std::string_view word, std::string_view value, LabelJoin join, bool rightToLeft);

// Joins pieces given in the order a reader meets them. Right-to-left texts are stored as they are
// drawn, from the left, so their pieces are laid out the other way round: {"50%", " ", "صحيحة", "!"}
// becomes "!ﺔﺤﻴﺤﺻ 50%", read from the right as the Arabic sentence.
std::string JoinInReadingOrder(std::initializer_list<std::string_view> pieces, bool rightToLeft);
std::string JoinInReadingOrder(std::initializer_list<std::string_view> pieces);

}  // namespace Velorin
