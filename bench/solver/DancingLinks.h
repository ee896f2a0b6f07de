#pragma once

#include <cstdint>
#include <vector>

#include "game/rules/Board.h"
#include "game/rules/Shape.h"

namespace tessera::bench {

// The reference the solver is timed against: Knuth's Algorithm X with dancing links, choosing the
// column with the fewest rows. One column per open cell and one per piece, one row per placement of a
// piece (every orientation the moves allow, every position on open cells). It knows nothing of
// identical pieces or symmetry, so it is compared only on problems whose pieces are all different.
class DancingLinks {
 public:
  DancingLinks(const solver::Board& board, const std::vector<solver::Shape>& pieces, solver::Moves moves);

  struct Result {
    std::uint64_t solutions = 0;
    std::uint64_t nodes = 0;  // rows chosen
  };
  // Counts solutions up to `limit`; `visit` (may be null) sees the chosen rows of each one.
  Result Count(std::uint64_t limit, void (*visit)(const std::vector<int>& rows, void* context) = nullptr,
               void* context = nullptr);

  int Rows() const { return rows_; }

 private:
  void Cover(int column);
  void Uncover(int column);
  bool Search();

  // Node 0 is the root; nodes 1..columns are the column headers.
  std::vector<int> left_, right_, up_, down_, column_, row_;
  std::vector<int> size_;
  int rows_ = 0;
  std::uint64_t limit_ = 0;
  Result result_;
  std::vector<int> chosen_;
  void (*visit_)(const std::vector<int>&, void*) = nullptr;
  void* context_ = nullptr;
};

}  // namespace tessera::bench
