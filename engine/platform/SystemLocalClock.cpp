/*
 * Reads the system time and splits it into local calendar fields.
 */
#include "engine/platform/SystemLocalClock.h"

#include <ctime>

namespace engine {

LocalDateTime SystemLocalClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Without a local conversion the reading falls back to UTC.
  if (localtime_r(&now, &local) == nullptr) return CivilFromSeconds(static_cast<std::int64_t>(now));
  // tm_year counts from 1900 and tm_mon from 0.
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::int64_t SystemLocalClock::UnixTime() const { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace engine
