#pragma once
// The JSON object mapper. A record lists its JSON fields once, in declaration order, as a
// constexpr tuple named kFields; reading and writing both walk that one list:
//
//   struct QuizImagePin {
//     float x = 0;
//     float y = 0;
//     static constexpr auto kFields =
//         std::make_tuple(JsonField("x", &QuizImagePin::x), JsonField("y", &QuizImagePin::y));
//   };
//
// Field types: std::string, bool, integers (at most 64 bits signed, 32 bits unsigned), float,
// double, enumerations (stored as their integer value), nested records and std::vector of any
// of these; std::optional of any of these (a member written only when it holds a value, read
// as empty when missing or null); and std::map from std::string to any of these (an object
// whose member names are the keys, written in key order). A member with no JSON form (a sprite
// handle, say) is simply left out of kFields.
//
// Reading (Json::Read) ignores unknown members, keeps the initial value of every field whose
// member is missing, and accepts members in any order. A member of the wrong JSON type, null
// included, is an error naming the member's path ("items[2].at.x: expected a number, found a
// string"); so is a fractional number or an out-of-range number for an integer field. A
// malformed document gives "malformed JSON near byte N (line L, column C): ..." where simdjson
// can place it, the column counted in characters; one saved as UTF-16 or UTF-32 gives "not UTF-8:
// the text looks like UTF-16 (little-endian); ...". A document whose arrays and objects nest
// deeper than Json::kMaxDepth gives "JSON nested deeper than 64 levels at byte N (line L, column
// C)", naming the bracket that goes too deep; our files nest a few levels,
// and the limit keeps every pass over a hostile file within a small, fixed amount of stack. The record is
// handed on only when the whole document was read. A leading byte order mark is skipped.
//
// Writing (Json::Write) emits members in declaration order, compact on one line or indented
// with four spaces and one member or element per line. Strings keep UTF-8 as it is and escape
// only quotes, backslashes and control characters; floats use the shortest text that reads back
// to the same value. NaN and infinities have no JSON form and are written as null.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/result.h"

namespace Velorin {

// One JSON member of a record: its name in the document and the field it fills.
template <class Record, class Member>
struct JsonField {
  std::string_view name;
  Member Record::*member;

