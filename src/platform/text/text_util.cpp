/*
 * Changes the case, direction and search form of UTF-8 texts through ICU, and replaces and splits
 * them by plain byte search. The ICU conversions go through UTF-16 where the work needs it, and
 * fall back to the input, or to upper case for search, when ICU fails. The two ordering methods
 * mirror each other: one joins letters and then reorders them for display, the other undoes the
 * reordering alone. Search folding shares one transliterator, made once through a future that
 * either preparing or the first fold starts.
 */
#include "platform/text/text_util.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/translit.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ushape.h>

#include <algorithm>
#include <future>
#include <memory>

#include "platform/engine/log.h"
#include "platform/text/utf8.h"

namespace Velorin {

namespace {

// Looks for strong right-to-left letters, so Arabic digits alone do not count. Stepping by
// moveIndex32 keeps surrogate pairs whole.
bool HasRightToLeft(const icu::UnicodeString& text) {
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const auto direction = u_charDirection(text.char32At(i));
    if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC) return true;
  }
  return false;
}

}  // namespace

std::string TextUtil::ToUpperInvariant(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  // The empty locale id is ICU's root locale; a null one would mean the device's.
  icu::CaseMap::utf8ToUpper("", 0, icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())), sink,
                            nullptr, status);
  if (U_FAILURE(status)) {
    Log::Error(std::string("Text: upper-casing failed (") + u_errorName(status) + ")");
    return std::string(utf8);
  }
  return out;
}

std::string TextUtil::ToVisualOrder(std::string_view utf8) {
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  // Ill-formed bytes have become U+FFFD by now; returning the input instead of the converted text
  // keeps those bytes as they were.
  if (!HasRightToLeft(text) || text.indexOf(static_cast<UChar>(0xFFFD)) >= 0) return std::string(utf8);

  UErrorCode status = U_ZERO_ERROR;
  // Joining is decided in reading order, where a letter's neighbours are its neighbours.
  const int32_t length = text.length();
  icu::UnicodeString shaped;
  // Lam and alef join into one character, so the result may be shorter than the input; the steps
  // below must use shapedLength, not length.
  const int32_t shapedLength = u_shapeArabic(
      text.getBuffer(), length, shaped.getBuffer(length), length,
      U_SHAPE_LETTERS_SHAPE_TASHKEEL_ISOLATED | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LENGTH_GROW_SHRINK,
      &status);
  shaped.releaseBuffer(U_SUCCESS(status) ? shapedLength : 0);
  // The shaper turns vowel marks into their spacing forms, which would stand beside their
  // letters; they go back to the combining marks, which the renderer places on their letters.
  for (int32_t i = 0; i < shaped.length(); ++i) {
    // U+FE76 lies 6 above U+FE70, so it becomes U+064B + 3 = U+064E. One unit replaces one, so
    // shapedLength still holds.
    const UChar c = shaped.charAt(i);
    // U+FE70, FE72 ... FE7E are fathatan, dammatan ... sukun, U+064B to U+0652 in order.
    if (c >= 0xFE70 && c <= 0xFE7E && c % 2 == 0)
      shaped.setCharAt(i, static_cast<UChar>(0x064B + (c - 0xFE70) / 2));
  }
  // ICU calls do nothing once status holds a failure, so one check at the end covers the shaping
  // too. The UBiDi refers to the characters of `shaped` without copying them, so that string must
  // stay unchanged until the reordered text is written.
  std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_openSized(shapedLength, 0, &status),
                                                      &ubidi_close);
  if (U_SUCCESS(status))
    ubidi_setPara(bidi.get(), shaped.getBuffer(), shapedLength, UBIDI_DEFAULT_LTR, nullptr, &status);
  icu::UnicodeString visual;
  if (U_SUCCESS(status)) {
    // Mirroring turns brackets round in right-to-left runs, and keeping base and combining
    // characters together leaves a mark after its letter although the run is reversed. Neither
    // adds characters, so shapedLength is room enough.
    const int32_t visualLength =
        ubidi_writeReordered(bidi.get(), visual.getBuffer(shapedLength), shapedLength,
                             UBIDI_DO_MIRRORING | UBIDI_KEEP_BASE_COMBINING, &status);
    visual.releaseBuffer(U_SUCCESS(status) ? visualLength : 0);
  }
  if (U_FAILURE(status)) {
    Log::Error(std::string("Text: ordering a right-to-left text failed (") + u_errorName(status) + ")");
    return std::string(utf8);
  }
  std::string out;
  visual.toUTF8String(out);
  return out;
}

