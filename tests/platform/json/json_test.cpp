/*
 * Drives Json::Read and Json::Write with small records and compares the resulting texts, values
 * and error messages. Each record lists its members in kFields, which serves both directions, so a
 * round trip is a Write, a Read of that text and a comparison with the defaulted operator==.
 * Catalog holds Items and an Item holds a Point, so one document reaches objects in lists in
 * objects, and an error path such as items[0].at.x passes through all of them. The tests share
 * these types but no state, so they can run in any order.
 */
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Velorin {
namespace {

// Written and read as its number, not its name. Star leaves a gap in the values, so a 7 in the
// text cannot be mistaken for the position in the list, which would be 2.
enum class Shape : std::int32_t { Circle = 0, Square = 1, Star = 7 };

struct Point {
  float x = 0;
  float y = 0;

  // Compares the floats with ==, which takes 0 and -0 as equal. Tests that care about the sign of
  // a zero look at the bits or the sign themselves.
  bool operator==(const Point&) const = default;
  static constexpr auto kFields = std::make_tuple(JsonField("x", &Point::x), JsonField("y", &Point::y));
};

struct Item {
  std::string name;
  Shape shape = Shape::Circle;
  Point at;
  std::vector<std::string> tags;
  bool hidden = false;
  const void* cache = nullptr;  // run-time only, not part of the document

  // The comparison includes cache although kFields leaves it out. It holds for a round trip only
  // while the original's cache is null, as a freshly read Item has it.
  bool operator==(const Item&) const = default;
  static constexpr auto kFields = std::make_tuple(
      JsonField("name", &Item::name), JsonField("shape", &Item::shape), JsonField("at", &Item::at),
      JsonField("tags", &Item::tags), JsonField("hidden", &Item::hidden));
};

// Several defaults differ from zero and empty on purpose of the tests: a member missing from the
// document must keep "untitled", 5 or {1.5, 2.5}, which a reader that cleared the record first
// would lose.
struct Catalog {
  std::string title = "untitled";
  std::int32_t count = 5;
  std::int64_t serial = 0;
  double weight = 0;
  Point origin{1.5f, 2.5f};
  std::vector<Item> items;

  bool operator==(const Catalog&) const = default;
  static constexpr auto kFields =
      std::make_tuple(JsonField("title", &Catalog::title), JsonField("count", &Catalog::count),
                      JsonField("serial", &Catalog::serial), JsonField("weight", &Catalog::weight),
                      JsonField("origin", &Catalog::origin), JsonField("items", &Catalog::items));
};

// Picks values that a careless conversion would change: the largest 64-bit integer has more digits
// than a double can hold, and 0.1 and 1.05 have no exact binary form. The second item has an empty
// list and a default Point, so that these are seen written out as well.
Catalog SmallCatalog() {
  Catalog catalog;
  catalog.title = "Bones";
  catalog.count = -3;
  catalog.serial = std::numeric_limits<std::int64_t>::max();
  catalog.weight = 0.1;
  catalog.origin = {0.25f, 1.05f};
  catalog.items.push_back({"femur", Shape::Star, {0.1f, 0.5f}, {"leg", "long"}, true, nullptr});
  catalog.items.push_back({"atlas", Shape::Square, {}, {}, false, nullptr});
  return catalog;
}

TEST(JsonTest, WritesCompactInDeclarationOrder) {
  // Members come in the order of kFields. The float 1.05f must appear as 1.05, not as the digits
  // of its value widened to a double, 1.0499999523162842, and a whole number such as 0 has no
  // decimal point.
  EXPECT_EQ(Json::Write(SmallCatalog()),
            R"({"title":"Bones","count":-3,"serial":9223372036854775807,"weight":0.1,)"
            R"("origin":{"x":0.25,"y":1.05},"items":[)"
            R"({"name":"femur","shape":7,"at":{"x":0.1,"y":0.5},"tags":["leg","long"],"hidden":true},)"
            R"({"name":"atlas","shape":1,"at":{"x":0,"y":0},"tags":[],"hidden":false}]})");
}

TEST(JsonTest, WritesIndentedOneMemberPerLine) {
  // Four spaces for each level and one space after the colon. An empty list stays on the line of
  // its member, and there is no line break after the last brace.
  EXPECT_EQ(Json::Write(SmallCatalog(), JsonStyle::Indented),
            "{\n"
            "    \"title\": \"Bones\",\n"
            "    \"count\": -3,\n"
            "    \"serial\": 9223372036854775807,\n"
            "    \"weight\": 0.1,\n"
            "    \"origin\": {\n"
            "        \"x\": 0.25,\n"
            "        \"y\": 1.05\n"
            "    },\n"
            "    \"items\": [\n"
            "        {\n"
            "            \"name\": \"femur\",\n"
            "            \"shape\": 7,\n"
            "            \"at\": {\n"
            "                \"x\": 0.1,\n"
            "                \"y\": 0.5\n"
            "            },\n"
            "            \"tags\": [\n"
            "                \"leg\",\n"
            "                \"long\"\n"
            "            ],\n"
            "            \"hidden\": true\n"
            "        },\n"
            "        {\n"
            "            \"name\": \"atlas\",\n"
            "            \"shape\": 1,\n"
            "            \"at\": {\n"
            "                \"x\": 0,\n"
            "                \"y\": 0\n"
            "            },\n"
            "            \"tags\": [],\n"
            "            \"hidden\": false\n"
            "        }\n"
            "    ]\n"
            "}");
}

TEST(JsonTest, BothStylesReadBackEqual) {
  const Catalog original = SmallCatalog();
  for (JsonStyle style : {JsonStyle::Compact, JsonStyle::Indented}) {
    // Compares the record and not the text, so the white space of the indented style must have no
    // effect on what is read.
    Result<Catalog> read = Json::Read<Catalog>(Json::Write(original, style));
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), original);
  }
}

