#pragma once
// The player's calendar: today's date in the device's local time zone, as a day number (days
// since 1970-01-01, so the difference of two days is a count of days). Tests and automation
// scripts set the date instead; it then stays on that day until it is set again. The set date
// is forgotten when a world is torn down.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace Velorin {

class Calendar {
 public:
  // Today: the set date, else the device clock's local date.
  static int Today();
  // The local date of a moment of the device clock.
  static int LocalDayOf(std::time_t moment);
  // Sets the date (a day number); `Clear` goes back to the device clock.
  static void Set(int day);
  static void Clear();
  static bool isSet();

  // The day number of a civil date, and back (proleptic Gregorian calendar).
  static int DayFromDate(int year, int month, int day);
  // "YYYY-MM-DD" from 1970-01-01 to 9999-12-31, exactly; none for anything else.
  static std::optional<int> ParseDate(std::string_view text);
  static std::string FormatDate(int day);
};

}  // namespace Velorin
