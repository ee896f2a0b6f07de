#pragma once

#include <atomic>
#include <cstdint>

#include "game/rules/LevelPuzzle.h"
#include "game/rules/Shape.h"

namespace tessera::solver {

// How hard a level feels: the placements a careful player tries to find its answer and rule out any
// other, when they always work on the most constrained spot first — the cell that the fewest pieces
// can still cover, or the piece that fits the fewest places. A level whose every step is forced costs
// one try per piece; every guess that leads nowhere adds the tries it took to see that.
//
// The search is exhaustive and picks its spot from the position alone, so the figure depends only on
// the level: neither the piece numbers nor the order of the pieces change it.
struct Difficulty {
  std::uint64_t tries = 0;
  bool complete = false;  // false when `cap` was reached or the search was stopped: `tries` is a lower bound
};

inline constexpr std::uint64_t kDifficultyCap = 2'000'000;

Difficulty RateDifficulty(const LevelPuzzle& puzzle, Moves moves, std::uint64_t cap = kDifficultyCap,
                          const std::atomic<bool>* stop = nullptr);

}  // namespace tessera::solver
