#include "platform/json/json.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace Velorin::JsonDetail {
namespace {

namespace dom = simdjson::dom;
namespace ondemand = simdjson::ondemand;

const char* Describe(ondemand::json_type type) {
  switch (type) {
    case ondemand::json_type::array:
      return "an array";
    case ondemand::json_type::object:
      return "an object";
    case ondemand::json_type::number:
      return "a number";
    case ondemand::json_type::string:
      return "a string";
    case ondemand::json_type::boolean:
      return "a boolean";
    case ondemand::json_type::null:
      return "null";
  }
  return "an unknown value";
}

const char* Expected(Kind kind) {
  switch (kind) {
    case Kind::Bool:
      return "a boolean";
    case Kind::Integer:
      return "an integer";
    case Kind::Float:
    case Kind::Double:
      return "a number";
    case Kind::String:
      return "a string";
    case Kind::Record:
      return "an object";
    case Kind::Array:
      return "an array";
    case Kind::Optional:
      return "a value";
    case Kind::Map:
      return "an object";
  }
  return "a value";
}

template <class Number>
std::string NumberText(Number value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// The text of a string value. One without escapes is taken from the document where it stands;
// only one with a backslash is unescaped (and so checked) into the parser's string buffer, which
// a document of plain strings then never touches. The first pass of the parser has made sure
// every string is closed and holds no raw control character or bad UTF-8.
simdjson::error_code StringOf(ondemand::value& value, std::string_view& text) {
  // The token runs from the opening quote to the next structural character; only whitespace can
  // stand between the closing quote and that one.
  std::string_view token = value.raw_json_token();
  if (token.empty() || token.front() != '"') return simdjson::INCORRECT_TYPE;
  std::size_t end = token.size();
  while (end > 1 && (token[end - 1] == ' ' || token[end - 1] == '\n' || token[end - 1] == '\r' ||
                     token[end - 1] == '\t'))
    --end;
  if (end >= 2 && token[end - 1] == '"') {
    std::string_view inside = token.substr(1, end - 2);
    if (inside.find('\\') == std::string_view::npos) {
      if (auto error = value.get_raw_json_string().error()) return error;
      text = inside;
      return simdjson::SUCCESS;
    }
  }
  return value.get_string().get(text);
}

// A number as the DOM parser reads it: a signed integer when it fits 64 bits, an unsigned one
// when only that fits, otherwise a double.
struct ParsedNumber {
  ondemand::number_type kind = ondemand::number_type::floating_point_number;
  std::int64_t integer = 0;
  std::uint64_t natural = 0;
  double floating = 0;

  double AsDouble() const {
    switch (kind) {
      case ondemand::number_type::signed_integer:
        return static_cast<double>(integer);
      case ondemand::number_type::unsigned_integer:
        return static_cast<double>(natural);
      case ondemand::number_type::floating_point_number:
        break;
    }
    return floating;
  }
};

// get_number() checks the text exactly as the DOM parser does, without stepping past it. In
// simdjson 3.0 it loses the value of a number with more than 19 significant digits, and
// get_double() misreads some of those, so the integer getters give integers and a fraction is
// read from the text, rounded to the nearest double as the DOM parser rounds it.
simdjson::error_code NumberOf(ondemand::value& value, ParsedNumber& number) {
  if (auto error = value.get_number().error()) return error;
  if (auto error = value.get_number_type().get(number.kind)) return error;
  switch (number.kind) {
    case ondemand::number_type::signed_integer:
      return value.get_int64().get(number.integer);
    case ondemand::number_type::unsigned_integer:
      return value.get_uint64().get(number.natural);
    case ondemand::number_type::floating_point_number:
      break;
  }
  std::string_view token = value.raw_json_token();
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), number.floating);
  if (ec == std::errc::result_out_of_range) {
    // Too small for a normal double (one too large has been refused already). The C library still
    // rounds it, to a subnormal number or to zero with its sign; the number ends at the structural
    // character or blank after it.
    number.floating = std::strtod(token.data(), nullptr);
  } else if (ec != std::errc()) {
    return simdjson::NUMBER_ERROR;
  }
  return simdjson::SUCCESS;
}

