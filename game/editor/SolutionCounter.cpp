/*
 * Runs one worker thread that counts and then rates the newest grid handed to it. Start leaves the
 * grid in a one-place slot and raises the stop flag; the worker takes it, counts both modes,
 * publishes, rates them and publishes again. The mutex guards the slot, the generation numbers and
 * the result, while the searches run outside it and watch only the atomic flag. A result is
 * current only while its generation equals the latest request.
 */
#include "game/editor/SolutionCounter.h"

#include "game/rules/AnswerCount.h"
#include "game/rules/LevelPuzzle.h"

namespace tessera {

SolutionCounter::SolutionCounter(std::uint64_t cap) : cap_(cap), worker_([this] { Work(); }) {}

// Raising the stop flag cuts a running search short, so the join need not wait for it to finish.
// The worker tests quit_ before the slot, so a grid still waiting is left uncounted.
SolutionCounter::~SolutionCounter() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    stop_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

std::uint64_t SolutionCounter::Start(LevelGrid grid) {
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    // A grid still waiting for the worker is dropped as surely as one being counted.
    if (pending_) ++abandoned_;
    pending_ = std::move(grid);
    generation = ++requested_;
    stop_ = true;
  }
  changed_.notify_all();
  return generation;
}

std::optional<SolutionCounter::Counts> SolutionCounter::Latest() const {
  std::lock_guard lock(mutex_);
  if (done_ && done_->generation == requested_) return done_;
  return std::nullopt;
}

std::uint64_t SolutionCounter::Counting() const {
  std::lock_guard lock(mutex_);
  return counting_;
}

SolutionCounter::Counts SolutionCounter::Wait(bool rated) const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return done_ && done_->generation == requested_ && (done_->rated || !rated); });
  return *done_;
}

void SolutionCounter::Work() {
  for (;;) {
    LevelGrid grid;
    std::uint64_t generation = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return quit_ || pending_.has_value(); });
      if (quit_) return;
      grid = std::move(*pending_);
      pending_.reset();
      generation = requested_;
      counting_ = generation;
      // Cleared under the lock that took the grid: a later Start raises it again, and an earlier
      // one has its grid in hand already.
      stop_ = false;
    }
    Counts counts;
    counts.generation = generation;
    const bool done = CountBoth(grid, counts) && Publish(counts) && Rate(grid, counts) && Publish(counts);
    std::lock_guard lock(mutex_);
    if (!done) ++abandoned_;
    counting_ = 0;
  }
}

bool SolutionCounter::CountBoth(const LevelGrid& grid, Counts& counts) {
  for (const solver::Moves moves : {solver::Moves::translate, solver::Moves::turn}) {
    const solver::AnswerCount r = solver::CountAnswers(grid, moves, cap_, &stop_);
    if (r.stopped) return false;
    const bool capped = !r.exhaustive;
    if (moves == solver::Moves::translate) {
      counts.normal = r.answers;
      counts.normalCapped = capped;
    } else {
      counts.rotate = r.answers;
      counts.rotateCapped = capped;
    }
  }
  return true;
}

bool SolutionCounter::Rate(const LevelGrid& grid, Counts& counts) {
  const solver::LevelPuzzle puzzle = solver::PuzzleFromGrid(grid);
  for (const solver::Moves moves : {solver::Moves::translate, solver::Moves::turn}) {
    const bool normal = moves == solver::Moves::translate;
    if ((normal ? counts.normal : counts.rotate) == 0) continue;
    const solver::Difficulty difficulty = solver::RateDifficulty(puzzle, moves, solver::kDifficultyCap, &stop_);
    // A search cut short by the cap is still a figure (a lower bound); one cut by a new grid is not.
    if (!difficulty.complete && stop_.load()) return false;
    (normal ? counts.normalDifficulty : counts.rotateDifficulty) = difficulty;
  }
  counts.rated = true;
  return true;
}

bool SolutionCounter::Publish(const Counts& counts) {
  std::lock_guard lock(mutex_);
  // A Start may slip in after the search last looked at the stop flag. With requested_ at 6, a
  // result of generation 5 is turned away here and Work adds it to the abandoned ones.
  if (counts.generation != requested_) return false;
  done_ = counts;
  changed_.notify_all();
  return true;
}

}  // namespace tessera
