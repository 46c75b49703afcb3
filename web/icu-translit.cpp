// Writes the transliterators' resource bundle (translit/root) with only the rule-based
// transliterators named on the command line, as genrb source. The whole bundle holds the rules of
// some three hundred transliterators; search folding needs one of them.
//   icu-translit OUT.txt Latin-ASCII ...
// Runs on the build machine against ICU's full data.
#include <unicode/ures.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <string>

#include "genrb_quote.h"

namespace {

std::string String(UResourceBundle* table, const char* key, UErrorCode& status) {
  int32_t length = 0;
  const UChar* s = ures_getStringByKey(table, key, &length, &status);
  return U_SUCCESS(status) ? GenrbQuoted(s, length) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icu-translit OUT.txt ID...\n");
    return 2;
  }
  UErrorCode status = U_ZERO_ERROR;
  UResourceBundle* root = ures_openDirect(U_ICUDATA_NAME "-translit", "root", &status);
  UResourceBundle* ids = ures_getByKey(root, "RuleBasedTransliteratorIDs", nullptr, &status);
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "icu-translit: no transliterator list (%s)\n", u_errorName(status));
    return 1;
  }
  std::string text = "root{\n  RuleBasedTransliteratorIDs{\n";
  for (int i = 2; i < argc; ++i) {
    UResourceBundle* id = ures_getByKey(ids, argv[i], nullptr, &status);
    UResourceBundle* file = ures_getByKey(id, "file", nullptr, &status);
    std::string direction = String(file, "direction", status);
    std::string rules = String(file, "resource", status);
    if (U_FAILURE(status)) {
      std::fprintf(stderr, "icu-translit: no rules for %s (%s)\n", argv[i], u_errorName(status));
      return 1;
    }
    text += "    \"" + std::string(argv[i]) + "\"{\n      file{\n        direction{" + direction +
            "}\n        resource{" + rules + "}\n      }\n    }\n";
    ures_close(file);
    ures_close(id);
  }
  text += "  }\n}\n";
  ures_close(ids);
  ures_close(root);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "icu-translit: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
