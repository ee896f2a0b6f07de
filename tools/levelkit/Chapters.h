#pragma once

#include <string>
#include <vector>

#include "game/rules/ChapterCatalog.h"
#include "game/rules/Shape.h"

namespace tessera::levelkit {

using tessera::GameMode;

// One shipped level resource and what its levels must satisfy.
struct ChapterRules {
  std::string file;  // resource name under Level/
  GameMode mode = GameMode::normal;
  int number = 1;  // chapter number within its mode
  int minPieces = 3;
  int maxPieces = 5;
  int levels = 60;
};

// The chapter catalogue's resources in its order, with what their levels must satisfy.
const std::vector<ChapterRules>& Chapters();

const char* ModeName(GameMode mode);
solver::Moves MovesOf(GameMode mode);

}  // namespace tessera::levelkit
