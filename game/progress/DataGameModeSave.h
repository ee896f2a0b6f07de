#pragma once

#include <string>
#include <vector>

#include "engine/storage/JsonRecord.h"
#include "game/progress/DataGameLevelSave.h"

namespace tessera {

// One chapter of the normal or the rotate mode. Its name is the key every lookup uses.
struct DataGameModeSave {
  int id = 0;  // chapter number within its mode, from 1; picks the chapter's level resource
  std::string gameModeName;
  std::string gameDesc;  // the chapter's piece counts; stored, never shown
  int gameToUnLock = 0;  // normal chapters: star total that opens it; rotate chapters: price in diamonds
  bool isLock = false;
  std::vector<DataGameLevelSave> levels;  // level k at index k - 1
  int levelNum = 0;                       // how many levels the chapter was built with

  DataGameModeSave() = default;  // for reading stored text
  // Levels 1..levelnum, all locked but the first.
  DataGameModeSave(int chapterId, std::string modename, std::string desc, int tounlock, bool islock, int levelnum);

  // Levels won: the chapter's stars.
  int WonLevels() const;

  friend bool operator==(const DataGameModeSave&, const DataGameModeSave&) = default;
};
ENGINE_JSON_RECORD(DataGameModeSave, id, gameModeName, gameDesc, gameToUnLock, isLock, levels, levelNum)

}  // namespace tessera
