#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "game/rules/LevelDifficulty.h"
#include "game/rules/LevelText.h"

namespace tessera {

// Counts the answers of a level grid in the normal mode (pieces slide) and the rotate mode (pieces
// also turn) as the level checker counts them, up to a cap, and rates each mode's difficulty, on a
// thread of its own so that painting never waits for it. A new grid stops the count that is running:
// only the latest grid's result is ever handed out. The counts are handed out as soon as they are
// known, before the slower difficulty rating, so that the designer reads them without waiting for it.
class SolutionCounter {
 public:
  struct Counts {
    std::uint64_t normal = 0;
    std::uint64_t rotate = 0;
    bool normalCapped = false;  // the count reached the cap: there are at least that many
    bool rotateCapped = false;
    bool rated = false;                   // the difficulties below are worked out; until then they are empty
    solver::Difficulty normalDifficulty;  // tries 0 when the mode has no answer
    solver::Difficulty rotateDifficulty;
    std::uint64_t generation = 0;  // the Start that asked for it
  };

  explicit SolutionCounter(std::uint64_t cap = 1000);
  ~SolutionCounter();
  SolutionCounter(const SolutionCounter&) = delete;
  SolutionCounter& operator=(const SolutionCounter&) = delete;

  std::uint64_t Cap() const { return cap_; }
  // Counts this grid instead of whatever was being counted; returns the request's generation.
  std::uint64_t Start(LevelGrid grid);
  // The counts of the latest Start, once they are done; rated once the difficulties are too.
  std::optional<Counts> Latest() const;
  // Waits for the latest Start's counts and, unless `rated` is false, its difficulties (tests and
  // tools; the game only polls).
  Counts Wait(bool rated = true) const;
  // The generation being counted now, 0 while idle.
  std::uint64_t Counting() const;
  // How many counts were dropped, under way or still waiting, because a newer grid came.
  std::uint64_t Abandoned() const { return abandoned_.load(); }

 private:
  void Work();
  // Each false when a newer grid came first.
  bool CountBoth(const LevelGrid& grid, Counts& counts);
  bool Rate(const LevelGrid& grid, Counts& counts);
  bool Publish(const Counts& counts);

  const std::uint64_t cap_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::optional<LevelGrid> pending_;
  std::uint64_t requested_ = 0;
  std::optional<Counts> done_;
  std::uint64_t counting_ = 0;
  bool quit_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> abandoned_{0};
  std::thread worker_;  // last: it starts once everything above is ready
};

}  // namespace tessera