// The name of a member, taken where it stands unless it holds an escape.
simdjson::error_code KeyOf(ondemand::field& field, std::string_view& key) {
  const char* begin = field.key().raw();
  const char* end = begin;
  while (*end != '"' && *end != '\\') ++end;
  if (*end == '"') {
    key = std::string_view(begin, static_cast<std::size_t>(end - begin));
    return simdjson::SUCCESS;
  }
  return field.unescaped_key().get(key);
}

// Walks every value under `root` and checks it as the DOM parser would: strings and member names
// unescaped, numbers and atoms parsed, brackets and separators in place, and no array or object
// holding anything below `maxLevel` levels (`level`: those open around `root`). On-Demand skips
// what is not asked for without looking at it, so members no field takes come through here. The
// open arrays and objects are kept on a stack of their own rather than on the call stack, so that
// a document broken anywhere costs the same small amount of call stack.
simdjson::error_code Walk(ondemand::value root, int level, int maxLevel) {
  struct Open {
    bool isObject = false;
    ondemand::object_iterator member, memberEnd;
    ondemand::array_iterator item, itemEnd;
  };
  std::vector<Open> open;
  ondemand::value value = root;
  for (;;) {
    ondemand::json_type type;
    if (auto error = value.type().get(type)) return error;
    // An array or object just opened is looked at before any step; a finished value is stepped past.
    bool step = true;
    switch (type) {
      case ondemand::json_type::object: {
        ondemand::object object;
        if (auto error = value.get_object().get(object)) return error;
        Open& opened = open.emplace_back();
        opened.isObject = true;
        if (auto error = object.begin().get(opened.member)) return error;
        if (auto error = object.end().get(opened.memberEnd)) return error;
        step = false;
        break;
      }
      case ondemand::json_type::array: {
        ondemand::array array;
        if (auto error = value.get_array().get(array)) return error;
        Open& opened = open.emplace_back();
        if (auto error = array.begin().get(opened.item)) return error;
        if (auto error = array.end().get(opened.itemEnd)) return error;
        step = false;
        break;
      }
      case ondemand::json_type::string: {
        std::string_view text;
        if (auto error = StringOf(value, text)) return error;
        break;
      }
      case ondemand::json_type::number:
        if (auto error = value.get_number().error()) return error;
        break;
      case ondemand::json_type::boolean:
        if (auto error = value.get_bool().error()) return error;
        break;
      case ondemand::json_type::null: {
        bool isNull = false;
        if (auto error = value.is_null().get(isNull)) return error;
        if (!isNull) return simdjson::N_ATOM_ERROR;
        break;
      }
    }
    // Closes every array and object that has no value left, then takes the next value of the
    // innermost one still open.
    for (;;) {
      if (open.empty()) return simdjson::SUCCESS;
      Open& innermost = open.back();
      if (innermost.isObject) {
        if (step) ++innermost.member;
        if (innermost.member != innermost.memberEnd) break;
      } else {
        if (step) ++innermost.item;
        if (innermost.item != innermost.itemEnd) break;
      }
      open.pop_back();
      step = true;
    }
    // An empty array or object one level too deep holds nothing, as for the DOM parser.
    if (!step && level + static_cast<int>(open.size()) > maxLevel) return simdjson::DEPTH_ERROR;
    Open& innermost = open.back();
    if (innermost.isObject) {
      ondemand::field field;
      if (auto error = (*innermost.member).get(field)) return error;
      std::string_view key;
      if (auto error = KeyOf(field, key)) return error;
      value = field.value();
    } else {
      if (auto error = (*innermost.item).get(value)) return error;
    }
  }
}

