#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "game/rules/LevelText.h"
#include "game/rules/Shape.h"

namespace tessera::solver {

// How many answers a level has as a player tells them apart: pieces of the same shape are
// interchangeable, and where pieces turn, an answer turned together with a board that the turn carries
// onto itself is the same answer.
struct AnswerCount {
  std::uint64_t answers = 0;  // exact when `exhaustive`; otherwise at least this many
  bool exhaustive = false;
  bool stopped = false;  // asked to stop first: `answers` means nothing
  int boardTurns = 1;    // the quarter-turn positions that carry the board onto itself (1, 2 or 4)
};

// The quarter turns (from 0 to 3, 0 first) that carry the visible board, its open and locked cells
// about the centre of their box, onto itself.
std::vector<int> BoardTurns(const LevelGrid& grid);

// Counts up to `limit` answers of the grid's level with `moves`. Only turning moves see the board's
// turns; by translation a turned answer is another one, as it is played. Another thread may set
// `stop` to end the count early.
AnswerCount CountAnswers(const LevelGrid& grid, Moves moves, std::uint64_t limit,
                         const std::atomic<bool>* stop = nullptr);

}  // namespace tessera::solver
