#pragma once

#include "engine/storage/JsonRecord.h"
#include "game/progress/Define.h"

namespace tessera {

// One level of a chapter, or one of the day's three daily levels.
struct DataGameLevelSave {
  int id = 0;  // level number within its chapter or daily catalogue, from 1
  LevelState levelState = LevelState::isLock;

  DataGameLevelSave() = default;  // for reading stored text
  DataGameLevelSave(int levelId, LevelState levelstate);

  friend bool operator==(const DataGameLevelSave&, const DataGameLevelSave&) = default;
};
ENGINE_JSON_RECORD(DataGameLevelSave, id, levelState)

}  // namespace tessera