// Fills typed values while On-Demand walks the document, in one pass and without a tree of the
// whole document beside it. Every value is checked as it is read, members no field takes by Walk,
// so that a document is taken only when the DOM parser would take it too. Any failure is looked at
// again by the caller, which tells a malformed document from a well-formed one of the wrong shape;
// the path of a failing member is gathered while the recursion unwinds, so reading a good document
// never builds path text.
class Reader {
 public:
  bool Value(ondemand::value& source, void* out, const TypeInfo& type) {
    switch (type.kind) {
      case Kind::Bool: {
        bool value = false;
        if (!Is(source, ondemand::json_type::boolean, type)) return false;
        if (auto error = source.get_bool().get(value)) return Fail(error);
        *static_cast<bool*>(out) = value;
        return true;
      }
      case Kind::String: {
        std::string_view value;
        if (auto error = StringOf(source, value))
          return error == simdjson::INCORRECT_TYPE ? Mismatch(type, source) : Fail(error);
        static_cast<std::string*>(out)->assign(value.data(), value.size());
        return true;
      }
      case Kind::Float: {
        double value = 0;
        if (!Number(source, type, value)) return false;
        // Halfway between the largest float and 2^128 is where rounding reaches infinity.
        if (std::fabs(value) >= 0x1.ffffffp127) {
          message_ = "the number " + NumberText(value) + " does not fit a 32-bit float";
          return false;
        }
        *static_cast<float*>(out) = static_cast<float>(value);
        return true;
      }
      case Kind::Double: {
        double value = 0;
        if (!Number(source, type, value)) return false;
        *static_cast<double*>(out) = value;
        return true;
      }
      case Kind::Integer:
        return Integer(source, out, type);
      case Kind::Optional: {
        ondemand::json_type found;
        if (auto error = source.type().get(found)) return Fail(error);
        if (found == ondemand::json_type::null) {
          bool isNull = false;
          if (auto error = source.is_null().get(isNull)) return Fail(error);
          if (!isNull) return Fail(simdjson::N_ATOM_ERROR);
          type.reset(out);
          return true;
        }
        return Value(source, type.emplace(out), *type.element);
      }
      case Kind::Record:
      case Kind::Array:
      case Kind::Map: {
        // Past the limit only an empty array or object is well-formed; one here still fails, so
        // that this recursion keeps within the limit whatever the records look like.
        if (depth_ == Json::kMaxDepth) {
          message_ = "nested deeper than " + NumberText(Json::kMaxDepth) + " levels";
          return false;
        }
        ++depth_;
        bool read = type.kind == Kind::Record  ? Record(source, out, type)
                    : type.kind == Kind::Array ? Array(source, out, type)
                                               : Map(source, out, type);
        --depth_;
        return read;
      }
    }
    return false;
  }

  // "categories[2].questions[5].isPathology: expected a boolean, found a string".
  std::string Error() const {
    std::string path;
    for (auto segment = reversedPath_.rbegin(); segment != reversedPath_.rend(); ++segment) {
      if (!path.empty() && segment->front() != '[') path += '.';
      path += *segment;
    }
    if (path.empty()) path = "top level";
    return path + ": " + message_;
  }

 private:
  bool Fail(simdjson::error_code error) {
    message_ = simdjson::error_message(error);
    return false;
  }

  // Whether the value is of the JSON type the field needs; the getters for numbers, strings and
  // atoms are only called on a value that starts as one.
  bool Is(ondemand::value& source, ondemand::json_type wanted, const TypeInfo& type) {
    ondemand::json_type found;
    if (auto error = source.type().get(found)) return Fail(error);
    return found == wanted || Mismatch(type, source);
  }

  bool Mismatch(const TypeInfo& type, ondemand::value& source) {
    ondemand::json_type found;
    if (auto error = source.type().get(found)) return Fail(error);
    message_ = std::string("expected ") + Expected(type.kind) + ", found " + Describe(found);
    return false;
  }

  bool Number(ondemand::value& source, const TypeInfo& type, double& value) {
    ParsedNumber number;
    if (!NumberIn(source, type, number)) return false;
    value = number.AsDouble();
    return true;
  }

