/*
 * Converts between calendar dates and seconds since 1970 with integer arithmetic alone. Both
 * directions count days in 400-year eras of 146097 days and start the year in March, which puts
 * the leap day last.
 */
#include "engine/platform/LocalClock.h"

namespace engine {

namespace {

// Rounds down where plain division rounds towards zero: second -1 falls on day -1 at 23:59:59, not
// on day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

// Howard Hinnant's days_from_civil: exact for every Gregorian date, no table of month lengths to get wrong.
std::int64_t DaysFromCivil(int year, int month, int day) {
  std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  // March is 0 and February 11; the next line gives the days before that month, such as 31 for
  // April.
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 shifts day 0 to 1970-01-01: that date gives 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

LocalDateTime CivilFromSeconds(std::int64_t secondsSinceEpoch) {
  const std::int64_t days = FloorDiv(secondsSinceEpoch, 86400);
  const std::int64_t secs = secondsSinceEpoch - days * 86400;
  const std::int64_t z = days + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  LocalDateTime t;
  t.year = static_cast<int>(y);
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  t.hour = static_cast<int>(secs / 3600);
  t.minute = static_cast<int>((secs % 3600) / 60);
  t.second = static_cast<int>(secs % 60);
  return t;
}

std::int64_t SecondsFromCivil(const LocalDateTime& t) {
  const std::int64_t monthIndex = static_cast<std::int64_t>(t.month) - 1;
  const std::int64_t year = t.year + FloorDiv(monthIndex, 12);
  // Month 0 has index -1, which becomes December of the year before.
  const int month = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
  // The day is added as an offset from the 1st, so any day number carries over.
  const std::int64_t days = DaysFromCivil(static_cast<int>(year), month, 1) + (t.day - 1);
  return days * 86400 + static_cast<std::int64_t>(t.hour) * 3600 + static_cast<std::int64_t>(t.minute) * 60 + t.second;
}

}  // namespace engine