TEST(JsonTest, ListsAtTheTopLevelReadAndWrite) {
  std::vector<Point> points{{1, 2}, {0.5f, -0.5f}};
  EXPECT_EQ(Json::Write(points), R"([{"x":1,"y":2},{"x":0.5,"y":-0.5}])");
  // With no elements there is nothing to put on a line of its own, so both styles give the same
  // two characters.
  EXPECT_EQ(Json::Write(std::vector<Point>{}, JsonStyle::Indented), "[]");
  Result<std::vector<Point>> read = Json::Read<std::vector<Point>>(Json::Write(points));
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), points);
}

TEST(JsonTest, IgnoresUnknownMembersAndKeepsDefaultsForMissingOnes) {
  // Unknown members stand at the top level, in an item and in a Point, and before known ones:
  // after skipping "nested" with its lists and objects, the reader must still find "weight". The 2
  // has no decimal point but fills a double.
  Result<Catalog> read = Json::Read<Catalog>(R"({
    "comment": "not a field",
    "items": [ { "extra": {"deep": [1, {"x": "no"}]}, "name": "rib", "CategorySprite": null },
               { "at": { "y": 0.75, "z": [] } } ],
    "nested": [[], {}, [null, true]],
    "weight": 2
  })");
  ASSERT_TRUE(read.ok()) << read.error();
  Catalog expected;
  expected.weight = 2;
  // Two default items, one for each object in the document, of which only the members named there
  // are then changed.
  expected.items.resize(2);
  expected.items[0].name = "rib";
  expected.items[1].at.y = 0.75f;
  EXPECT_EQ(read.value(), expected);
  EXPECT_EQ(read->title, "untitled");
  EXPECT_EQ(read->count, 5);
  EXPECT_EQ(read->origin, (Point{1.5f, 2.5f}));
}

TEST(JsonTest, MemberOrderDoesNotMatterAndALaterDuplicateWins) {
  // "count" and "items" come twice. The second list replaces the first as a whole: if it were
  // merged into the item already read, that item would keep hidden = true from "a".
  Result<Catalog> read =
      Json::Read<Catalog>(R"({"items":[{"hidden":true,"name":"a"}],"origin":{"y":4,"x":3},"title":"T",)"
                          R"("count":1,"items":[{"tags":["x"],"name":"b"}],"count":2})");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->title, "T");
  EXPECT_EQ(read->count, 2);
  EXPECT_EQ(read->origin, (Point{3, 4}));
  ASSERT_EQ(read->items.size(), 1u);
  EXPECT_EQ(read->items[0].name, "b");
  EXPECT_FALSE(read->items[0].hidden);
  EXPECT_EQ(read->items[0].tags, std::vector<std::string>{"x"});
}

