#pragma once

#include "engine/storage/JsonRecord.h"

namespace tessera {

// The audio switches, stored under "DataSettingSave".
struct DataSettingSave {
  bool sound = true;
  bool music = true;

  friend bool operator==(const DataSettingSave&, const DataSettingSave&) = default;
};
ENGINE_JSON_RECORD(DataSettingSave, sound, music)

}  // namespace tessera
