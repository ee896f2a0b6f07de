/*
 * Counts or finds the ways to cover a board's open cells exactly with a set of pieces. The
 * constructor numbers the cells as bits and tabulates each placement by its first bit, by the free
 * neighbours around that bit and by piece type. Enumerate sets up a Search, which fills the lowest
 * free bit again and again and backtracks, and ToPlacements turns the chosen options back into
 * cells per piece. Searches only read the tables, so all changing state lives in Search.
 */
#include "game/solver/Solver.h"

#include <algorithm>
#include <array>

namespace tessera::solver {

namespace {

// Types are kept as single bits of 64-bit words in typesAt_ and Search::available, so this limit
// cannot grow without widening both.
constexpr int kMaxTypes = 64;
constexpr int kNeighbours = 5;
constexpr int kPatterns = 1 << kNeighbours;

}  // namespace

// On bad input the constructor stops with error_ set and its tables unbuilt; Enumerate checks
// error_ before it touches them.
Solver::Solver(const Board& board, const std::vector<Shape>& pieces, Moves moves)
    : width_(board.Width()), height_(board.Height()), moves_(moves), pieceCount_(int(pieces.size())) {
  const int cells = width_ * height_;
  if (cells > Board::kMaxCells) {
    error_ = "board of " + std::to_string(width_) + " x " + std::to_string(height_) + " has more than " +
             std::to_string(Board::kMaxCells) + " cells";
    return;
  }
  if (pieces.size() > std::size_t(kMaxTypes)) {
    error_ = "more than " + std::to_string(kMaxTypes) + " pieces";
    return;
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].empty()) {
      error_ = "piece " + std::to_string(i) + " has no cells";
      return;
    }
  }

  // Filling along the shorter side keeps the frontier short, which prunes far earlier.
  columnMajor_ = height_ <= width_;
  // On a board 6 wide and 4 high, bits run down the columns: column 2, row 1 becomes 2 * 4 + 1 =
  // 9.
  auto bitOf = [&](Cell c) { return columnMajor_ ? c.col * height_ + c.row : c.row * width_ + c.col; };
  cellOf_.resize(std::size_t(cells));
  for (int r = 0; r < height_; ++r) {
    for (int c = 0; c < width_; ++c) {
      cellOf_[std::size_t(bitOf({c, r}))] = {c, r};
      if (board.IsOpen({c, r})) {
        open_.Set(bitOf({c, r}));
      }
    }
  }

  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Shape shape = Normalized(pieces[i]);
    shapes_.push_back(shape);
    // Pieces that the allowed moves turn into each other share a type, so swapping two equal
    // pieces does not count as another solution.
    auto same = std::find_if(types_.begin(), types_.end(), [&](const Type& t) {
      return t.orientations.front().cells.size() == shape.size() &&
             std::any_of(t.orientations.begin(), t.orientations.end(),
                         [&](const Orientation& o) { return o.cells == shape; });
    });
    if (same != types_.end()) {
      same->pieces.push_back(int(i));
    } else {
      types_.push_back({{int(i)}, Orientations(shape, moves)});
    }
  }

  const std::size_t typeCount = types_.size();
  inner_ = columnMajor_ ? height_ : width_;
  // Every placement anchored at a bit, per type.
  std::vector<std::vector<Option>> anchored(std::size_t(cells) * typeCount);
  for (int bit = 0; bit < cells; ++bit) {
    const Cell at = cellOf_[std::size_t(bit)];
    if (!open_.Test(bit)) {
      continue;
    }
    for (std::size_t t = 0; t < typeCount; ++t) {
      const auto& orientations = types_[t].orientations;
      for (std::size_t o = 0; o < orientations.size(); ++o) {
        const Shape& shape = orientations[o].cells;
        // The anchor is the cell the search reaches first, so it must land on `at`.
        Cell anchor = shape.front();
        // By rows, the first cell reached is the leftmost of the top row. For cells (0, 1) and (1,
        // 0) that is (1, 0), although column order begins with (0, 1).
        if (!columnMajor_) {
          anchor = *std::min_element(shape.begin(), shape.end(), [](Cell x, Cell y) {
            return x.row != y.row ? x.row < y.row : x.col < y.col;
          });
        }
        Mask128 mask;
        bool fits = true;
        for (const Cell& c : shape) {
          const Cell placed{c.col - anchor.col + at.col, c.row - anchor.row + at.row};
          // `placed` can lie off the board, even at negative positions, so it must be rejected
          // before bitOf makes a bit of it.
          if (!board.IsOpen(placed)) {
            fits = false;
            break;
          }
          mask.Set(bitOf(placed));
        }
        if (fits) {
          anchored[std::size_t(bit) * typeCount + t].push_back({mask, std::uint16_t(t), std::uint16_t(o)});
        }
      }
    }
  }

  // The anchor's neighbours along and across the fill order tell at once which placements can still
  // fit; the options are kept per neighbourhood pattern so that the search never looks at the others.
  auto near = [&](int bit, int along, int across) {
    const int i = bit % inner_ + along;
    const int m = bit / inner_ + across;
    const int majors = cells / inner_;
    // Without the range test on `i` a step would wrap into the next line: with inner_ 4, one step
    // on from bit 3 would be bit 4, which is no neighbour.
    return (i < 0 || i >= inner_ || m >= majors) ? -1 : m * inner_ + i;
  };
  neighbours_.assign(std::size_t(cells) * kNeighbours, -1);
  for (int bit = 0; bit < cells; ++bit) {
    // Steps as {along, across}. All five lead to higher bits, since the lower ones are already
    // filled when the search reaches the anchor.
    const int offsets[kNeighbours][2] = {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {-1, 1}};
    for (int j = 0; j < kNeighbours; ++j) {
      neighbours_[std::size_t(bit) * kNeighbours + std::size_t(j)] = near(bit, offsets[j][0], offsets[j][1]);
    }
  }
  // Options of one slot and type run from its entry to the next one, so the table needs one extra
  // entry to close the last run.
  typeStart_.assign(std::size_t(cells) * kPatterns * typeCount + 1, 0);
  for (int bit = 0; bit < cells; ++bit) {
    for (int pattern = 0; pattern < kPatterns; ++pattern) {
      for (std::size_t t = 0; t < typeCount; ++t) {
        typeStart_[(std::size_t(bit) * kPatterns + std::size_t(pattern)) * typeCount + t] =
            std::uint32_t(options_.size());
        for (const Option& option : anchored[std::size_t(bit) * typeCount + t]) {
          bool compatible = true;
          for (int j = 0; j < kNeighbours; ++j) {
            const int n = neighbours_[std::size_t(bit) * kNeighbours + std::size_t(j)];
            // A cleared pattern bit means that neighbour is taken, so a placement covering it is
            // dropped. Neighbours off the board have no say.
            if (n >= 0 && !(pattern >> j & 1) && option.mask.Test(n)) {
              compatible = false;
            }
          }
          if (compatible) {
            options_.push_back(option);
          }
        }
      }
    }
  }
  typeStart_.back() = std::uint32_t(options_.size());
  // One bit per type with at least one option in the slot, which lets the search skip the others
  // without reading their ranges.
  typesAt_.assign(std::size_t(cells) * kPatterns, 0);
  for (std::size_t slot = 0; slot < typesAt_.size(); ++slot) {
    for (std::size_t t = 0; t < typeCount; ++t) {
      if (typeStart_[slot * typeCount + t] != typeStart_[slot * typeCount + t + 1]) {
        typesAt_[slot] |= std::uint64_t{1} << t;
      }
    }
  }

}

