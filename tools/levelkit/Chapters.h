#pragma once

#include <string>
#include <vector>

#include "game/rules/Shape.h"

namespace tessera::levelkit {

enum class ChapterMode { normal, rotate, daily };

// One shipped level resource and what its levels must satisfy.
struct ChapterSpec {
  std::string file;  // resource name under Level/
  ChapterMode mode = ChapterMode::normal;
  int number = 1;  // chapter number within its mode
  int minPieces = 3;
  int maxPieces = 5;
  int levels = 60;
};

// The 24 resources in catalogue order: 11 normal, 10 rotate and 3 daily chapters. Piece ranges are the
// chapters' descriptions ("block 3 to 5 levels").
const std::vector<ChapterSpec>& Chapters();

const char* ModeName(ChapterMode mode);
solver::Moves MovesOf(ChapterMode mode);

}  // namespace tessera::levelkit
