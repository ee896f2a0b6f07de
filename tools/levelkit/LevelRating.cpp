/*
 * Counts a level's answers and measures its difficulty, and shares numbered jobs among threads
 * through one atomic counter.
 */
#include "tools/levelkit/LevelRating.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "game/rules/AnswerCount.h"
#include "game/rules/LevelDifficulty.h"

namespace tessera::levelkit {

LevelRating RateLevel(const LevelGrid& grid, GameMode mode, std::uint64_t answerLimit) {
  const solver::Moves moves = MovesOf(mode);
  const solver::AnswerCount count = solver::CountAnswers(grid, moves, answerLimit);
  LevelRating rating;
  rating.answers = count.answers;
  rating.exact = count.exhaustive;
  // Difficulty stays 0 when no answer was found.
  if (count.answers > 0) rating.difficulty = solver::RateDifficulty(solver::PuzzleFromGrid(grid), moves).tries;
  return rating;
}

void ForEachParallel(std::size_t count, int threads, const std::function<void(std::size_t)>& job) {
  // hardware_concurrency may return 0 when the figure is unknown, hence the floor of one.
  int n = threads > 0 ? threads : int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  n = int(std::min<std::size_t>(std::size_t(n), std::max<std::size_t>(count, 1)));
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // Each increment hands an index to a single worker, so quick workers simply take more.
    for (std::size_t i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < n; ++t) pool.emplace_back(work);
  // The caller is the nth worker: with n = 1 no thread is started.
  work();
  for (std::thread& t : pool) t.join();
}

}  // namespace tessera::levelkit