struct Solver::Search {
  const Solver& solver;
  std::uint64_t limit;
  const std::function<bool(const std::vector<Placement>&)>* onSolution;
  std::array<int, kMaxTypes> remaining{};
  std::uint64_t available = 0;  // types with pieces left
  std::vector<const Option*> chosen;
  CountResult result;
  bool stopped = false;
  void Run(const Mask128& free) {
    if (!free.Any()) {
      ++result.solutions;
      if (onSolution != nullptr && !(*onSolution)(solver.ToPlacements(chosen))) {
        stopped = true;
      }
      if (result.solutions >= limit) {
        stopped = true;
      }
      return;
    }
    const std::size_t typeCount = solver.types_.size();
    // Every lower bit is already filled, so whichever piece covers this cell must have its anchor
    // here. That makes it enough to try options of this one bit, and each solution is reached by a
    // single path.
    const int anchor = free.Lowest();
    const int* near = solver.neighbours_.data() + std::size_t(anchor) * kNeighbours;
    int pattern = 0;
    for (int j = 0; j < kNeighbours; ++j) {
      // Neighbours off the board count as free, which matches the table, where they exclude
      // nothing.
      pattern |= (near[j] < 0 || free.Test(near[j]) ? 1 : 0) << j;
    }
    const std::size_t slot = std::size_t(anchor) * kPatterns + std::size_t(pattern);
    const std::size_t base = slot * typeCount;
    // Loops over a copy of the type bits. The body changes `available` for the deeper calls but
    // restores it before the next type.
    for (std::uint64_t open = available & solver.typesAt_[slot]; open != 0; open &= open - 1) {
      const std::size_t t = std::size_t(std::countr_zero(open));
      const Option* it = solver.options_.data() + solver.typeStart_[base + t];
      const Option* end = solver.options_.data() + solver.typeStart_[base + t + 1];
      if (--remaining[t] == 0) {
        available &= ~(std::uint64_t{1} << t);
      }
      for (; it != end; ++it) {
        // The pattern covers only five neighbours; larger placements can still hit filled cells
        // further away, so the whole mask is tested.
        if (!it->mask.Within(free)) {
          continue;
        }
        ++result.nodes;
        chosen.push_back(it);
        // The mask lies within `free`, so the exclusive or clears exactly its bits.
        Run(free ^ it->mask);
        chosen.pop_back();
        if (stopped) {
          break;
        }
      }
      // Undone even when stopping, so counts and type bits always match the pieces in `chosen`.
      if (remaining[t]++ == 0) {
        available |= std::uint64_t{1} << t;
      }
      if (stopped) {
        return;
      }
    }
  }
};

