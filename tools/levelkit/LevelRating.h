#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "game/rules/LevelText.h"
#include "tools/levelkit/Chapters.h"

namespace tessera::levelkit {

// A level as the checker and the generator judge it in its chapter's mode.
struct LevelRating {
  std::uint64_t answers = 0;  // counted up to the limit asked for
  bool exact = false;         // `answers` is the full count
  std::uint64_t difficulty = 0;
};

LevelRating RateLevel(const LevelGrid& grid, GameMode mode, std::uint64_t answerLimit);

// Runs `job(i)` for every i below `count` on up to `threads` threads (0: the machine's, at most 8).
// Each job writes only its own results, so the outcome never depends on the threads.
void ForEachParallel(std::size_t count, int threads, const std::function<void(std::size_t)>& job);

}  // namespace tessera::levelkit
