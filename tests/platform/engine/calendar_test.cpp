/*
 * Checks the calendar's conversions between date strings, day numbers counted from 1970-01-01 and
 * moments in local time. Both directions are tried on the same pairs, and malformed or impossible
 * dates must give no value. The time zone and the set day are shared by the whole process, so the
 * second test puts both back.
 */
#include "platform/engine/calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Velorin {
namespace {

TEST(Calendar, DatesAndDayNumbers) {
  struct Case {
    const char* date;
    int day;
  } cases[] = {{"1970-01-01", 0},     {"1970-01-02", 1},     {"2000-02-29", 11016},  {"2000-03-01", 11017},
               {"2027-01-02", 20820}, {"2100-03-01", 47541}, {"9999-12-31", 2932896}};
  for (const Case& c : cases) {
    EXPECT_EQ(Calendar::ParseDate(c.date), c.day) << c.date;
    EXPECT_EQ(Calendar::FormatDate(c.day), c.date);
  }
  for (const char* bad :
       {"", "2027-1-02", "2027-02-29", "2100-02-29", "2027-13-01", "2027-00-10", "2027-01-32", "1969-12-31",
        "2027/01/02", "2027-01-02 ", "+027-01-02", "2027-01-0x"})
    EXPECT_EQ(Calendar::ParseDate(bad), std::nullopt) << bad;
}

// The day is the local calendar's: the same moment is another day east and west of Greenwich.
TEST(Calendar, TodayIsTheLocalDateUnlessOneIsSet) {
  const char* previous = std::getenv("TZ");
  const std::string saved = previous ? previous : "";
  const std::time_t lateOnTheSecond = 20820 * 86400 + 23 * 3600;  // 2027-01-02 23:00 UTC
  // In TZ strings the sign counts westward: JST-9 is nine hours ahead of UTC, HST10 ten hours
  // behind.
  struct Zone {
    const char* tz;
    const char* date;
  } zones[] = {{"UTC0", "2027-01-02"}, {"JST-9", "2027-01-03"}, {"HST10", "2027-01-02"}};
  for (const Zone& z : zones) {
    setenv("TZ", z.tz, 1);
    tzset();
    EXPECT_EQ(Calendar::FormatDate(Calendar::LocalDayOf(lateOnTheSecond)), z.date) << z.tz;
  }
  setenv("TZ", "HST10", 1);
  tzset();
  // 09:00 UTC on the 3rd is 23:00 on the 2nd in this zone.
  EXPECT_EQ(Calendar::FormatDate(Calendar::LocalDayOf(20821 * 86400 + 9 * 3600)), "2027-01-02");
  if (previous)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();

  EXPECT_FALSE(Calendar::isSet());
  EXPECT_EQ(Calendar::Today(), Calendar::LocalDayOf(std::time(nullptr)));
  Calendar::Set(20820);
  EXPECT_EQ(Calendar::Today(), 20820);
  Calendar::Clear();
  EXPECT_FALSE(Calendar::isSet());
}

}  // namespace
}  // namespace Velorin