struct WithDefaults {
  std::vector<std::int32_t> numbers{1, 2, 3};
  static constexpr auto kFields = std::make_tuple(JsonField("numbers", &WithDefaults::numbers));
};

TEST(JsonTest, AListReplacesTheDefaultContents) {
  // One element must remain. Appending would give 1, 2, 3, 9 and overwriting in place would give
  // 9, 2, 3.
  Result<WithDefaults> read = Json::Read<WithDefaults>(R"({"numbers":[9]})");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->numbers, std::vector<std::int32_t>{9});
}

TEST(JsonTest, WrongTypesNameTheMemberPath) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The path joins member names with dots and puts list indexes, counted from 0, in brackets. The
  // range cases lie just outside or well outside the field: 2147483648 is one more than a 32-bit
  // integer holds, 18446744073709551615 fits 64 bits only without a sign, and 1e39 is above the
  // largest float, about 3.4e38.
  const Case cases[] = {
      {R"({"items":[{},{"hidden":"yes"}]})", "items[1].hidden: expected a boolean, found a string"},
      {R"({"items":[{"at":{"x":"0.5"}}]})", "items[0].at.x: expected a number, found a string"},
      {R"({"items":[{"tags":["a","b",3]}]})", "items[0].tags[2]: expected a string, found a number"},
      {R"({"title":null})", "title: expected a string, found null"},
      {R"({"origin":[1,2]})", "origin: expected an object, found an array"},
      {R"({"items":{}})", "items: expected an array, found an object"},
      {R"({"count":1.5})", "count: expected an integer, found 1.5"},
      {R"({"count":"1"})", "count: expected an integer, found a string"},
      {R"({"count":2147483648})",
       "count: expected an integer from -2147483648 to 2147483647, found 2147483648"},
      {R"({"serial":18446744073709551615})",
       "serial: expected an integer from -9223372036854775808 to 9223372036854775807, found "
       "18446744073709551615"},
      {R"({"items":[{"shape":true}]})", "items[0].shape: expected an integer, found a boolean"},
      {R"({"origin":{"x":1e39}})", "origin.x: the number 1e+39 does not fit a 32-bit float"},
      {R"([1,2])", "top level: expected an object, found an array"},
  };
  for (const Case& c : cases) {
    Result<Catalog> read = Json::Read<Catalog>(c.json);
    EXPECT_FALSE(read.ok()) << c.json;
    EXPECT_EQ(read.error(), c.error) << c.json;
  }
}

TEST(JsonTest, SkipsAByteOrderMark) {
  Result<Catalog> read = Json::Read<Catalog>("\xEF\xBB\xBF{\"title\":\"T\"}");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->title, "T");
}

TEST(JsonTest, IntegralNumbersInFloatingFormFillIntegerFields) {
  // What counts is the value, not the spelling: 2.0 and -1e3 have no fraction and are accepted,
  // while the 1.5 in the test above is refused.
  Result<Catalog> read = Json::Read<Catalog>(R"({"count":2.0,"serial":-1e3})");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->count, 2);
  EXPECT_EQ(read->serial, -1000);
}

