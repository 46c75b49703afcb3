#pragma once
// Where a line of text may break, by ICU's line-break rules (Unicode's line breaking algorithm as
// tailored for the current locale of TextCulture): after spaces and hyphens, between Chinese
// characters, never before closing punctuation nor after an opening bracket or quotation mark.
// Between two Chinese characters a line breaks only where ICU's dictionary ends a word, so that a
// word such as 心脏 stays on one line. Main thread only.
#include <string_view>
#include <vector>

namespace Velorin {

class LineBreaks {
 public:
  // For every byte offset of `utf8` (and its end), whether a line may start there; never at 0.
  // Ill-formed UTF-8 breaks nowhere inside.
  static std::vector<bool> Opportunities(std::string_view utf8);
};

}  // namespace Velorin
