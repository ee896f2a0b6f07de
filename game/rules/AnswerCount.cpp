#include "game/rules/AnswerCount.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "game/rules/LevelPuzzle.h"
#include "game/rules/Solver.h"

namespace tessera::solver {

namespace {

struct Box {
  int col = 0;
  int row = 0;
  int width = 0;
  int height = 0;
};

std::int32_t ValueAt(const LevelGrid& grid, int c, int r) {
  if (c < 0 || c >= int(grid.size()) || r < 0 || r >= int(grid[std::size_t(c)].size())) return -1;
  return grid[std::size_t(c)][std::size_t(r)];
}

Box VisibleBox(const LevelGrid& grid) {
  int minC = 1 << 20, minR = 1 << 20, maxC = -1, maxR = -1;
  for (int c = 0; c < int(grid.size()); ++c) {
    for (int r = 0; r < int(grid[std::size_t(c)].size()); ++r) {
      if (grid[std::size_t(c)][std::size_t(r)] >= 0) {
        minC = std::min(minC, c);
        minR = std::min(minR, r);
        maxC = std::max(maxC, c);
        maxR = std::max(maxR, r);
      }
    }
  }
  if (maxC < 0) return {};
  return {minC, minR, maxC - minC + 1, maxR - minR + 1};
}

// Where `turns` quarter turns about the box's centre take a cell (in grid coordinates).
Cell Turned(const Box& box, Cell cell, int turns) {
  int x = cell.col - box.col;
  int y = cell.row - box.row;
  int w = box.width;
  int h = box.height;
  for (int t = 0; t < turns; ++t) {
    const int nx = h - 1 - y;
    y = x;
    x = nx;
    std::swap(w, h);
  }
  return {box.col + x, box.row + y};
}

// The piece's shape as every other piece that it can be moved onto reads it.
Shape CanonicalShape(const Shape& piece, Moves moves) {
  Shape best;
  for (const Orientation& o : Orientations(piece, moves)) {
    if (best.empty() || o.cells < best) best = o.cells;
  }
  return best;
}

// Coverings listed before a count decides whether listing them all is worth it.
constexpr std::uint64_t kListFirst = 512;

// The distinct answers among every covering, when there are fewer than `most`: each is read as its
// pieces' shapes cell by cell, in the turn of the board that reads first. Empty when there are
// `most` or more, or when stopped.
std::optional<std::set<std::string>> ReadAnswers(const LevelGrid& grid, const LevelPuzzle& puzzle, Moves moves,
                                                 const Solver& solver, const std::vector<int>& turns,
                                                 std::uint64_t most, const std::atomic<bool>* stop) {
  std::vector<Shape> kinds;
  std::vector<char> kindOf;
  for (const Shape& piece : puzzle.pieces) {
    const Shape kind = CanonicalShape(piece, moves);
    const auto at = std::find(kinds.begin(), kinds.end(), kind);
    kindOf.push_back(char('A' + (at - kinds.begin())));
    if (at == kinds.end()) kinds.push_back(kind);
  }
  const Box box = VisibleBox(grid);
  std::set<std::string> answers;
  const CountResult listed = solver.Enumerate(
      most,
      [&](const std::vector<Placement>& placements) {
        std::string best;
        for (int t : turns) {
          std::string reading(std::size_t(box.width * box.height), '.');
          for (std::size_t p = 0; p < placements.size(); ++p) {
            for (const Cell& cell : placements[p].cells) {
              const Cell to = Turned(box, cell, t);
              reading[std::size_t((to.row - box.row) * box.width + (to.col - box.col))] = kindOf[p];
            }
          }
          if (best.empty() || reading < best) best = std::move(reading);
        }
        answers.insert(std::move(best));
        return true;
      },
      stop);
  if (listed.stopped || listed.solutions >= most) return std::nullopt;
  return answers;
}

}  // namespace

std::vector<int> BoardTurns(const LevelGrid& grid) {
  std::vector<int> turns{0};
  const Box box = VisibleBox(grid);
  for (int t = 1; t < 4; ++t) {
    if (t % 2 == 1 && box.width != box.height) continue;
    bool keeps = box.width > 0;
    for (int c = box.col; c < box.col + box.width && keeps; ++c) {
      for (int r = box.row; r < box.row + box.height && keeps; ++r) {
        const std::int32_t v = ValueAt(grid, c, r);
        const Cell to = Turned(box, {c, r}, t);
        const std::int32_t w = ValueAt(grid, to.col, to.row);
        // Absent stays absent, locked stays locked, a piece cell stays a piece cell.
        keeps = (v < 0) == (w < 0) && (v == 0) == (w == 0);
      }
    }
    if (keeps) turns.push_back(t);
  }
  return turns;
}

AnswerCount CountAnswers(const LevelGrid& grid, Moves moves, std::uint64_t limit, const std::atomic<bool>* stop) {
  AnswerCount result;
  if (limit == 0) return result;
  // The search looks at the flag every few thousand placements; a small level may never get there.
  if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
    result.stopped = true;
    return result;
  }
  const LevelPuzzle puzzle = PuzzleFromGrid(grid);
  const std::vector<int> turns = moves == Moves::translate ? std::vector<int>{0} : BoardTurns(grid);
  result.boardTurns = int(turns.size());
  const Solver solver(puzzle.board, puzzle.pieces, moves);
  // Every answer is at most `boardTurns` coverings, so this many coverings prove `limit` answers.
  const std::uint64_t coverings = limit * turns.size();
  if (turns.size() > 1) {
    // Few coverings, as most levels have: one search lists them. Many: reading each costs more than
    // counting them first.
    const std::uint64_t first = std::min(kListFirst, coverings);
    const std::optional<std::set<std::string>> answers = ReadAnswers(grid, puzzle, moves, solver, turns, first, stop);
    if (!answers && stop != nullptr && stop->load()) {
      result.stopped = true;
      return result;
    }
    if (answers || first == coverings) {
      result.exhaustive = answers.has_value();
      result.answers = answers ? answers->size() : limit;
      return result;
    }
  }
  const CountResult counted = solver.Count(coverings, stop);
  if (counted.stopped) {
    result.stopped = true;
    return result;
  }
  if (!counted.exhaustive || counted.solutions >= coverings) {
    result.answers = limit;
    return result;
  }
  result.exhaustive = true;
  if (turns.size() == 1 || counted.solutions == 0) {
    result.answers = counted.solutions;
    return result;
  }
  const std::optional<std::set<std::string>> answers = ReadAnswers(grid, puzzle, moves, solver, turns, coverings, stop);
  if (!answers) {
    result.stopped = true;
    result.exhaustive = false;
    return result;
  }
  result.answers = answers->size();
  return result;
}

}  // namespace tessera::solver
