#pragma once

#include <cstdint>

namespace engine {

// A wall-clock reading in the player's time zone. Game logic asks a LocalClock instead of the OS so that
// tests can pin the date (daily rollover, login streaks).
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalDateTime Now() const = 0;
  virtual std::int64_t UnixTime() const = 0;
};

// Calendar arithmetic on the proleptic Gregorian calendar, independent of any time zone.
std::int64_t DaysFromCivil(int year, int month, int day);
LocalDateTime CivilFromSeconds(std::int64_t secondsSinceEpoch);
// Out-of-range fields carry over (month 13 is January of the next year, February 30 is March 1 or 2).
std::int64_t SecondsFromCivil(const LocalDateTime& t);

}  // namespace engine
