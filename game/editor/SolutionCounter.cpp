/*
 * Runs one worker thread that takes the newest grid, counts its answers mode by mode and publishes
 * the result only if no newer request has come meanwhile. Start leaves the grid in a single slot
 * and raises the stop flag; Work empties the slot, and Latest and Wait hand out a result only when
 * its generation equals the last one requested. The mutex guards this exchange, while the stop
 * flag is atomic so that a running search can read it without locking.
 */
#include "game/editor/SolutionCounter.h"

#include "game/rules/AnswerCount.h"
#include "game/rules/LevelPuzzle.h"

namespace tessera {

SolutionCounter::SolutionCounter(std::uint64_t cap) : cap_(cap), worker_([this] { Work(); }) {}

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
  // The worker and callers of Wait sleep on the same condition variable, so waking just one thread
  // could pick one whose condition is still false.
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

SolutionCounter::Counts SolutionCounter::Wait() const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return done_ && done_->generation == requested_; });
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
      // Cleared under the same lock that takes the grid, so the stop request of a later Start
      // cannot be wiped out here.
      stop_ = false;
    }
    const solver::LevelPuzzle puzzle = solver::PuzzleFromGrid(grid);
    Counts counts;
    counts.generation = generation;
    bool stopped = false;
    for (const solver::Moves moves : {solver::Moves::translate, solver::Moves::turn}) {
      const solver::AnswerCount r = solver::CountAnswers(grid, moves, cap_, &stop_);
      stopped = stopped || r.stopped;
      if (stopped) break;
      solver::Difficulty difficulty;
      if (r.answers > 0) {
        difficulty = solver::RateDifficulty(puzzle, moves, solver::kDifficultyCap, &stop_);
        // A search cut short by the cap is still a figure (a lower bound); one cut by a new grid is not.
        stopped = !difficulty.complete && stop_.load();
        if (stopped) break;
      }
      const bool capped = !r.exhaustive;
      if (moves == solver::Moves::translate) {
        counts.normal = r.answers;
        counts.normalCapped = capped;
        counts.normalDifficulty = difficulty;
      } else {
        counts.rotate = r.answers;
        counts.rotateCapped = capped;
        counts.rotateDifficulty = difficulty;
      }
    }
    std::lock_guard lock(mutex_);
    counting_ = 0;
    // A new grid can arrive after the last search has ended, when the stop flag no longer matters,
    // hence the generation check. If 2 and 3 are requested while 1 is being counted, Start drops 2
    // and this branch drops 1.
    if (stopped || generation != requested_) {
      ++abandoned_;
      continue;
    }
    done_ = counts;
    changed_.notify_all();
  }
}

}  // namespace tessera