CountResult Solver::Enumerate(std::uint64_t limit,
                              const std::function<bool(const std::vector<Placement>&)>& onSolution) const {
  if (!error_.empty() || limit == 0) {
    return {};
  }
  std::size_t area = 0;
  // All orientations of a type have the same number of cells, so the first one stands for each of
  // its pieces.
  for (const Type& t : types_) {
    area += t.pieces.size() * t.orientations.front().cells.size();
  }
  if (area != std::size_t(open_.Count())) {
    return {0, true, 0};  // the pieces cannot cover the board exactly
  }
  Search search{*this, limit, onSolution ? &onSolution : nullptr, {}, {}, {}, false};
  for (std::size_t t = 0; t < types_.size(); ++t) {
    search.remaining[t] = int(types_[t].pieces.size());
    search.available |= std::uint64_t{1} << t;
  }
  search.chosen.reserve(std::size_t(pieceCount_));
  search.Run(open_);
  // Reaching the limit also counts as stopping: a board with exactly one solution, counted with
  // limit 1, is reported as not exhaustive.
  search.result.exhaustive = !search.stopped;
  return search.result;
}

CountResult Solver::Count(std::uint64_t limit) const { return Enumerate(limit, nullptr); }

std::optional<std::vector<Placement>> Solver::FindOne() const {
  std::optional<std::vector<Placement>> found;
  // Returning false ends the search; the placements are copied because they exist only during the
  // call.
  Enumerate(1, [&](const std::vector<Placement>& placements) {
    found = placements;
    return false;
  });
  return found;
}

std::vector<Placement> Solver::ToPlacements(const std::vector<const Option*>& chosen) const {
  std::vector<Placement> placements(static_cast<std::size_t>(pieceCount_));
  std::vector<std::size_t> used(types_.size(), 0);
  for (const Option* option : chosen) {
    const Type& type = types_[option->type];
    // Pieces of one type are handed out in the order chosen: for pieces 0 and 3, the first
    // placement goes to 0 and the second to 3.
    const int piece = type.pieces[used[option->type]++];
    Placement& p = placements[std::size_t(piece)];
    for (int bit = 0; bit < int(cellOf_.size()); ++bit) {
      if (option->mask.Test(bit)) {
        p.cells.push_back(cellOf_[std::size_t(bit)]);
      }
    }
    std::sort(p.cells.begin(), p.cells.end());
    // Orientations are relative to the type's first piece; report the turn of this piece itself.
    const Shape placed = Normalized(p.cells);
    p.quarterTurns = type.orientations[option->orientation].quarterTurns;
    p.mirrored = type.orientations[option->orientation].mirrored;
    // The type's orientations were built from its first piece, so their turns hold for that one as
    // they are. For another piece, its own orientations are searched for the shape that was
    // placed.
    if (piece != type.pieces.front()) {
      for (const Orientation& o : Orientations(shapes_[std::size_t(piece)], moves_)) {
        if (o.cells == placed) {
          p.quarterTurns = o.quarterTurns;
          p.mirrored = o.mirrored;
          break;
        }
      }
    }
  }
  return placements;
}

}  // namespace tessera::solver