  bool NumberIn(ondemand::value& source, const TypeInfo& type, ParsedNumber& number) {
    if (!Is(source, ondemand::json_type::number, type)) return false;
    if (auto error = NumberOf(source, number)) return Fail(error);
    return true;
  }

  bool Integer(ondemand::value& source, void* out, const TypeInfo& type) {
    ParsedNumber number;
    if (!NumberIn(source, type, number)) return false;
    std::int64_t value = 0;
    switch (number.kind) {
      case ondemand::number_type::signed_integer:
        value = number.integer;
        break;
      case ondemand::number_type::unsigned_integer:
        message_ = "expected an integer from " + NumberText(type.minInteger) + " to " +
                   NumberText(type.maxInteger) + ", found " + NumberText(number.natural);
        return false;
      case ondemand::number_type::floating_point_number: {
        // Integral values written in floating-point form (2.0, 1e3) are still integers.
        double floating = number.floating;
        if (floating != std::trunc(floating) || std::fabs(floating) >= 0x1p63) {
          message_ = "expected an integer, found " + NumberText(floating);
          return false;
        }
        value = static_cast<std::int64_t>(floating);
        break;
      }
    }
    if (value < type.minInteger || value > type.maxInteger) {
      message_ = "expected an integer from " + NumberText(type.minInteger) + " to " +
                 NumberText(type.maxInteger) + ", found " + NumberText(value);
      return false;
    }
    type.setInteger(out, value);
    return true;
  }

  bool Record(ondemand::value& source, void* out, const TypeInfo& type) {
    ondemand::object object;
    if (source.get_object().get(object)) return Mismatch(type, source);
    // Documents usually list members in declaration order, so the field after the last match
    // is tried first, against the name as it stands (equal byte for byte up to its closing
    // quote, it holds no escape), and the full search is only for shuffled or unknown members.
    std::size_t next = 0;
    for (auto member : object) {
      ondemand::field entry;
      if (auto error = std::move(member).get(entry)) return Fail(error);
      const FieldInfo* field = nullptr;
      if (next < type.fieldCount && entry.key().unsafe_is_equal(type.fields[next].name)) {
        field = &type.fields[next];
      } else {
        std::string_view key;
        if (auto error = KeyOf(entry, key)) return Fail(error);
        for (std::size_t i = 0; i < type.fieldCount; ++i) {
          if (type.fields[i].name == key) {
            field = &type.fields[i];
            break;
          }
        }
        if (field == nullptr) {
          if (auto error = Walk(entry.value(), depth_, Json::kMaxDepth)) return Fail(error);
          continue;
        }
      }
      next = static_cast<std::size_t>(field - type.fields) + 1;
      if (!Value(entry.value(), field->access(out), *field->type)) {
        reversedPath_.emplace_back(field->name);
        return false;
      }
    }
    return true;
  }

  bool Map(ondemand::value& source, void* out, const TypeInfo& type) {
    ondemand::object object;
    if (source.get_object().get(object)) return Mismatch(type, source);
    type.clear(out);
    for (auto member : object) {
      ondemand::field entry;
      std::string_view key;
      if (auto error = std::move(member).get(entry)) return Fail(error);
      if (auto error = KeyOf(entry, key)) return Fail(error);
      if (!Value(entry.value(), type.insert(out, key), *type.element)) {
        reversedPath_.emplace_back(key);
        return false;
      }
    }
    return true;
  }

  bool Array(ondemand::value& source, void* out, const TypeInfo& type) {
    ondemand::array array;
    if (source.get_array().get(array)) return Mismatch(type, source);
    // The vector grows as elements come rather than being counted first: counting is one more
    // pass over everything the array holds, and the room it grows into stays untouched, so it
    // costs no memory until it is used.
    type.clear(out);
    std::size_t index = 0;
    for (auto element : array) {
      ondemand::value item;
      if (auto error = std::move(element).get(item)) return Fail(error);
      if (!Value(item, type.append(out), *type.element)) {
        reversedPath_.push_back("[" + NumberText(index) + "]");
        return false;
      }
      ++index;
    }
    return true;
  }

