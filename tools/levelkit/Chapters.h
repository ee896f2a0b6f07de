#pragma once

#include <string>
#include <vector>

#include "game/rules/ChapterCatalog.h"
#include "game/rules/Shape.h"

namespace tessera::levelkit {

using tessera::ChapterMode;

// One shipped level resource and what its levels must satisfy.
struct ChapterSpec {
  std::string file;  // resource name under Level/
  ChapterMode mode = ChapterMode::normal;
  int number = 1;  // chapter number within its mode
  int minPieces = 3;
  int maxPieces = 5;
  int levels = 60;
};

// The chapter catalogue's resources in its order, with what their levels must satisfy.
const std::vector<ChapterSpec>& Chapters();

const char* ModeName(ChapterMode mode);
solver::Moves MovesOf(ChapterMode mode);

}  // namespace tessera::levelkit
