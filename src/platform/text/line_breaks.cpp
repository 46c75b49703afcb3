/*
 * Finds the byte offsets of a UTF-8 text at which a line may start. A first pass marks the
 * boundaries of ICU's line iterator; when one of them stands before an ideograph, a second pass
 * with the word iterator takes back those between two ideographs that do not end a word. Both
 * iterators are kept between calls and rebuilt when the locale's tag changes, so a call hands them
 * its own text before stepping.
 */
#include "platform/text/line_breaks.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <memory>
#include <string>

#include "platform/engine/log.h"
#include "platform/text/text_culture.h"
#include "platform/text/utf8.h"

namespace Velorin {
namespace {

// The iterators of one locale, made once: making one reads ICU's rules and dictionaries.
struct Iterators {
  std::string locale;
  std::unique_ptr<icu::BreakIterator> line, word;
};

Iterators& For(const std::string& tag) {
  static Iterators iterators;
  // A line iterator that could not be made is tried again at the next call; beside a working one,
  // a missing word iterator stays missing until the tag changes.
  if (iterators.line && iterators.locale == tag) return iterators;
  iterators.locale = tag;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  status = U_ZERO_ERROR;
  iterators.line.reset(icu::BreakIterator::createLineInstance(locale, status));
  if (U_FAILURE(status)) {
    Log::Error(std::string("Text: no line breaking for ") + tag + " (" + u_errorName(status) + ")");
    iterators.line.reset();
  }
  status = U_ZERO_ERROR;
  iterators.word.reset(icu::BreakIterator::createWordInstance(locale, status));
  if (U_FAILURE(status)) iterators.word.reset();
  return iterators;
}

bool IsIdeograph(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_IDEOGRAPHIC); }

}  // namespace

std::vector<bool> LineBreaks::Opportunities(std::string_view utf8) {
  std::vector<bool> breaks(utf8.size() + 1, false);
  if (utf8.empty()) return breaks;
  Iterators& it = For(TextCulture::Locale());
  if (!it.line) return breaks;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UText, decltype(&utext_close)> text(
      utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status), &utext_close);
  if (U_FAILURE(status)) return breaks;
  it.line->setText(text.get(), status);
  if (U_FAILURE(status)) return breaks;
  bool ideographs = false;
  // The UText reads UTF-8, so boundaries are byte offsets. Starting with next() passes over 0, and
  // the end is skipped below: "a b" gives 2 and 3, and just 2 is marked.
  for (int32_t at = it.line->next(); at != icu::BreakIterator::DONE; at = it.line->next()) {
    const auto offset = static_cast<std::size_t>(at);
    if (offset >= utf8.size()) continue;
    breaks[offset] = true;
    std::size_t next = 0;
    ideographs = ideographs || IsIdeograph(Utf8::Decode(utf8, offset, next));
  }
  if (!ideographs || !it.word) return breaks;
  // Between two Chinese characters, only where a word ends.
  std::vector<bool> words(utf8.size() + 1, false);
  it.word->setText(text.get(), status);
  if (U_FAILURE(status)) return breaks;
  for (int32_t at = it.word->first(); at != icu::BreakIterator::DONE; at = it.word->next())
    words[static_cast<std::size_t>(at)] = true;
  for (std::size_t i = 0, next = 0; i < utf8.size(); i = next) {
    const char32_t c = Utf8::Decode(utf8, i, next);
    // In 心脏, six bytes long, the line rules allow a break at 3 but the word pass marks just 0 and
    // 6, so 3 is cleared.
    if (next >= utf8.size() || !breaks[next] || words[next] || !IsIdeograph(c)) continue;
    std::size_t after = 0;
    if (IsIdeograph(Utf8::Decode(utf8, next, after))) breaks[next] = false;
  }
  return breaks;
}

}  // namespace Velorin
