/*
 * Turns civil dates into day numbers and back, and tells which day it is. A date set by hand sits
 * in one function-local optional that Today reads before the clock. Clock time is split into local
 * year, month and day first, so the number changes at local midnight.
 */
#include "platform/engine/calendar.h"

#include <charconv>
#include <cstdio>

#include "platform/engine/statics.h"

namespace Velorin {

namespace {

// The first call registers the reset hook, so it is added only once.
std::optional<int>& SetDay() {
  static std::optional<int> day = [] {
    Statics::OnReset([] { SetDay().reset(); });
    return std::optional<int>();
  }();
  return day;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

int Calendar::Today() {
  if (SetDay()) return *SetDay();
  return LocalDayOf(std::time(nullptr));
}

int Calendar::LocalDayOf(std::time_t moment) {
  std::tm local{};
  // Without a local time, the day is counted in UTC.
  if (!localtime_r(&moment, &local)) return static_cast<int>(moment / 86400);
  return DayFromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void Calendar::Set(int day) { SetDay() = day; }
void Calendar::Clear() { SetDay().reset(); }
bool Calendar::isSet() { return SetDay().has_value(); }

// Days from civil, after H. Hinnant's algorithm: the year starts in March, so the leap day is
// the last day of its year.
int Calendar::DayFromDate(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  // Subtracting 399 makes the division round down for negative years: -1 gives era -1, yearOfEra
  // 399.
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = year - era * 400;
  // March counts as month 0, so 1 January is day 306: (153 * 10 + 2) / 5.
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

std::optional<int> Calendar::ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&text](std::size_t at, std::size_t length, int& out) {
    // from_chars would accept a minus sign or stop early, so every character is checked first.
    for (std::size_t i = at; i < at + length; ++i)
      if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + at, text.data() + at + length, out);
    return true;
  };
  int year = 0, month = 0, day = 0;
  if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return std::nullopt;
  // The month is checked before DaysInMonth uses it as an index.
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  return DayFromDate(year, month, day);
}

std::string Calendar::FormatDate(int day) {
  // Civil from days, the inverse of DayFromDate.
  const int z = day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int dayOfEra = z - era * 146097;
  // Takes the leap days out before dividing, so the era's last day, 146096, still gives year 399.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int mp = (5 * dayOfYear + 2) / 153;
  const int d = dayOfYear - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  const int y = yearOfEra + era * 400 + (m <= 2 ? 1 : 0);
  char out[40];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d", y, m, d);
  return out;
}

}  // namespace Velorin
