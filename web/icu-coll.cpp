// Writes a collation bundle (coll/<locale>) with only the collation the locale sorts by, as genrb
// source: its compiled form and version, without the rule text it was compiled from (ICU reads
// the rules only when a program asks for them) and without the locale's other orders. Chinese,
// for one, carries pinyin, stroke, zhuyin, unihan and two legacy orders; root carries the whole
// root order as rule text besides its compiled form.
//   icu-coll OUT.txt LOCALE
// Runs on the build machine against ICU's full data.
#include <unicode/ures.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "genrb_quote.h"

namespace {

// "NAME { "..." }" for a string member of a table, or nothing when the table has none.
std::string StringMember(UResourceBundle* table, const char* key, const char* indent) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  const UChar* s = ures_getStringByKey(table, key, &length, &status);
  if (U_FAILURE(status)) return {};
  return std::string(indent) + key + "{" + GenrbQuoted(s, length) + "}\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icu-coll OUT.txt LOCALE\n");
    return 2;
  }
  const char* locale = argv[2];
  UErrorCode status = U_ZERO_ERROR;
  UResourceBundle* bundle = ures_openDirect(U_ICUDATA_NAME "-coll", locale, &status);
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "icu-coll: no collation bundle %s (%s)\n", locale, u_errorName(status));
    return 1;
  }
  std::string text = std::string(locale) + "{\n" + StringMember(bundle, "Version", "  ");
  UResourceBundle* collations = ures_getByKey(bundle, "collations", nullptr, &status);
  if (U_SUCCESS(status)) {
    // The order the locale sorts by: its "default" entry, else the standard one.
    std::string kept = "standard";
    {
      UErrorCode s = U_ZERO_ERROR;
      int32_t length = 0;
      const UChar* name = ures_getStringByKey(collations, "default", &length, &s);
      if (U_SUCCESS(s)) {
        char buf[64];
        u_UCharsToChars(name, buf, length < 63 ? length : 63);
        buf[length < 63 ? length : 63] = '\0';
        kept = buf;
      }
    }
    text += "  collations{\n" + StringMember(collations, "default", "    ");
    UResourceBundle* type = ures_getByKey(collations, kept.c_str(), nullptr, &status);
    if (U_FAILURE(status)) {
      std::fprintf(stderr, "icu-coll: %s has no collation %s (%s)\n", locale, kept.c_str(),
                   u_errorName(status));
      return 1;
    }
    text += "    " + kept + "{\n";
    // genrb compiles the rules again (imports resolved against the full data of this machine)
    // and, run with --omitCollationRules, keeps the compiled form alone.
    const std::string rules = StringMember(type, "Sequence", "      ");
    if (rules.empty()) {
      std::fprintf(stderr, "icu-coll: %s's collation %s has no rules\n", locale, kept.c_str());
      return 1;
    }
    text += rules;
    text += StringMember(type, "Version", "      ") + "    }\n  }\n";
    ures_close(type);
  }
  ures_close(collations);
  ures_close(bundle);
  text += "}\n";
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "icu-coll: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
