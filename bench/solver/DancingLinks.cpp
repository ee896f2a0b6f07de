/*
 * Counts the ways to fill a board's open cells with pieces, each used once, as an exact cover
 * problem. The constructor gives each open cell and each piece a column and each placement that
 * fits a row, kept as linked nodes in parallel index arrays. Count runs Search, which covers
 * columns as it goes deeper and uncovers them on the way back, so the links end as they began and
 * Count can be called again.
 */
#include "bench/solver/DancingLinks.h"

#include <map>

namespace tessera::bench {

DancingLinks::DancingLinks(const solver::Board& board, const std::vector<solver::Shape>& pieces, solver::Moves moves) {
  std::map<solver::Cell, int> columnOf;
  for (int r = 0; r < board.Height(); ++r) {
    for (int c = 0; c < board.Width(); ++c) {
      if (board.IsOpen({c, r})) {
        const int next = int(columnOf.size()) + 1;
        columnOf[{c, r}] = next;
      }
    }
  }
  const int columns = int(columnOf.size() + pieces.size());
  size_.assign(std::size_t(columns) + 1, 0);
  for (int i = 0; i <= columns; ++i) {
    // Node 0 is the root and a header's index is its column number. With three columns right_
    // starts as 1, 2, 3, 0, a ring through the root.
    left_.push_back(i == 0 ? columns : i - 1);
    right_.push_back(i == columns ? 0 : i + 1);
    up_.push_back(i);
    down_.push_back(i);
    column_.push_back(i);
    row_.push_back(-1);
  }
  auto add = [&](const std::vector<int>& cols) {
    const int first = int(left_.size());
    for (std::size_t k = 0; k < cols.size(); ++k) {
      const int node = first + int(k);
      const int col = cols[k];
      left_.push_back(k == 0 ? first + int(cols.size()) - 1 : node - 1);
      right_.push_back(k + 1 == cols.size() ? first : node + 1);
      up_.push_back(up_[std::size_t(col)]);
      down_.push_back(col);
      // The old bottom node is linked before the header's up_ moves on; the other way round, the
      // new node would point to itself.
      down_[std::size_t(up_[std::size_t(col)])] = node;
      up_[std::size_t(col)] = node;
      column_.push_back(col);
      row_.push_back(rows_);
      ++size_[std::size_t(col)];
    }
    ++rows_;
  };
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    // Equal pieces still get a column each, so swapping two of them counts as another solution.
    const int pieceColumn = int(columnOf.size() + p) + 1;
    for (const solver::Orientation& o : solver::Orientations(solver::Normalized(pieces[p]), moves)) {
      for (int r = 0; r < board.Height(); ++r) {
        for (int c = 0; c < board.Width(); ++c) {
          std::vector<int> cols = {pieceColumn};
          for (const solver::Cell& cell : o.cells) {
            const auto it = columnOf.find({cell.col + c, cell.row + r});
            // Closed cells and cells outside the board both lack a column. Clearing cols drops the
            // piece's column too, so the placement is not added.
            if (it == columnOf.end()) {
              cols.clear();
              break;
            }
            cols.push_back(it->second);
          }
          if (!cols.empty()) add(cols);
        }
      }
    }
  }
}

void DancingLinks::Cover(int c) {
  right_[std::size_t(left_[std::size_t(c)])] = right_[std::size_t(c)];
  left_[std::size_t(right_[std::size_t(c)])] = left_[std::size_t(c)];
  for (int i = down_[std::size_t(c)]; i != c; i = down_[std::size_t(i)]) {
    for (int j = right_[std::size_t(i)]; j != i; j = right_[std::size_t(j)]) {
      up_[std::size_t(down_[std::size_t(j)])] = up_[std::size_t(j)];
      down_[std::size_t(up_[std::size_t(j)])] = down_[std::size_t(j)];
      --size_[std::size_t(column_[std::size_t(j)])];
    }
  }
}

// Works because Cover leaves the removed nodes' own links alone. The walk is the exact reverse, up
// and left, so each node returns between the neighbours it had.
void DancingLinks::Uncover(int c) {
  for (int i = up_[std::size_t(c)]; i != c; i = up_[std::size_t(i)]) {
    for (int j = left_[std::size_t(i)]; j != i; j = left_[std::size_t(j)]) {
      ++size_[std::size_t(column_[std::size_t(j)])];
      up_[std::size_t(down_[std::size_t(j)])] = j;
      down_[std::size_t(up_[std::size_t(j)])] = j;
    }
  }
  right_[std::size_t(left_[std::size_t(c)])] = c;
  left_[std::size_t(right_[std::size_t(c)])] = c;
}

// True once the limit is reached.
bool DancingLinks::Search() {
  if (right_[0] == 0) {
    ++result_.solutions;
    // The visitor sees the live search stack, which changes as the search backs out, so it must
    // copy what it wants to keep.
    if (visit_ != nullptr) visit_(chosen_, context_);
    return result_.solutions >= limit_;
  }
  int best = right_[0];
  // The fewest rows means the fewest branches; a column with none left ends this branch, since the
  // loop below has nothing to try.
  for (int c = right_[std::size_t(best)]; c != 0; c = right_[std::size_t(c)]) {
    if (size_[std::size_t(c)] < size_[std::size_t(best)]) best = c;
  }
  Cover(best);
  bool done = false;
  for (int r = down_[std::size_t(best)]; r != best && !done; r = down_[std::size_t(r)]) {
    ++result_.nodes;
    chosen_.push_back(row_[std::size_t(r)]);
    for (int j = right_[std::size_t(r)]; j != r; j = right_[std::size_t(j)]) Cover(column_[std::size_t(j)]);
    done = Search();
    for (int j = left_[std::size_t(r)]; j != r; j = left_[std::size_t(j)]) Uncover(column_[std::size_t(j)]);
    chosen_.pop_back();
  }
  Uncover(best);
  return done;
}

DancingLinks::Result DancingLinks::Count(std::uint64_t limit, void (*visit)(const std::vector<int>&, void*),
                                         void* context) {
  result_ = {};
  limit_ = limit;
  visit_ = visit;
  context_ = context;
  // A limit of 0 returns zeros without searching.
  if (limit > 0) Search();
  return result_;
}

}  // namespace tessera::bench
