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

// The placements are kept by cell, by which of the cell's four neighbours they cover too and by kind,
// masks in line: a cell with few free neighbours reads only the few lists of what can still fit there,
// and a kind used up is skipped whole.
struct Rater {
  static constexpr int kSides = 16;
  int width = 0;
  int height = 0;
  int kindCount = 0;
  // Entries of the pool of one kind, one after the other.
  struct Run {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
  };
  std::vector<Bits> pool;
  std::vector<Run> runs;
  std::vector<std::uint32_t> cellRuns;   // per cell and sides covered: start into runs, kind by kind
  std::vector<std::uint64_t> kindsIn;    // per cell and sides covered: the kinds with a run there
  std::vector<std::uint8_t> runAt;       // per cell, sides covered and kind present: its run from the list's first
  std::vector<std::uint32_t> kindStart;  // per kind: start into pool of all its placements
  std::vector<int> copies;               // per kind
  std::vector<int> left;                 // per kind: copies not yet placed
  std::uint64_t alive = 0;               // the kinds with copies left
  std::uint64_t tries = 0;
  std::uint64_t cap = 0;
  const std::atomic<bool>* stop = nullptr;
  bool aborted = false;

  static bool Has(const Bits& b, int bit) { return ((bit < 64 ? b.lo : b.hi) >> (bit & 63)) & 1u; }
  // The neighbours of a cell that `cells` holds: right, left, down, up.
  unsigned Sides(const Bits& cells, int bit) const {
    const int c = bit % width;
    return unsigned(c + 1 < width && Has(cells, bit + 1)) | unsigned(c > 0 && Has(cells, bit - 1)) << 1 |
           unsigned(bit + width < width * height && Has(cells, bit + width)) << 2 |
           unsigned(bit >= width && Has(cells, bit - width)) << 3;
  }
  // The run of a kind that the list holds: its runs are in kind order, one per kind present.
  const Run& RunOf(std::size_t list, int kind) const {
    return runs[cellRuns[list] + runAt[list * std::size_t(kindCount) + std::size_t(kind)]];
  }

  // How many of the pool's entries from `from` to `to` fit. Short lists: read whole, without a branch.
  int Fitting(std::uint32_t from, std::uint32_t to, const Bits& free) const {
    int n = 0;
    for (std::uint32_t i = from; i != to; ++i) n += pool[i].Within(free) ? 1 : 0;
    return n;
  }
  // The same for a kind's long list, counting no further than `enough`.
  int Fitting(std::uint32_t from, std::uint32_t to, const Bits& free, int enough) const {
    int n = 0;
    for (std::uint32_t i = from; i != to && n < enough; ++i) n += pool[i].Within(free) ? 1 : 0;
    return n;
  }
  int FittingAt(int bit, const Bits& free, int enough) const {
    const unsigned sides = Sides(free, bit);
    int n = 0;
    for (unsigned s = sides;; s = (s - 1) & sides) {
      const std::size_t list = std::size_t(bit) * kSides + s;
      for (std::uint64_t k = kindsIn[list] & alive; k != 0 && n < enough; k &= k - 1) {
        const Run& run = RunOf(list, std::countr_zero(k));
        n += Fitting(run.begin, run.end, free);
      }
      if (s == 0 || n >= enough) return n;
    }
  }

  void Try(const Bits& placement, int kind, const Bits& free) {
    if (aborted || !placement.Within(free)) return;
    if (++tries >= cap || ((tries & 0xFFF) == 0 && stop != nullptr && stop->load(std::memory_order_relaxed))) {
      aborted = true;
      return;
    }
    if (--left[std::size_t(kind)] == 0) alive &= ~(std::uint64_t{1} << kind);
    Bits next = free;
    next.Flip(placement);
    Search(next);
    ++left[std::size_t(kind)];
    alive |= std::uint64_t{1} << kind;
  }

  void Search(Bits free) {
    if (!free.Any()) return;
    // The most constrained spot: a cell, or a piece that has no twin left (a twin's placements would
    // be tried in both orders). Ties go to the first cell, then the first piece.
    int bestCell = -1;
    int bestKind = -1;
    int bestCount = 1 << 30;
    for (int word = 0; word < 2 && bestCount > 1; ++word) {
      for (std::uint64_t w = word == 0 ? free.lo : free.hi; w != 0 && bestCount > 1; w &= w - 1) {
        const int bit = word * 64 + std::countr_zero(w);
        const int n = FittingAt(bit, free, bestCount);
        if (n < bestCount) {
          bestCount = n;
          bestCell = bit;
        }
      }
    }
    for (int k = 0; k < kindCount && bestCount > 0; ++k) {
      const int copiesLeft = left[std::size_t(k)];
      if (copiesLeft == 0) continue;
      const int n = Fitting(kindStart[std::size_t(k)], kindStart[std::size_t(k) + 1], free,
                            copiesLeft == 1 ? bestCount : copiesLeft);
      if (n < copiesLeft) {
        bestCount = 0;  // not enough room left for this piece's copies
      } else if (copiesLeft == 1 && n < bestCount) {
        bestCount = n;
        bestKind = k;
      }
    }
    if (bestCount == 0 || (bestCell < 0 && bestKind < 0)) return;
    if (bestKind >= 0) {
      for (std::uint32_t i = kindStart[std::size_t(bestKind)]; i != kindStart[std::size_t(bestKind) + 1]; ++i) {
        Try(pool[i], bestKind, free);
      }
      return;
    }
    const unsigned sides = Sides(free, bestCell);
    for (unsigned s = sides;; s = (s - 1) & sides) {
      const std::size_t list = std::size_t(bestCell) * kSides + s;
      for (std::uint64_t k = kindsIn[list] & alive; k != 0; k &= k - 1) {
        const int kind = std::countr_zero(k);
        const Run& run = RunOf(list, kind);
        for (std::uint32_t i = run.begin; i != run.end; ++i) Try(pool[i], kind, free);
      }
      if (s == 0) return;
    }
  }
};

}  // namespace

