#pragma once

#include "engine/storage/JsonRecord.h"

namespace tessera {

// Play counters and the rated flag, stored under "DataStatistics".
struct DataStatisticsSave {
  bool isRated = false;
  int playtimes = 0;
  int wintimes = 0;

  friend bool operator==(const DataStatisticsSave&, const DataStatisticsSave&) = default;
};
ENGINE_JSON_RECORD(DataStatisticsSave, isRated, playtimes, wintimes)

}  // namespace tessera
