#include "content/tools/numeric_comparer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_world.h"

namespace Velorin {
namespace {

class NumericComparerTest : public Testing::TestWorld {};

int Sign(int n) { return (n > 0) - (n < 0); }

TEST_F(NumericComparerTest, OrdersByTextThenByNumber) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"x9", "x10", -1},
      {"img2", "img10", -1},
      {"a1b", "a1c", 0},                  // text after the last number plays no part
      {"abc", "xyz", 0},                  // nor does text without numbers
      {"a01", "a1", 0},                   // numbers compare by value
      {"b1", "a2", 1},                    // the text before a number decides first
      {"x2y1", "x2y10", -1},              // piece by piece
      {"x1", "x1y2", 0},                  // a runs out first
      {"x1y2", "x1", 0},                  // b runs out first
      {"n4294967296", "n4294967295", 1},  // beyond 32 bits
      {"n99999999999999999999", "n100000000000000000000", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(ns::NumericComparer::Compare(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(ns::NumericComparer::Compare(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
  }
  EXPECT_EQ(ns::NumericComparer::Compare("x12", "x5"), 7) << "the difference of the numbers";
}

TEST_F(NumericComparerTest, SortsValuesByTheirTextForms) {
  EXPECT_LT(ns::NumericComparer::Compare(9, 10), 0);
  std::vector<std::string> names{"slide10.jpg", "slide9.jpg", "slide1.jpg", "slide2.jpg"};
  std::stable_sort(names.begin(), names.end(), ns::NumericComparer{});
  EXPECT_EQ(names, (std::vector<std::string>{"slide1.jpg", "slide2.jpg", "slide9.jpg", "slide10.jpg"}));
}

}  // namespace
}  // namespace Velorin