  std::string message_;
  std::vector<std::string> reversedPath_;
  int depth_ = 0;  // arrays and objects open around the value being read
};

// Byte offset of the bracket that opens level Json::kMaxDepth + 1, or npos. Brackets inside
// strings do not count; a string ends at the first quote after an even run of backslashes, the
// same rule simdjson applies. A closing bracket with nothing open is left for simdjson to report.
std::size_t TooDeep(std::string_view text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  int depth = 0;
  for (const char* p = begin; p < end; ++p) {
    switch (*p) {
      case '"': {
        const char* quote = p;
        for (;;) {
          quote = static_cast<const char*>(
              std::memchr(quote + 1, '"', static_cast<std::size_t>(end - quote - 1)));
          if (quote == nullptr) return std::string_view::npos;
          // The opening quote stops this walk back, so it stays inside the string.
          const char* run = quote;
          while (run[-1] == '\\') --run;
          if ((quote - run) % 2 == 0) break;
        }
        p = quote;
        break;
      }
      case '[':
      case '{':
        if (++depth > Json::kMaxDepth) return static_cast<std::size_t>(p - begin);
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return std::string_view::npos;
}

// Byte offset of the first byte that is not part of well-formed UTF-8, or npos.
std::size_t FirstInvalidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = bytes[i];
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      return i;
    }
    if (i + length > text.size()) return i;
    for (std::size_t k = 1; k < length; ++k) {
      unsigned char next = bytes[i + k];
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return i;
    }
    i += length;
  }
  return std::string_view::npos;
}

// Byte offset (from 0) at which the document goes wrong, or npos when simdjson cannot tell.
// simdjson names the token where it stopped: for a bad string that is the token after it, for a
// truncated document the last one.
std::size_t ErrorOffset(std::string_view text, simdjson::error_code code) {
  if (code == simdjson::UTF8_ERROR) return FirstInvalidUtf8(text);
  simdjson::padded_string padded(text);
  ondemand::parser parser;
  ondemand::document document;
  if (parser.iterate(padded).get(document)) return std::string_view::npos;
  ondemand::value root;
  simdjson::error_code error = document.get_value().get(root);
  // The depth was checked before this is called.
  if (!error) error = Walk(root, 0, INT_MAX);
  // After a good root value, a location that is still inside the text is trailing content.
  const char* location = nullptr;
  if (document.current_location().get(location)) return error ? text.size() : std::string_view::npos;
  return static_cast<std::size_t>(location - padded.data());
}

// " (line L, column C)" of a byte offset, both from 1; the column counts characters, so that it
// is the one an editor shows.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      ++line;
      column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      ++column;
    }
  }
  return " (line " + NumberText(line) + ", column " + NumberText(column) + ")";
}

// The encoding a text that is not UTF-8 looks like, by its byte order mark or, as RFC 4627
// tells them apart, by where the zero bytes of its first characters fall; empty when none.
std::string WideEncoding(std::string_view text) {
  auto at = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0x100u; };
  if (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) return "UTF-32 (little-endian)";
  if (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) return "UTF-32 (big-endian)";
  if (at(0) == 0xFF && at(1) == 0xFE) return "UTF-16 (little-endian)";
  if (at(0) == 0xFE && at(1) == 0xFF) return "UTF-16 (big-endian)";
  if (text.size() >= 4 && at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) != 0) return "UTF-32 (big-endian)";
  if (text.size() >= 4 && at(0) != 0 && at(1) == 0 && at(2) == 0 && at(3) == 0)
    return "UTF-32 (little-endian)";
  if (text.size() >= 2 && at(0) == 0 && at(1) != 0) return "UTF-16 (big-endian)";
  if (text.size() >= 2 && at(0) != 0 && at(1) == 0) return "UTF-16 (little-endian)";
  return {};
}