TEST(JsonTest, MalformedDocumentsGiveTheBytePositionLineAndColumn) {
  struct Case {
    std::string json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"title":"a","items":[{"name":"b"})", "malformed JSON near byte 34 (line 1, column 35)"},
      {R"({"title":"a"} x)", "malformed JSON near byte 14 (line 1, column 15)"},
      {R"({"title":"a",})", "malformed JSON near byte 13 (line 1, column 14)"},
      {R"({"title" "a"})", "malformed JSON near byte 9 (line 1, column 10)"},
      {R"({"count":12x})", "malformed JSON near byte 9 (line 1, column 10)"},
      {"{\"title\":\"ab\xC3(\"}", "malformed JSON near byte 12 (line 1, column 13)"},
      {"{\"title\":\"\xED\xA0\x80\"}", "malformed JSON near byte 10 (line 1, column 11)"},
      // The byte order mark counts as bytes, not as a column.
      {"\xEF\xBB\xBF{\"title\" 1}", "malformed JSON near byte 12 (line 1, column 10)"},
      // Lines from 1; columns in characters, so "é" and "股" are one each.
      {"{\n  \"title\": \"a\",\n  \"items\": [\n    {\"name\": \"é股\" \"x\"}\n  ]\n}",
       "malformed JSON near byte 52 (line 4, column 19)"},
      {"", "malformed JSON"},
      {R"({"title":"open)", "malformed JSON"},
  };
  for (const Case& c : cases) {
    Result<Catalog> read = Json::Read<Catalog>(c.json);
    ASSERT_FALSE(read.ok()) << c.json;
    // Only the start is compared, so the reason after the place is left open here. The added colon
    // matters for the last two cases: it shows that no position follows "malformed JSON".
    EXPECT_EQ(read.error().rfind(std::string(c.error) + ":", 0), 0u)
        << c.json << "\n  gave: " << read.error();
  }
}

// The whole document is checked, not only the values a record takes: a fault after the top-level
// value, in a member no field takes or after a member of the wrong type is refused as one in a
// value read, with the same message.
TEST(JsonTest, AFaultAnywhereInTheDocumentIsRefusedWithItsPlace) {
  const std::string kStructure =
      "The JSON document has an improper structure: missing or superfluous commas, braces, missing keys, "
      "etc.";
  const std::string kString = "Problem while parsing a string";
  const std::string kNumber = "Problem while parsing a number";
  // Fits only faults on the first line with nothing but single-byte characters before them, where
  // the column is the byte plus one: at(13) gives byte 13, column 14.
  auto at = [](int byte) {
    return "malformed JSON near byte " + std::to_string(byte) + " (line 1, column " +
           std::to_string(byte + 1) + "): ";
  };
  auto atom = [](char letter) {
    return std::string("Problem while parsing an atom starting with the letter '") + letter + "'";
  };
  struct Case {
    std::string json;
    std::string error;
  };
  // Where the place falls depends on the fault. A bad number or atom is named at its first byte,
  // as the 01 at byte 5. A bad escape is named after its string: in "a\qb" the quotes are at bytes
  // 11 and 16 and the message says 17. For depth, the outer object is level 1, so of the brackets
  // that start at byte 5 the 64th opens level 65, at byte 5 + 63 = 68.
  const Case cases[] = {
      // After the top-level value, or with it left open.
      {R"({"title":"a"}})", at(13) + kStructure},
      {R"({"title":"a"}{})", at(13) + kStructure},
      {R"({"title":"a"} 1)", at(14) + kStructure},
      {R"([1,2] x)", at(6) + kStructure},
      {R"({"items":[{"name":"b"})", at(22) + kStructure},
      {R"({"nested":[1,2)", at(13) + kStructure},
      {R"({"nested":{"a":)", at(15) + kStructure},
      // In members that no field takes, and in member names.
      {R"({"comment":"a\qb","title":"t"})", at(17) + kString},
      {R"({"comment":"\ud800","title":"t"})", at(19) + kString},
      {R"({"ti\qtle":1})", at(11) + kString},
      {R"({"x":tru})", at(5) + atom('t')},
      {R"({"x":[true,fals]})", at(11) + atom('f')},
      {R"({"x":nulll})", at(5) + atom('n')},
      {R"({"x":01})", at(5) + kNumber},
      {R"({"x":1e})", at(5) + kNumber},
      {R"({"x":123456789012345678901234567890})", at(5) + kNumber},
      {R"({"x":[1,2}})", at(9) + kStructure},
      {R"({"x":{"a":1]})", at(11) + kStructure},
      {R"({"x":[1 2]})", at(8) + kStructure},
      {R"({"x":{"a" 1}})", at(10) + kStructure},
      {R"({"x":[1,]})", at(8) + kStructure},
      {R"({"x":{1:2}})", at(6) + kStructure},
      {"{\"x\":\"a\x01\"}",
       "malformed JSON: Within strings, some characters must be escaped, we found unescaped characters"},
      {"{\"x\":[\"\xFF\"]}", at(7) + "The input is not valid UTF-8"},
      {"{\"x\":" + std::string(64, '[') + "1" + std::string(64, ']') + "}",
       "JSON nested deeper than 64 levels at byte 68 (line 1, column 69)"},
      // A member of the wrong type comes before the fault: the fault is what is reported.
      {R"({"count":"1","x":[1 2]})", at(20) + kStructure},
      {R"({"count":"1","x":"\q"})", at(21) + kString},
      {R"({"count":tru})", at(9) + atom('t')},
      {R"({"items":[{"hidden":"no"}],"x":[)" + std::string(64, '[') + "1" + std::string(64, ']') + "]}",
       "JSON nested deeper than 64 levels at byte 94 (line 1, column 95)"},
      // At the top level.
      {"", "malformed JSON: Empty: no JSON found"},
      {"  ", "malformed JSON: Empty: no JSON found"},
      {"nul", at(0) + atom('n')},
      {"5", "top level: expected an object, found a number"},
  };
  for (const Case& c : cases) {
    Result<Catalog> read = Json::Read<Catalog>(c.json);
    ASSERT_FALSE(read.ok()) << c.json;
    EXPECT_EQ(read.error(), c.error) << c.json;
  }
  // A value standing alone is checked as one inside a document.
  EXPECT_EQ(Json::Read<bool>("false.").error(), at(0) + atom('f'));
  // The place is the start of the first string, not that of the second one, which is the text too
  // many.
  EXPECT_EQ(Json::Read<std::string>("\"a\" \"b\"").error(), at(0) + kStructure);
  // White space around a value standing alone is no fault.
  EXPECT_EQ(Json::Read<std::int32_t>(" 7 ").value(), 7);
  // An escaped member name is the name it spells.
  EXPECT_EQ(Json::Read<Catalog>(R"({"ti\u0074le":"T"})").value().title, "T");
}

