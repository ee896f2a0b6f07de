#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/rules/LevelText.h"
#include "tools/levelkit/Chapters.h"

namespace tessera::levelkit {

struct GeneratedLevel {
  LevelGrid grid;
  int pieces = 0;
  int cells = 0;                 // cells to cover
  std::uint64_t answers = 0;     // counted up to the generator's limit, as the checker counts them
  std::uint64_t difficulty = 0;  // the checker's figure
};

struct GeneratorOptions {
  std::uint64_t seed = 20240601;
  int candidates = 8;             // single-answer levels made per slot; the slot's place in the chapter picks one
  std::uint64_t countLimit = 20;  // answers are counted up to this
  int threads = 0;                // 0: as many as the machine has, at most 8; the levels never depend on it
};

// Makes chapters of levels from a seed: the same seed always gives the same levels. Every level has a
// single answer where the chapter's pieces allow one (otherwise the fewest the generator found), and
// levels are never repeated across the chapters made by one generator (up to turns, mirror images and
// colours).
class LevelGenerator {
 public:
  explicit LevelGenerator(GeneratorOptions options) : options_(options) {}

  // The chapter's levels in play order, easiest first. `count` overrides the chapter's level count
  // when positive (tests make short chapters).
  std::vector<GeneratedLevel> GenerateChapter(const ChapterRules& chapter, int count = 0);

  // Levels cut for one slot before the dice give up.
  static constexpr int kAttempts = 3000;
  // Fresh dice for a slot whose single-answer levels all repeat earlier ones.
  static constexpr int kRounds = 4;

  struct Candidate {
    GeneratedLevel level;
    std::string key;
  };

 private:
  struct Slot {
    double progress = 0;              // the slot's place in the chapter, from 0 to 1
    std::vector<Candidate> single;    // single-answer levels, easiest first
    std::optional<Candidate> fewest;  // the level with the fewest answers otherwise
  };
  // Round 0 is the slot's first dice; later rounds are fresh ones for a slot whose levels were all taken.
  Slot MakeSlot(const ChapterRules& chapter, int index, int levels, int round) const;

  GeneratorOptions options_;
  std::set<std::string> seen_;
};

}  // namespace tessera::levelkit