void AppendIndent(std::string& out, int depth) {
  out += '\n';
  out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

void AppendString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t plain = 0;  // start of the run of bytes copied as they are
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
  }
  out.append(text.data() + plain, text.size() - plain);
  out += '"';
}

template <class Number>
void AppendNumber(std::string& out, Number value) {
  if constexpr (std::is_floating_point_v<Number>) {
    // JSON has no form for infinities and NaN.
    if (!std::isfinite(value)) {
      out += "null";
      return;
    }
    // Readers take "-0" for the integer zero; the fraction keeps the sign.
    if (value == 0 && std::signbit(value)) {
      out += "-0.0";
      return;
    }
  }
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

void WriteValue(std::string& out, const void* value, const TypeInfo& type, bool indented, int depth) {
  switch (type.kind) {
    case Kind::Bool:
      out += *static_cast<const bool*>(value) ? "true" : "false";
      return;
    case Kind::Integer:
      AppendNumber(out, type.getInteger(value));
      return;
    case Kind::Float:
      AppendNumber(out, *static_cast<const float*>(value));
      return;
    case Kind::Double:
      AppendNumber(out, *static_cast<const double*>(value));
      return;
    case Kind::String:
      AppendString(out, *static_cast<const std::string*>(value));
      return;
    case Kind::Optional: {
      const void* held = type.held(value);
      if (held == nullptr) {
        out += "null";
      } else {
        WriteValue(out, held, *type.element, indented, depth);
      }
      return;
    }
    case Kind::Map: {
      struct Context {
        std::string& out;
        const TypeInfo& element;
        bool indented;
        int depth;
        bool any = false;
      } context{out, *type.element, indented, depth};
      out += '{';
      type.visit(value, &context, [](void* c, const std::string& key, const void* entry) {
        auto& ctx = *static_cast<Context*>(c);
        if (ctx.any) ctx.out += ',';
        ctx.any = true;
        if (ctx.indented) AppendIndent(ctx.out, ctx.depth + 1);
        AppendString(ctx.out, key);
        ctx.out += ctx.indented ? ": " : ":";
        WriteValue(ctx.out, entry, ctx.element, ctx.indented, ctx.depth + 1);
      });
      if (indented && context.any) AppendIndent(out, depth);
      out += '}';
      return;
    }
    case Kind::Record: {
      out += '{';
      bool any = false;
      for (std::size_t i = 0; i < type.fieldCount; ++i) {
        const FieldInfo& field = type.fields[i];
        // An optional member without a value is left out.
        if (field.type->kind == Kind::Optional &&
            field.type->held(field.access(const_cast<void*>(value))) == nullptr)
          continue;
        if (any) out += ',';
        any = true;
        if (indented) AppendIndent(out, depth + 1);
        AppendString(out, field.name);
        out += indented ? ": " : ":";
        // The accessor only forms the member's address; nothing is written through it.
        WriteValue(out, field.access(const_cast<void*>(value)), *field.type, indented, depth + 1);
      }
      if (indented && any) AppendIndent(out, depth);
      out += '}';
      return;
    }
    case Kind::Array: {
      out += '[';
      std::size_t count = type.size(value);
      for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        if (indented) AppendIndent(out, depth + 1);
        WriteValue(out, type.at(value, i), *type.element, indented, depth + 1);
      }
      if (indented && count > 0) AppendIndent(out, depth);
      out += ']';
      return;
    }
  }
}