  constexpr JsonField(std::string_view fieldName, Member Record::*field) : name(fieldName), member(field) {}
};

template <class T>
concept JsonRecord = requires {
  std::tuple_size<std::remove_cvref_t<decltype(T::kFields)>>::value;
};

enum class JsonStyle { Compact, Indented };

// What the reader and writer know about a type, built at compile time from kFields so that the
// walking code lives once in json.cpp instead of once per record type.
namespace JsonDetail {

enum class Kind : std::uint8_t { Bool, Integer, Float, Double, String, Record, Array, Optional, Map };

struct FieldInfo;

struct TypeInfo {
  Kind kind = Kind::Bool;
  // Integers and enumerations: the value as int64, storing one, and the range that fits.
  std::int64_t (*getInteger)(const void* value) = nullptr;
  void (*setInteger)(void* value, std::int64_t number) = nullptr;
  std::int64_t minInteger = 0;
  std::int64_t maxInteger = 0;
  // Records.
  const FieldInfo* fields = nullptr;
  std::size_t fieldCount = 0;
  // Arrays.
  const TypeInfo* element = nullptr;
  std::size_t (*size)(const void* array) = nullptr;
  const void* (*at)(const void* array, std::size_t index) = nullptr;
  void (*clear)(void* array) = nullptr;
  void* (*append)(void* array) = nullptr;
  // Optionals (element is the held type): the held value or null, and a fresh one to fill.
  const void* (*held)(const void* optional) = nullptr;
  void* (*emplace)(void* optional) = nullptr;
  void (*reset)(void* optional) = nullptr;
  // Maps (element is the value type; clear as for arrays): the value under a new or known key,
  // and a walk over every entry in key order.
  void* (*insert)(void* map, std::string_view key) = nullptr;
  void (*visit)(const void* map, void* context,
                void (*each)(void* context, const std::string& key, const void* value)) = nullptr;
};

struct FieldInfo {
  std::string_view name;
  const TypeInfo* type = nullptr;
  void* (*access)(void* record) = nullptr;
};

// Returns an empty string on success, otherwise the error text; `out` then holds a partial value
// that the caller throws away. `spare`: how many bytes after the text's end may be read (never
// used); with enough of them the parser reads the text where it is instead of copying it first.
std::string Read(std::string_view text, void* out, const TypeInfo& type, std::size_t spare = 0);
// The spare bytes the parser wants after a text to read it in place.
std::size_t ReadPadding();
void Write(std::string& out, const void* value, const TypeInfo& type, JsonStyle style);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
constexpr TypeInfo MakeTypeInfo();

template <class T>
inline constexpr TypeInfo kTypeInfo = MakeTypeInfo<T>();

template <class T>
std::int64_t GetInteger(const void* value) {
  return static_cast<std::int64_t>(*static_cast<const T*>(value));
}

// The reader has checked the range already.
template <class T>
void SetInteger(void* value, std::int64_t number) {
  if constexpr (std::is_enum_v<T>) {
    *static_cast<T*>(value) = static_cast<T>(static_cast<std::underlying_type_t<T>>(number));
  } else {
    *static_cast<T*>(value) = static_cast<T>(number);
  }
}

template <class Vec>
std::size_t VectorSize(const void* array) {
  return static_cast<const Vec*>(array)->size();
}
template <class Vec>
const void* VectorAt(const void* array, std::size_t index) {
  return &(*static_cast<const Vec*>(array))[index];
}
template <class Vec>
void VectorClear(void* array) {
  static_cast<Vec*>(array)->clear();
}
template <class Vec>
void* VectorAppend(void* array) {
  return &static_cast<Vec*>(array)->emplace_back();
}

template <class Opt>
const void* OptionalHeld(const void* optional) {
  const auto& value = *static_cast<const Opt*>(optional);
  return value ? &*value : nullptr;
}
template <class Opt>
void* OptionalEmplace(void* optional) {
  return &static_cast<Opt*>(optional)->emplace();
}
template <class Opt>
void OptionalReset(void* optional) {
  static_cast<Opt*>(optional)->reset();
}
template <class Map>
void* MapInsert(void* map, std::string_view key) {
  return &(*static_cast<Map*>(map))[std::string(key)];
}
template <class Map>
void MapVisit(const void* map, void* context, void (*each)(void*, const std::string&, const void*)) {
  for (const auto& [key, value] : *static_cast<const Map*>(map)) each(context, key, &value);
}

template <class Record, std::size_t I>
void* AccessField(void* record) {
  return &(static_cast<Record*>(record)->*(std::get<I>(Record::kFields).member));
}

template <class Record, class Member>
constexpr Member MemberTypeOf(JsonField<Record, Member>);

template <class Record, std::size_t... I>
constexpr auto MakeFieldInfos(std::index_sequence<I...>) {
  return std::array<FieldInfo, sizeof...(I)>{FieldInfo{
      std::get<I>(Record::kFields).name, &kTypeInfo<decltype(MemberTypeOf(std::get<I>(Record::kFields)))>,
      &AccessField<Record, I>}...};
}

template <class Record>
inline constexpr auto kFieldInfos = MakeFieldInfos<Record>(
    std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(Record::kFields)>>>());

template <class T>
constexpr TypeInfo MakeTypeInfo() {
  TypeInfo info;
  if constexpr (std::is_same_v<T, bool>) {
    info.kind = Kind::Bool;
  } else if constexpr (std::is_same_v<T, std::string>) {
    info.kind = Kind::String;
  } else if constexpr (std::is_same_v<T, float>) {
    static_assert(std::numeric_limits<float>::is_iec559, "float must be a 32-bit IEEE number");
    info.kind = Kind::Float;
  } else if constexpr (std::is_same_v<T, double>) {
    info.kind = Kind::Double;
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    using U =
        typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    static_assert(std::is_signed_v<U> || sizeof(U) < sizeof(std::int64_t),
                  "unsigned 64-bit fields do not fit the mapper's integer range");
    info.kind = Kind::Integer;
    info.getInteger = &GetInteger<T>;
    info.setInteger = &SetInteger<T>;
    info.minInteger = static_cast<std::int64_t>(std::numeric_limits<U>::min());
    info.maxInteger = static_cast<std::int64_t>(std::numeric_limits<U>::max());
  } else if constexpr (IsVector<T>::value) {
    info.kind = Kind::Array;
    info.element = &kTypeInfo<typename T::value_type>;
    info.size = &VectorSize<T>;
    info.at = &VectorAt<T>;
    info.clear = &VectorClear<T>;
    info.append = &VectorAppend<T>;
  } else if constexpr (IsOptional<T>::value) {
    info.kind = Kind::Optional;
    info.element = &kTypeInfo<typename T::value_type>;
    info.held = &OptionalHeld<T>;
    info.emplace = &OptionalEmplace<T>;
    info.reset = &OptionalReset<T>;
  } else if constexpr (IsStringMap<T>::value) {
    info.kind = Kind::Map;
    info.element = &kTypeInfo<typename T::mapped_type>;
    info.clear = &VectorClear<T>;
    info.insert = &MapInsert<T>;
    info.visit = &MapVisit<T>;
  } else if constexpr (JsonRecord<T>) {
    info.kind = Kind::Record;
    info.fields = kFieldInfos<T>.data();
    info.fieldCount = kFieldInfos<T>.size();
  } else {
    static_assert(kAlwaysFalse<T>, "this type has no JSON form; leave the field out of kFields");
  }
  return info;
}

}  // namespace JsonDetail

namespace Json {

// The deepest nesting of arrays and objects a document may have, the top-level one counting as
// level 1. An empty array or object one level deeper is let through: it holds nothing to read.
inline constexpr int kMaxDepth = 64;

// Reads a whole document into a fresh T; on any error, the error text and no value.
template <class T>
Result<T> Read(std::string_view text) {
  T value{};
  std::string error = JsonDetail::Read(text, &value, JsonDetail::kTypeInfo<T>);
  if (!error.empty()) return Result<T>::Fail(std::move(error));
  return Result<T>::Ok(std::move(value));
}

// The same for a text in a string: when the string has room for the parser's padding after the
// text (ResourceFile::ReadText leaves it), a large document is not copied first.
template <class T, class S>
requires std::same_as<S, std::string> Result<T> Read(const S& text) {
  T value{};
  std::string error = JsonDetail::Read(text, &value, JsonDetail::kTypeInfo<T>, text.capacity() - text.size());
  if (!error.empty()) return Result<T>::Fail(std::move(error));
  return Result<T>::Ok(std::move(value));
}

template <class T>
std::string Write(const T& value, JsonStyle style = JsonStyle::Compact) {
  std::string out;
  JsonDetail::Write(out, &value, JsonDetail::kTypeInfo<T>, style);
  return out;
}

// `text` as a JSON string, quotes included, escaped as Write escapes strings.
std::string Quote(std::string_view text);

}  // namespace Json

}  // namespace Velorin
