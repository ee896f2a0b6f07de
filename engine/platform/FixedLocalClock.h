#pragma once

#include "engine/platform/LocalClock.h"

namespace engine {

// A clock that only moves when told to. Its local zone is UTC, so Now() and UnixTime() always agree.
class FixedLocalClock final : public LocalClock {
 public:
  FixedLocalClock() = default;
  explicit FixedLocalClock(const LocalDateTime& t) { Set(t); }

  LocalDateTime Now() const override { return CivilFromSeconds(_seconds); }
  std::int64_t UnixTime() const override { return _seconds; }

  // Out-of-range fields carry over, as mktime does: day 32 of January is February 1.
  void Set(const LocalDateTime& t) { _seconds = SecondsFromCivil(t); }
  void SetUnixTime(std::int64_t seconds) { _seconds = seconds; }
  void Advance(std::int64_t seconds) { _seconds += seconds; }

 private:
  std::int64_t _seconds = 0;
};

}  // namespace engine