// A string with room for the parser's padding is read where it stands; what lies in that room
// (here the end of a longer text it held before) is never taken for part of the document.
TEST(JsonTest, ATextReadInPlaceEndsWhereTheStringEnds) {
  const std::string whole = R"({"title":"a","items":[{"name":"b"}]})";
  // With one character cut, the terminator takes the place of the closing brace. With two cut, it
  // takes that of the bracket, and the old brace still lies behind it in the spare room.
  for (std::size_t cut : {whole.size(), whole.size() - 1, whole.size() - 2}) {
    SCOPED_TRACE(cut);
    std::string text;
    // Reserved before the assignment, so that the copy of the text and the later resize both leave
    // the spare room in place.
    text.reserve(whole.size() + JsonDetail::ReadPadding());
    text = whole;
    text.resize(cut);
    ASSERT_GE(text.capacity() - text.size(), JsonDetail::ReadPadding());
    Result<Catalog> inPlace = Json::Read<Catalog>(text);
    // A string_view says nothing about room behind its end, so this call cannot rely on it. Both
    // ways must give the same error text.
    Result<Catalog> copied = Json::Read<Catalog>(std::string_view(text));
    EXPECT_EQ(inPlace.ok(), cut == whole.size()) << inPlace.error();
    EXPECT_EQ(inPlace.error(), copied.error());
  }
}

