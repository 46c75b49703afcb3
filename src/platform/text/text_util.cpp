#include "platform/text/text_util.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>

#include "platform/engine/log.h"

namespace Velorin {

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

std::string TextUtil::ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  if (from.empty()) return s;
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, start)) {
    if (out.empty()) out.reserve(s.size());
    out.append(s, start, at - start);
    out.append(to);
    start = at + from.size();
  }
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
  for (std::size_t at = s.find(separator); at != std::string_view::npos; at = s.find(separator, start)) {
    add(s.substr(start, at - start));
    start = at + separator.size();
  }
  add(s.substr(start));
  return parts;
}

}  // namespace Velorin
