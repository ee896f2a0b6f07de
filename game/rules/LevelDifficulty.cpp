/*
 * Rates a level by running a backtracking exact-cover search and counting the placements it tries.
 * RateDifficulty turns the open cells into a bit set, merges pieces that a permitted move makes
 * equal into kinds, and lists every legal placement as a mask, indexed by kind and by covered
 * cell. Search then fills the free bits recursively, reading those tables and sharing the
 * remaining copies and the try counter through one Rater. The tables and `left` must be complete
 * before Search starts.
 */
#include "game/rules/LevelDifficulty.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace tessera::solver {

namespace {

// Levels have at most 10 x 10 cells; two words hold any board the solver takes.
struct Bits {
  std::uint64_t lo = 0;
  std::uint64_t hi = 0;
  bool Any() const { return (lo | hi) != 0; }
  bool Within(const Bits& o) const { return ((lo & ~o.lo) | (hi & ~o.hi)) == 0; }
  // The shift is masked because shifting a 64-bit word by 64 or more is undefined: bit 70 becomes
  // bit 6 of `hi`.
  void Set(int bit) { (bit < 64 ? lo : hi) |= std::uint64_t{1} << (bit & 63); }
  // Exclusive or removes the cells of a placement only because the caller has checked that they
  // all lie within the free set.
  void Flip(const Bits& o) {
    lo ^= o.lo;
    hi ^= o.hi;
  }
};

struct Rater {
  struct Kind {
    int copies = 0;
    std::vector<int> placements;
  };
  std::vector<Bits> masks;
  std::vector<int> kindOf;              // per placement
  std::vector<std::vector<int>> cover;  // per bit: the placements that cover it
  std::vector<Kind> kinds;
  std::vector<int> left;  // per kind: copies not yet placed
  std::uint64_t tries = 0;
  std::uint64_t cap = 0;
  const std::atomic<bool>* stop = nullptr;
  bool aborted = false;

  // Counting stops at `enough`, so a result equal to it means "at least that many". Callers only
  // need to know whether a spot beats the current best.
  int Fitting(const std::vector<int>& options, const Bits& free, int enough) const {
    int n = 0;
    for (int p : options) {
      if (left[std::size_t(kindOf[std::size_t(p)])] > 0 && masks[std::size_t(p)].Within(free) && ++n >= enough) break;
    }
    return n;
  }

  // Walks the whole tree below `free`. Reaching a full board just returns, so the callers go on to
  // their remaining placements and other answers are looked for too.
  void Search(Bits free) {
    if (!free.Any()) return;
    // The most constrained spot: a cell, or a piece that has no twin left (a twin's placements would
    // be tried in both orders). Ties go to the first cell, then the first piece.
    const std::vector<int>* best = nullptr;
    int bestCount = 1 << 30;
    for (int word = 0; word < 2 && bestCount > 1; ++word) {
      for (std::uint64_t w = word == 0 ? free.lo : free.hi; w != 0 && bestCount > 1; w &= w - 1) {
        const int bit = word * 64 + std::countr_zero(w);
        const int n = Fitting(cover[std::size_t(bit)], free, bestCount);
        if (n < bestCount) {
          bestCount = n;
          best = &cover[std::size_t(bit)];
        }
      }
    }
    // This runs even when a cell already has a count of 1, since a piece with no room left still
    // proves the position dead and saves a try.
    for (std::size_t k = 0; k < kinds.size() && bestCount > 0; ++k) {
      if (left[k] == 0) continue;
      // A kind with twins is only checked for room, so counting up to its remaining copies is
      // enough. With 3 copies left and 2 fitting placements, the branch ends here.
      const int n = Fitting(kinds[k].placements, free, left[k] == 1 ? bestCount : left[k]);
      if (n < left[k]) {
        bestCount = 0;  // not enough room left for this piece's copies
      } else if (left[k] == 1 && n < bestCount) {
        bestCount = n;
        best = &kinds[k].placements;
      }
    }
    if (bestCount == 0 || best == nullptr) return;
    for (int p : *best) {
      const std::size_t kind = std::size_t(kindOf[std::size_t(p)]);
      if (left[kind] == 0 || !masks[std::size_t(p)].Within(free)) continue;
      // The try is counted before the test, so a cap of 5 aborts on the fifth try without placing
      // it. The stop flag is read once every 4096 tries to keep the loop cheap.
      if (++tries >= cap || ((tries & 0xFFF) == 0 && stop != nullptr && stop->load(std::memory_order_relaxed))) {
        aborted = true;
        return;
      }
      --left[kind];
      Bits next = free;
      next.Flip(masks[std::size_t(p)]);
      Search(next);
      // The copy is given back before the abort check, so `left` is balanced on every way out.
      // `free` is passed by value and needs no undoing.
      ++left[kind];
      if (aborted) return;
    }
  }
};

}  // namespace

