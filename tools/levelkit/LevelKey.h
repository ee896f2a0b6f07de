#pragma once

#include <string>

#include "game/rules/LevelText.h"

namespace tessera::levelkit {

// A level with its placement on the board, its mirror images and turns and its piece numbering
// forgotten: two levels with the same key are the same puzzle to a player.
std::string LevelKey(const LevelGrid& grid);

}  // namespace tessera::levelkit
