#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/rules/LevelText.h"
#include "tools/levelkit/Chapters.h"

namespace tessera::levelkit {

struct GeneratedLevel {
  LevelGrid grid;
  int pieces = 0;
  int cells = 0;                // cells to cover
  std::uint64_t solutions = 0;  // counted up to the generator's limit
};

struct GeneratorOptions {
  std::uint64_t seed = 20240601;
  int candidates = 8;              // valid levels made per slot; the one nearest the slot's difficulty wins
  std::uint64_t countLimit = 200;  // solutions are counted up to this
};

// Makes chapters of levels from a seed: the same seed always gives the same levels. Levels are never
// repeated across the chapters made by one generator (up to turns, mirror images and colours).
class LevelGenerator {
 public:
  explicit LevelGenerator(GeneratorOptions options) : options_(options) {}

  // The chapter's levels in play order, easiest first. `count` overrides the chapter's level count
  // when positive (tests make short chapters).
  std::vector<GeneratedLevel> GenerateChapter(const ChapterSpec& chapter, int count = 0);

 private:
  GeneratorOptions options_;
  std::set<std::string> seen_;
};

}  // namespace tessera::levelkit