// Every number reads as the nearest double, however many digits it has; a fraction too small for
// a double reads as zero with its sign.
TEST(JsonTest, NumbersReadAsTheNearestDouble) {
  struct Case {
    const char* json;
    double weight;
  };
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one below;
  // 18446744073709551615 is 2^64 - 1 and goes up to 2^64. A plain -0 is an integer and loses its
  // sign, whereas -1e-400 keeps it.
  const Case cases[] = {
      {R"({"weight":-0.123456789012345678901230})", -0.12345678901234568},
      {R"({"weight":0.00000000000000000000000000001234567890123456789})", 1.2345678901234567e-29},
      {R"({"weight":123456789012345678901234567890.5})", 1.2345678901234568e+29},
      {R"({"weight":18446744073709551615})", 18446744073709551616.0},
      {R"({"weight":9007199254740993})", 9007199254740992.0},
      {R"({"weight":4.9e-324})", 4.9406564584124654e-324},
      {R"({"weight":1e-400})", 0.0},
      {R"({"weight":-1e-400})", -0.0},
      {R"({"weight":-0})", 0.0},
  };
  for (const Case& c : cases) {
    Result<Catalog> read = Json::Read<Catalog>(c.json);
    ASSERT_TRUE(read.ok()) << c.json << ": " << read.error();
    EXPECT_EQ(read->weight, c.weight) << c.json;
    // Needed besides the comparison above, which takes 0.0 and -0.0 as equal.
    EXPECT_EQ(std::signbit(read->weight), std::signbit(c.weight)) << c.json;
  }
  // The message shows the number as a double in its shortest form, not with the digits of the
  // document.
  EXPECT_EQ(Json::Read<Catalog>(R"({"count":-0.92233720368547758080})").error(),
            "count: expected an integer, found -0.9223372036854776");
  EXPECT_EQ(Json::Read<Catalog>(R"({"count":-0})").value().count, 0);
}

TEST(JsonTest, ATextInUtf16OrUtf32SaysItIsNotUtf8AndWhichItLooksLike) {
  const std::string json = R"({"title":"a"})";
  // Puts each character in a unit of the given width, with zeros in the other bytes: '{' becomes
  // 7B 00 in little-endian UTF-16 and 00 7B in big-endian. This works because the document is pure
  // ASCII.
  auto widen = [&](int width, bool big, std::string bom) {
    std::string out = std::move(bom);
    for (char c : json) {
      std::string unit(static_cast<std::size_t>(width), '\0');
      unit[big ? unit.size() - 1 : 0] = c;
      out += unit;
    }
    return out;
  };
  struct Case {
    std::string text;
    const char* looksLike;
  };
  // The 4-byte marks are given with their length, since a literal taken as a C string would end at
  // its first zero. The little-endian UTF-32 mark starts with the two bytes of the UTF-16 one, so
  // the two must be told apart by what follows. Without a mark only the position of the zeros is
  // left to go by.
  const Case cases[] = {
      {widen(2, false, "\xFF\xFE"), "UTF-16 (little-endian)"},
      {widen(2, true, "\xFE\xFF"), "UTF-16 (big-endian)"},
      {widen(2, false, ""), "UTF-16 (little-endian)"},
      {widen(2, true, ""), "UTF-16 (big-endian)"},
      {widen(4, false, std::string("\xFF\xFE\0\0", 4)), "UTF-32 (little-endian)"},
      {widen(4, true, std::string("\0\0\xFE\xFF", 4)), "UTF-32 (big-endian)"},
      {widen(4, false, ""), "UTF-32 (little-endian)"},
      {widen(4, true, ""), "UTF-32 (big-endian)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.looksLike);
    Result<Catalog> read = Json::Read<Catalog>(c.text);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(),
              std::string("not UTF-8: the text looks like ") + c.looksLike + "; save it as UTF-8");
  }
}

TEST(JsonTest, StringsRoundTripThroughTheReader) {
  std::string every;
  // Starts with the zero byte, so a writer or reader that took the text for a C string would lose
  // everything after it.
  for (int c = 0; c < 0x20; ++c) every += static_cast<char>(c);
  every += "\"\\/\x7F";
  const std::string texts[] = {
      every,
      "العظم الفخذي",         // Arabic
      "股骨 \"长骨\"\n",      // Chinese with escapes around it
      "Ключица 🦴",  // Cyrillic and a four-byte sequence
      "",
  };
  for (const std::string& text : texts) {
    Item item;
    item.name = text;
    // The same text as a list element, and twice, so that the end of one string and the start of
    // the next are tested too.
    item.tags = {text, text};
    std::string json = Json::Write(item);
    Result<Item> read = Json::Read<Item>(json);
    ASSERT_TRUE(read.ok()) << read.error() << "\n  in: " << json;
    EXPECT_EQ(read->name, text);
    EXPECT_EQ(read->tags, item.tags);
  }
}

TEST(JsonTest, EscapesOnlyWhatJsonRequires) {
  Item item;
  item.name = "a\"b\\c\nd\te\x01\x1F\r\b\f/é股";
  std::string json = Json::Write(item);
  // Cuts the text before the second member, so that only the name is compared.
  EXPECT_EQ(json.substr(0, json.find(",\"shape\"")), R"({"name":"a\"b\\c\nd\te\u0001\u001f\r\b\f/é股")");
}