Difficulty RateDifficulty(const LevelPuzzle& puzzle, Moves moves, std::uint64_t cap, const std::atomic<bool>* stop) {
  const Board& board = puzzle.board;
  const int width = board.Width();
  const int cells = width * board.Height();
  // A board too large for two words is reported as incomplete, while a level without pieces is
  // complete with no tries.
  if (cells > 128 || puzzle.pieces.empty()) return {0, cells <= 128};
  Rater rater;
  rater.cap = cap;
  rater.stop = stop;
  rater.cover.resize(std::size_t(cells));
  Bits free;
  int area = 0;
  for (int r = 0; r < board.Height(); ++r) {
    for (int c = 0; c < width; ++c) {
      if (board.IsOpen({c, r})) {
        free.Set(r * width + c);
        ++area;
      }
    }
  }
  // Pieces that one move carries onto another are one kind with several copies.
  std::vector<std::vector<Orientation>> orientations;
  for (const Shape& piece : puzzle.pieces) {
    std::vector<Orientation> own = Orientations(Normalized(piece), moves);
    area -= int(piece.size());
    // The first orientation is the piece as it stands. Comparing that one with all orientations of
    // a known kind is enough, because the permitted moves can be undone and combined.
    const auto same = std::find_if(orientations.begin(), orientations.end(), [&](const std::vector<Orientation>& o) {
      return std::any_of(o.begin(), o.end(), [&](const Orientation& x) { return x.cells == own.front().cells; });
    });
    if (same != orientations.end()) {
      ++rater.kinds[std::size_t(same - orientations.begin())].copies;
      continue;
    }
    orientations.push_back(std::move(own));
    rater.kinds.push_back({1, {}});
  }
  if (area != 0) return {0, true};  // the pieces cannot cover the board: nothing to try
  for (std::size_t k = 0; k < orientations.size(); ++k) {
    for (const Orientation& o : orientations[k]) {
      for (int r = 0; r < board.Height(); ++r) {
        for (int c = 0; c < width; ++c) {
          Bits mask;
          bool fits = true;
          // Normalized cells have no negative offsets, so anchors from 0 reach every position. The
          // bit numbering must match the one used for `free`.
          for (const Cell& x : o.cells) {
            const Cell at{x.col + c, x.row + r};
            if (!board.IsOpen(at)) {
              fits = false;
              break;
            }
            mask.Set(at.row * width + at.col);
          }
          if (!fits) continue;
          const int p = int(rater.masks.size());
          rater.masks.push_back(mask);
          rater.kindOf.push_back(int(k));
          rater.kinds[k].placements.push_back(p);
          for (const Cell& x : o.cells) rater.cover[std::size_t((x.row + r) * width + x.col + c)].push_back(p);
        }
      }
    }
  }
  for (const Rater::Kind& k : rater.kinds) rater.left.push_back(k.copies);
  // Search first reads the flag after 4096 tries, so a stop requested during setup is caught here.
  if (stop != nullptr && stop->load(std::memory_order_relaxed)) return {0, false};
  rater.Search(free);
  return {rater.tries, !rater.aborted};
}

}  // namespace tessera::solver
