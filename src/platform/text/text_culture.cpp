#include "platform/text/text_culture.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>

#include "platform/engine/log.h"
#include "platform/engine/statics.h"

namespace Velorin {
namespace {

namespace number = icu::number;

// ICU reads the device's locale from the environment. The C locale comes out as en-US-POSIX,
// which sorts by code point and groups no digits; a device without a language setting is better
// served by plain English rules.
icu::Locale DeviceLocale() {
  icu::Locale device = icu::Locale::getDefault();
  if (std::string_view(device.getVariant()) == "POSIX") return icu::Locale("en", "US");
  return device;
}

struct Culture {
  icu::Locale device = DeviceLocale();
  icu::Locale locale = device;
  // Built on first use for `locale`, dropped when it changes.
  std::unique_ptr<icu::Collator> collator;
  bool collatorTried = false;
  std::optional<number::LocalizedNumberFormatter> n0;

  void SetLocale(const icu::Locale& next) {
    if (next == locale) return;
    locale = next;
    collator.reset();
    collatorTried = false;
    n0.reset();
  }

  // Null when ICU has no collator at all; callers then fall back to byte order.
  icu::Collator* Collator() {
    if (!collatorTried) {
      collatorTried = true;
      UErrorCode status = U_ZERO_ERROR;
      collator.reset(icu::Collator::createInstance(locale, status));
      if (U_FAILURE(status)) {
        collator.reset();
        Log::Error(std::string("Text: no collator for ") + locale.getName() + " (" + u_errorName(status) +
                   "); sorting by code point");
      }
    }
    return collator.get();
  }

  const number::LocalizedNumberFormatter& N0() {
    if (!n0) {
      n0 = number::NumberFormatter::withLocale(locale)
               .precision(number::Precision::integer())
               .roundingMode(UNUM_ROUND_HALFUP)
               .grouping(UNUM_GROUPING_ON_ALIGNED)
               .sign(UNUM_SIGN_NEGATIVE);
    }
    return *n0;
  }
};

Culture& Current() {
  static Culture* culture = [] {
    static Culture c;
    // Cheap: the collator and formatter are only rebuilt when next used, and not at all when the
    // locale was the device's already.
    Statics::OnReset([] { c.SetLocale(c.device); });
    return &c;
  }();
  return *culture;
}

icu::StringPiece Piece(std::string_view text) {
  return icu::StringPiece(text.data(), static_cast<int32_t>(text.size()));
}

std::string Tag(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::string tag = locale.toLanguageTag<std::string>(status);
  return U_SUCCESS(status) ? tag : std::string(locale.getName());
}

std::string Finish(const number::FormattedNumber& formatted) {
  UErrorCode status = U_ZERO_ERROR;
  std::string out;
  formatted.toString(status).toUTF8String(out);
  if (U_FAILURE(status)) {
    Log::Error(std::string("Text: number formatting failed (") + u_errorName(status) + ")");
    return {};
  }
  return out;
}

}  // namespace

void TextCulture::SetLocale(std::string_view tag) {
  std::string bcp47(tag);
  for (char& c : bcp47)
    if (c == '_') c = '-';
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale next = icu::Locale::forLanguageTag(Piece(bcp47), status);
  if (U_FAILURE(status) || next.isBogus()) {
    Log::Warning("Text: cannot read the locale \"" + std::string(tag) + "\"; keeping " + Locale());
    return;
  }
  Current().SetLocale(next);
}

std::string TextCulture::Locale() { return Tag(Current().locale); }

std::string TextCulture::DefaultLocale() { return Tag(Current().device); }

int TextCulture::Compare(std::string_view a, std::string_view b) {
  if (icu::Collator* collator = Current().Collator()) {
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = collator->compareUTF8(Piece(a), Piece(b), status);
    if (U_SUCCESS(status)) return static_cast<int>(result);
  }
  int bytes = a.compare(b);
  return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

std::string TextCulture::SortKey(std::string_view text) {
  icu::Collator* collator = Current().Collator();
  if (!collator) return std::string(text);
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(Piece(text));
  std::string key(unicode.length() * 4 + 16, '\0');
  auto buffer = [&] { return reinterpret_cast<uint8_t*>(key.data()); };
  int32_t size = collator->getSortKey(unicode, buffer(), static_cast<int32_t>(key.size()));
  if (size > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<std::size_t>(size));
    size = collator->getSortKey(unicode, buffer(), size);
  }
  // The key ends with a zero byte that ordering does not need.
  key.resize(size > 0 ? static_cast<std::size_t>(size - 1) : 0);
  return key;
}

std::string TextCulture::FormatN0(long long value) {
  UErrorCode status = U_ZERO_ERROR;
  auto formatted = Current().N0().formatInt(static_cast<int64_t>(value), status);
  if (U_FAILURE(status)) return std::to_string(value);
  return Finish(formatted);
}

std::string TextCulture::FormatN0(double value) {
  UErrorCode status = U_ZERO_ERROR;
  auto formatted = Current().N0().formatDouble(value, status);
  if (U_FAILURE(status)) return std::to_string(value);
  return Finish(formatted);
}

}  // namespace Velorin
