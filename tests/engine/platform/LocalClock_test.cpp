/*
 * Checks the two clocks that give the game its local date. FixedLocalClock is set and advanced by
 * hand, which tests the calendar arithmetic in both directions and its agreement with Unix time.
 * SystemLocalClock is read under a temporarily changed TZ variable, to show that it follows the
 * local zone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/platform/FixedLocalClock.h"
#include "engine/platform/SystemLocalClock.h"

namespace engine {
namespace {

struct ClockStep {
  LocalDateTime from;
  std::int64_t seconds;
  LocalDateTime to;
};

TEST(FixedLocalClock, AdvanceCrossesMonthAndYearEnds) {
  // The last row crosses a whole month: from 31 January, 28 days reach 28 February 2023 and the
  // other 2 reach 2 March.
  const ClockStep steps[] = {
      {{2023, 1, 31, 23, 59, 59}, 1, {2023, 2, 1, 0, 0, 0}},
      {{2023, 2, 28, 12, 0, 0}, 86400, {2023, 3, 1, 12, 0, 0}},   // not a leap year
      {{2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},  // leap year
      {{2100, 2, 28, 0, 0, 0}, 86400, {2100, 3, 1, 0, 0, 0}},     // century, not leap
      {{2000, 2, 28, 0, 0, 0}, 86400, {2000, 2, 29, 0, 0, 0}},    // 400-year leap
      {{2023, 4, 30, 8, 0, 0}, 86400, {2023, 5, 1, 8, 0, 0}},
      {{2023, 12, 31, 23, 0, 0}, 3600, {2024, 1, 1, 0, 0, 0}},
      {{2024, 3, 1, 0, 0, 0}, -1, {2024, 2, 29, 23, 59, 59}},  // backwards over a month start
      {{2024, 1, 1, 0, 0, 0}, -86400, {2023, 12, 31, 0, 0, 0}},
      {{2023, 1, 31, 10, 0, 0}, 30LL * 86400, {2023, 3, 2, 10, 0, 0}},
  };
  for (const ClockStep& s : steps) {
    FixedLocalClock clock(s.from);
    EXPECT_EQ(clock.Now(), s.from);
    clock.Advance(s.seconds);
    const LocalDateTime now = clock.Now();
    EXPECT_EQ(now, s.to) << s.from.year << "-" << s.from.month << "-" << s.from.day << " + " << s.seconds << "s gave "
                         << now.year << "-" << now.month << "-" << now.day << " " << now.hour << ":" << now.minute
                         << ":" << now.second;
  }
}

TEST(FixedLocalClock, UnixTimeMatchesTheCalendar) {
  FixedLocalClock clock({2024, 1, 1, 0, 0, 0});
  // 1 January 2024 is 19723 days after the epoch, and 19723 * 86400 = 1704067200.
  EXPECT_EQ(clock.UnixTime(), 1704067200);
  clock.Set({1970, 1, 1, 0, 0, 0});
  EXPECT_EQ(clock.UnixTime(), 0);
  // A time before the epoch must round down to the previous day, not towards zero.
  clock.SetUnixTime(-1);
  EXPECT_EQ(clock.Now(), (LocalDateTime{1969, 12, 31, 23, 59, 59}));
}

TEST(FixedLocalClock, SetCarriesOutOfRangeFields) {
  // February 2023 has 28 days, so day 30 is two days past its end: 2 March.
  FixedLocalClock clock({2023, 2, 30, 0, 0, 0});
  EXPECT_EQ(clock.Now(), (LocalDateTime{2023, 3, 2, 0, 0, 0}));
  clock.Set({2023, 13, 1, 0, 0, 0});
  EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 1, 1, 0, 0, 0}));
  // Month 0 is the month before January, so it borrows from the year.
  clock.Set({2023, 0, 1, 0, 0, 0});
  EXPECT_EQ(clock.Now(), (LocalDateTime{2022, 12, 1, 0, 0, 0}));
}

// The day of the month decides the daily rollover, so the system clock must read the local zone, not UTC.
TEST(SystemLocalClock, ReadsTheLocalTimeZone) {
  const char* old = std::getenv("TZ");
  // Copied, because the pointer from getenv may stop being valid once setenv changes the variable.
  const std::string saved = old != nullptr ? old : "";
  setenv("TZ", "UTC-14", 1);  // POSIX sign: fourteen hours east of UTC, so the date usually differs
  tzset();
  SystemLocalClock clock;
  // The two Unix readings bracket the local one, so the check holds even if a second ticks over
  // between the calls.
  const std::int64_t before = clock.UnixTime();
  const LocalDateTime now = clock.Now();
  const std::int64_t after = clock.UnixTime();
  // Local time runs 14 hours ahead of UTC here, so taking them off must land between the two
  // readings.
  const std::int64_t asUtc = SecondsFromCivil(now) - 14 * 3600;
  EXPECT_GE(asUtc, before);
  EXPECT_LE(asUtc, after);
  // TZ is removed if it was absent, since an empty value can mean a different zone from an unset
  // one.
  if (old != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace engine
