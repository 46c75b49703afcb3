// A string resource as genrb source, quotes included: printable ASCII as it stands, the quote and
// the backslash escaped with a backslash, every other character as an escape, so nothing depends
// on the file's encoding. For the tools that write trimmed ICU bundles on the build machine.
#pragma once
#include <unicode/utf16.h>

#include <cstdio>
#include <string>

inline std::string GenrbQuoted(const UChar* s, int32_t length) {
  std::string out = "\"";
  char buf[16];
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT(s, i, length, c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      std::snprintf(buf, sizeof buf, c > 0xffff ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out + "\"";
}
