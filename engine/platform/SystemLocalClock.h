#pragma once

#include "engine/platform/LocalClock.h"

namespace engine {

// The OS clock read in the process's local time zone (TZ on desktop, the device setting on Android).
class SystemLocalClock final : public LocalClock {
 public:
  LocalDateTime Now() const override;
  std::int64_t UnixTime() const override;
};

}  // namespace engine