TEST(JsonTest, FloatsUseTheShortestFormThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  };
  // Negative zero is written as -0.0 because a plain -0 would read back as positive zero. The
  // smallest float is about 1.4e-45, but the single digit of 1e-45 is enough to find it again.
  // Exponents have at least two digits, as in 1e-07.
  const Case cases[] = {
      {0.1f, "0.1"},
      {1.05f, "1.05"},
      {0.25f, "0.25"},
      {1e-7f, "1e-07"},
      {3.4e38f, "3.4e+38"},
      {-0.0f, "-0.0"},
      {16777216.0f, "16777216"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {-std::numeric_limits<float>::max(), "-3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const Case& c : cases) {
    Point point{c.value, 0};
    std::string json = Json::Write(point);
    EXPECT_EQ(json, std::string(R"({"x":)") + c.text + R"(,"y":0})");
    Result<Point> read = Json::Read<Point>(json);
    ASSERT_TRUE(read.ok()) << read.error();
    // Compares the bits, so that a lost sign of zero is noticed.
    EXPECT_EQ(std::memcmp(&read->x, &c.value, sizeof(float)), 0) << c.text;
  }
}

// An answer whose members depend on the case: optional members only when they hold a value,
// and an object keyed by names the record does not know in advance.
struct Answer {
  std::string id;
  // A std::map keeps its keys sorted, so the members are written in key order, whatever order they
  // were added in.
  std::map<std::string, std::string> ids;
  std::optional<std::int64_t> score;
  std::optional<Point> at;
  std::map<std::string, Point> places;

  bool operator==(const Answer&) const = default;
  static constexpr auto kFields = std::make_tuple(
      JsonField("id", &Answer::id), JsonField("ids", &Answer::ids), JsonField("score", &Answer::score),
      JsonField("at", &Answer::at), JsonField("places", &Answer::places));
};

TEST(JsonTest, OptionalMembersAndMapsReadAndWrite) {
  // The two empty optionals leave no trace in the text, while an empty map is still written as {}.
  Answer bare{"a", {}, std::nullopt, std::nullopt, {}};
  EXPECT_EQ(Json::Write(bare), R"({"id":"a","ids":{},"places":{}})");
  // FB is listed before AB here but comes after it in the expected text.
  Answer full{"b", {{"FB", "7"}, {"AB", "1"}}, 40, Point{1, 2}, {{"x", Point{0, 0.5f}}}};
  const std::string text = Json::Write(full);
  EXPECT_EQ(text, R"({"id":"b","ids":{"AB":"1","FB":"7"},"score":40,"at":{"x":1,"y":2},)"
                  R"("places":{"x":{"x":0,"y":0.5}}})");
  EXPECT_EQ(Json::Read<Answer>(text).value(), full);
  EXPECT_EQ(Json::Read<Answer>(Json::Write(bare)).value(), bare);
  // For an optional member null means no value; for a plain one, such as Catalog's title, it is an
  // error.
  EXPECT_FALSE(Json::Read<Answer>(R"({"score":null})").value().score);
  auto wrong = Json::Read<Answer>(R"({"ids":{"FB":7}})");
  ASSERT_FALSE(wrong);
  // A map key appears in the path just as a member name does.
  EXPECT_EQ(wrong.error(), "ids.FB: expected a string, found a number");
  EXPECT_EQ(Json::Read<Answer>(Json::Write(full, JsonStyle::Indented)).value(), full);
  // The result includes the enclosing quotes, so it can be put into a document as a complete
  // value.
  EXPECT_EQ(Json::Quote("say \"hi\"\n"), R"("say \"hi\"\n")");
}

TEST(JsonTest, NonFiniteNumbersWriteNull) {
  // JSON has no spelling for NaN or infinity; null keeps the document valid, but which of the two
  // it was is lost.
  Point point{std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()};
  EXPECT_EQ(Json::Write(point), R"({"x":null,"y":null})");
}

}  // namespace
}  // namespace Velorin
