#pragma once

namespace tessera {

// The game's three modes. The numbers are written into save records, so a value once shipped never
// changes meaning.
enum class GameMode : int { normal = 0, daily = 1, rotate = 2 };

}  // namespace tessera
