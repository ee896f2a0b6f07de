/*
 * Builds a level record, taking number and state unchecked.
 */
#include "game/progress/DataGameLevelSave.h"

namespace tessera {

DataGameLevelSave::DataGameLevelSave(int levelId, LevelState levelstate) : id(levelId), levelState(levelstate) {}

}  // namespace tessera