Difficulty RateDifficulty(const LevelPuzzle& puzzle, Moves moves, std::uint64_t cap, const std::atomic<bool>* stop) {
  const Board& board = puzzle.board;
  const int width = board.Width();
  const int cells = width * board.Height();
  if (cells > 128 || puzzle.pieces.empty()) return {0, cells <= 128};
  Rater rater;
  rater.cap = cap;
  rater.stop = stop;
  rater.width = width;
  rater.height = board.Height();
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
    const auto same = std::find_if(orientations.begin(), orientations.end(), [&](const std::vector<Orientation>& o) {
      return std::any_of(o.begin(), o.end(), [&](const Orientation& x) { return x.cells == own.front().cells; });
    });
    if (same != orientations.end()) {
      ++rater.copies[std::size_t(same - orientations.begin())];
      continue;
    }
    orientations.push_back(std::move(own));
    rater.copies.push_back(1);
  }
  if (area != 0) return {0, true};  // the pieces cannot cover the board: nothing to try
  const int kinds = int(orientations.size());
  // Kinds are masked in one word; 128 cells hold at most 64 (one of one cell, the rest of two or more).
  if (kinds > 64) return {0, false};
  rater.kindCount = kinds;
  std::vector<std::vector<Bits>> placements(static_cast<std::size_t>(kinds));
  for (int k = 0; k < kinds; ++k) {
    for (const Orientation& o : orientations[std::size_t(k)]) {
      for (int r = 0; r < board.Height(); ++r) {
        for (int c = 0; c < width; ++c) {
          Bits mask;
          bool fits = true;
          for (const Cell& x : o.cells) {
            const Cell at{x.col + c, x.row + r};
            if (!board.IsOpen(at)) {
              fits = false;
              break;
            }
            mask.Set(at.row * width + at.col);
          }
          if (fits) placements[std::size_t(k)].push_back(mask);
        }
      }
    }
  }
  // Laid out list after list: every cell's, then every kind's; each placement once per cell it covers.
  // Sorted by cell and sides, stably, so that each list holds its kinds in order.
  const std::size_t lists = std::size_t(cells) * Rater::kSides;
  struct Entry {
    std::uint32_t list = 0;
    int kind = 0;
    const Bits* mask = nullptr;
  };
  std::vector<Entry> entries;
  std::size_t total = 0;
  for (int k = 0; k < kinds; ++k) {
    total += placements[std::size_t(k)].size() * orientations[std::size_t(k)].front().cells.size();
  }
  entries.reserve(total);
  std::vector<std::uint32_t> start(lists + 1, 0);
  for (int k = 0; k < kinds; ++k) {
    for (const Bits& mask : placements[std::size_t(k)]) {
      for (int word = 0; word < 2; ++word) {
        for (std::uint64_t w = word == 0 ? mask.lo : mask.hi; w != 0; w &= w - 1) {
          const int bit = word * 64 + std::countr_zero(w);
          const std::uint32_t list = std::uint32_t(std::size_t(bit) * Rater::kSides + rater.Sides(mask, bit));
          entries.push_back({list, k, &mask});
          ++start[list + 1];
        }
      }
    }
  }
  for (std::size_t list = 0; list < lists; ++list) start[list + 1] += start[list];
  std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
  std::vector<int> kindAt(entries.size());
  rater.pool.resize(entries.size());
  for (const Entry& e : entries) {
    kindAt[fill[e.list]] = e.kind;
    rater.pool[fill[e.list]++] = *e.mask;
  }
  rater.cellRuns.reserve(lists + 1);
  rater.kindsIn.assign(lists, 0);
  rater.runAt.assign(lists * std::size_t(kinds), 0);
  for (std::size_t list = 0; list < lists; ++list) {
    rater.cellRuns.push_back(std::uint32_t(rater.runs.size()));
    for (std::uint32_t i = start[list]; i != start[list + 1]; ++i) {
      if (i == start[list] || kindAt[i] != kindAt[i - 1]) {
        rater.runAt[list * std::size_t(kinds) + std::size_t(kindAt[i])] =
            std::uint8_t(rater.runs.size() - rater.cellRuns.back());
        rater.runs.push_back({i, i});
        rater.kindsIn[list] |= std::uint64_t{1} << kindAt[i];
      }
      ++rater.runs.back().end;
    }
  }
  rater.cellRuns.push_back(std::uint32_t(rater.runs.size()));
  for (const std::vector<Bits>& list : placements) {
    rater.kindStart.push_back(std::uint32_t(rater.pool.size()));
    rater.pool.insert(rater.pool.end(), list.begin(), list.end());
  }
  rater.kindStart.push_back(std::uint32_t(rater.pool.size()));
  rater.left = rater.copies;
  rater.alive = kinds == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kinds) - 1;
  if (stop != nullptr && stop->load(std::memory_order_relaxed)) return {0, false};
  rater.Search(free);
  return {rater.tries, !rater.aborted};
}

}  // namespace tessera::solver