// Reads the document with On-Demand into `out`: false on any fault, the reader then holding its
// own account of it.
bool ReadDocument(std::string_view text, std::size_t spare, Reader& reader, void* out, const TypeInfo& type) {
  // simdjson reads a number, string or atom at the top level apart from those inside arrays and
  // objects, and simdjson 3.0 lets faults through there ("false." as false); such a document is
  // read as the one element of an array, where every value is checked alike.
  std::size_t first = text.find_first_not_of(" \t\n\r");
  const bool scalar = first == std::string_view::npos || (text[first] != '[' && text[first] != '{');
  simdjson::padded_string copy;
  simdjson::padded_string_view view(text.data(), text.size(), text.size() + spare);
  if (scalar) {
    std::string wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped.append("[").append(text).append("]");
    copy = simdjson::padded_string(wrapped);
    view = copy;
  } else if (spare < simdjson::SIMDJSON_PADDING) {
    copy = simdjson::padded_string(text);
    view = copy;
  }
  ondemand::parser parser;
  ondemand::document document;
  ondemand::value root;
  if (parser.iterate(view).get(document) || document.get_value().get(root)) return false;
  if (scalar) {
    ondemand::array wrapper;
    if (root.get_array().get(wrapper)) return false;
    std::size_t count = 0;
    for (auto element : wrapper) {
      ondemand::value item;
      if (std::move(element).get(item) || ++count > 1) return false;
      if (!reader.Value(item, out, type)) return false;
    }
    if (count != 1) return false;
  } else if (!reader.Value(root, out, type)) {
    return false;
  }
  // Nothing may follow the top-level value.
  return document.current_location().error() == simdjson::OUT_OF_BOUNDS;
}

// Why a document that could not be read was refused. The DOM parser looks at the whole document
// again: only when it takes it is the fault the reader's (a member of the wrong type, say);
// otherwise the document is malformed and the error says where, in the DOM parser's words. It
// keeps to the depth limit itself; it gives no slot to an empty array or object, so it needs one
// level more to let every value through that sits inside kMaxDepth levels, and lets an empty one
// through at the level beyond, which holds nothing to read. It cannot say where a document failed,
// and the pass that can goes as deep as the document does, so a failed document is first scanned
// for depth. All of this runs only for a document that is refused.
std::string Refusal(std::string_view text, std::size_t skipped, const Reader& reader) {
  dom::parser parser;
  dom::element root;
  simdjson::error_code code = parser.allocate(text.size(), Json::kMaxDepth + 1);
  if (!code) code = parser.parse(text.data(), text.size()).get(root);
  if (!code) return reader.Error();
  // A text saved in UTF-16 or UTF-32 would otherwise read as an unclosed string or a stray
  // character, which sends its author looking in the wrong place.
  if (std::string wide = WideEncoding(text); !wide.empty())
    return "not UTF-8: the text looks like " + wide + "; save it as UTF-8";
  if (std::size_t deep = TooDeep(text); deep != std::string_view::npos) {
    return "JSON nested deeper than " + NumberText(Json::kMaxDepth) + " levels at byte " +
           NumberText(skipped + deep) + LineAndColumn(text, deep);
  }
  std::string error = "malformed JSON";
  std::size_t offset = ErrorOffset(text, code);
  if (offset != std::string_view::npos)
    error += " near byte " + NumberText(skipped + offset) + LineAndColumn(text, offset);
  return error + ": " + simdjson::error_message(code);
}

}  // namespace

std::size_t ReadPadding() { return simdjson::SIMDJSON_PADDING; }

std::string Read(std::string_view text, void* out, const TypeInfo& type, std::size_t spare) {
  // Editors often save text files with a byte order mark, which is no JSON.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::size_t skipped = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  // A skipped byte order mark leaves the spare bytes where they were, after the text.
  text.remove_prefix(skipped);
  Reader reader;
  if (ReadDocument(text, spare, reader, out, type)) return {};
  return Refusal(text, skipped, reader);
}

void Write(std::string& out, const void* value, const TypeInfo& type, JsonStyle style) {
  WriteValue(out, value, type, style == JsonStyle::Indented, 0);
}

}  // namespace Velorin::JsonDetail

namespace Velorin::Json {

std::string Quote(std::string_view text) {
  std::string out;
  JsonDetail::AppendString(out, text);
  return out;
}

}  // namespace Velorin::Json
