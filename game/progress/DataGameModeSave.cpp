/*
 * Builds a chapter with levels numbered from 1 and counts the won ones.
 */
#include "game/progress/DataGameModeSave.h"

#include <spdlog/spdlog.h>

#include <utility>

namespace tessera {

DataGameModeSave::DataGameModeSave(int chapterId, std::string modename, std::string desc, int tounlock, bool islock,
                                   int levelnum)
    : id(chapterId),
      gameModeName(std::move(modename)),
      gameDesc(std::move(desc)),
      gameToUnLock(tounlock),
      isLock(islock),
      levelNum(levelnum) {
  // front() below needs at least one level. With a count of 0 or less the list stays empty, while
  // levelNum keeps the number given.
  if (levelnum < 1) {
    spdlog::warn("[DataGameModeSave] Chapter '{}' built with {} levels; it has none", gameModeName, levelnum);
    return;
  }
  levels.reserve(static_cast<std::size_t>(levelnum));
  for (int k = 1; k <= levelnum; ++k) levels.emplace_back(k, LevelState::isLock);
  levels.front().levelState = LevelState::unLock;
}

int DataGameModeSave::WonLevels() const {
  int won = 0;
  // The comparison adds 1 for a finished level and 0 otherwise.
  for (const DataGameLevelSave& level : levels) won += level.levelState == LevelState::isFinish;
  return won;
}

}  // namespace tessera