std::string TextUtil::ToReadingOrder(std::string_view utf8) {
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  // Arabic presentation forms have right-to-left direction too, so texts already in display form
  // pass this test.
  if (!HasRightToLeft(text) || text.indexOf(static_cast<UChar>(0xFFFD)) >= 0) return std::string(utf8);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = text.length();
  std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_openSized(length, 0, &status), &ubidi_close);
  // Display-form texts are laid out as right-to-left paragraphs, so they are read back as one.
  if (U_SUCCESS(status)) {
    // The mode must be set before ubidi_setPara, which computes the levels by it; set later, the
    // text would be treated as reading order.
    ubidi_setReorderingMode(bidi.get(), UBIDI_REORDER_INVERSE_LIKE_DIRECT);
    ubidi_setPara(bidi.get(), text.getBuffer(), length, UBIDI_RTL, nullptr, &status);
  }
  icu::UnicodeString logical;
  if (U_SUCCESS(status)) {
    const int32_t room = length * 2 + 8;
    const int32_t written = ubidi_writeReordered(bidi.get(), logical.getBuffer(room), room,
                                                 UBIDI_DO_MIRRORING | UBIDI_KEEP_BASE_COMBINING, &status);
    // The buffer is larger than the text, 28 units for a length of 10, so the string is cut to the
    // count written.
    logical.releaseBuffer(U_SUCCESS(status) ? written : 0);
  }
  if (U_FAILURE(status)) {
    Log::Error(std::string("Text: reading a right-to-left text back failed (") + u_errorName(status) + ")");
    return std::string(utf8);
  }
  std::string out;
  logical.toUTF8String(out);
  return out;
}

namespace {

struct SearchFold {
  std::unique_ptr<icu::Transliterator> transliterator;
  // Kept beside the transliterator so that the first fold, on its own thread, can log why there is
  // none.
  UErrorCode status = U_ZERO_ERROR;
};

// Making the transliterator builds ICU's registry of them, a tenth of the game's start; it is
// made on a thread of its own while the start goes on, and waited for at the first fold.
std::shared_ptr<const SearchFold> MakeSearchFold() {
  auto made = std::make_shared<SearchFold>();
  // The order matters: NFKD splits "í" into "i" and a combining accent, which the next rule can
  // then remove. Latin-ASCII spells out letters that do not decompose, such as "œ", and NFC joins
  // again what is left.
  made->transliterator.reset(icu::Transliterator::createInstance(
      "Any-Lower; NFKD; [:Nonspacing Mark:] Remove; [:Cf:] Remove; Latin-ASCII; NFC", UTRANS_FORWARD,
      made->status));
  if (U_FAILURE(made->status)) made->transliterator.reset();
  return made;
}

std::shared_future<std::shared_ptr<const SearchFold>>& SearchFoldFuture() {
#ifdef __EMSCRIPTEN__
  // Deferred work starts no thread: it runs inside the first get(), so preparing early saves
  // nothing here.
  static std::shared_future<std::shared_ptr<const SearchFold>> future =
      std::async(std::launch::deferred, MakeSearchFold).share();
#else
  static std::shared_future<std::shared_ptr<const SearchFold>> future =
      std::async(std::launch::async, MakeSearchFold).share();
#endif
  return future;
}

}  // namespace

void TextUtil::PrepareSearchFolding() { SearchFoldFuture(); }

std::string TextUtil::FoldForSearch(std::string_view utf8) {
  // Runs once, so a failure is logged once. The plain pointer stays valid because the static
  // future keeps the shared SearchFold alive.
  static const icu::Transliterator* const fold = [] {
    const std::shared_ptr<const SearchFold>& made = SearchFoldFuture().get();
    if (!made->transliterator)
      Log::Error(std::string("Text: no search folding (") + u_errorName(made->status) +
                 "); comparing upper case");
    return made->transliterator.get();
  }();
  // Both sides of a comparison take this path when there is no transliterator, so they still match
  // apart from case.
  if (!fold) return ToUpperInvariant(utf8);
  // Plain ASCII only changes case: spared the transliterator, which costs far more.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string out(utf8);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  fold->transliterate(text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

bool TextUtil::HasIdeographs(std::string_view utf8) {
  // Decode moves `next` forward even over ill-formed bytes, so the loop ends; their U+FFFD is no
  // ideograph.
  for (std::size_t i = 0, next = 0; i < utf8.size(); i = next)
    if (u_hasBinaryProperty(static_cast<UChar32>(Utf8::Decode(utf8, i, next)), UCHAR_IDEOGRAPHIC))
      return true;
  return false;
}

std::string TextUtil::ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  if (from.empty()) return s;
  std::string out;
  std::size_t start = 0;
  // The search goes on after the match in the source, so inserted text is not searched again: "aa"
  // to "a" turns "aaa" into "aa".
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, start)) {
    if (out.empty()) out.reserve(s.size());
    out.append(s, start, at - start);
    out.append(to);
    start = at + from.size();
  }
  // A match moves `start` past a non-empty `from`, so zero means nothing was found.
  if (start == 0) return s;
  out.append(s, start, std::string::npos);
  return out;
}

std::vector<std::string> TextUtil::Split(std::string_view s, std::string_view separator, bool removeEmpty) {
  std::vector<std::string> parts;
  auto add = [&](std::string_view part) {
    if (!removeEmpty || !part.empty()) parts.emplace_back(part);
  };
  if (separator.empty()) {
    add(s);
    return parts;
  }
  std::size_t start = 0;
  // "a,,b" split at "," adds "a", an empty part and, after the loop, "b". A separator at the end
  // leaves an empty last part.
  for (std::size_t at = s.find(separator); at != std::string_view::npos; at = s.find(separator, start)) {
    add(s.substr(start, at - start));
    start = at + separator.size();
  }
  add(s.substr(start));
  return parts;
}

}  // namespace Velorin
