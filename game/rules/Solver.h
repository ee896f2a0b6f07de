#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/Board.h"
#include "game/rules/Mask128.h"
#include "game/rules/Shape.h"

namespace tessera::solver {

// Where one piece lies in a solution and how it was turned to get there.
struct Placement {
  Shape cells;  // board cells, sorted by (col, row)
  int quarterTurns = 0;
  bool mirrored = false;
};

struct CountResult {
  std::uint64_t solutions = 0;
  bool exhaustive = false;  // the whole search finished below the limit, so `solutions` is exact
  std::uint64_t nodes = 0;  // placements tried, a measure of the work done
  bool stopped = false;     // asked to stop before the end: `solutions` is only a lower bound
};

// Exact cover of a board's open cells by every piece exactly once.
//
// Pieces of the same shape (the same up to the allowed moves) are interchangeable: two coverings that
// differ only by swapping such pieces are one solution. That is what a player sees — the colours of
// identical pieces do not matter for the win — and it keeps the search from repeating itself k! times.
//
// Boards of up to 128 cells of any proportions (a 10 x 10 level, the 3 x 20 pentomino rectangle);
// only the rectangle around the open cells takes bits, and a search on more than 64 of them goes on in
// one word once the cells left fit one.
// Each node branches on the open cell (or, near the root, the last piece of a kind) with the fewest
// placements that still fit, found among the first open cell of a fixed fill order and, on boards
// with closed cells, the cells with one or two free neighbours; a cell that nothing can cover ends
// the branch. Placements are precomputed per cell as bit masks. Counting and listing also use the
// symmetries of the problem, when it has any: they place one unique piece first, only once per set of
// placements that the symmetries map onto each other, and weight what they find (counting) or hand
// out its images (listing), so the results stay the full results.
class Solver {
 public:
  Solver(const Board& board, const std::vector<Shape>& pieces, Moves moves);

  // Empty when the problem can be searched; otherwise why not (board too large, empty piece...).
  // A problem with an error has no solutions.
  const std::string& Error() const { return error_; }

  // Counts solutions, stopping once `limit` are found (a limit of 0 counts nothing). Another thread
  // may set `stop` to end the count early; it is looked at every few thousand placements.
  CountResult Count(std::uint64_t limit, const std::atomic<bool>* stop = nullptr) const;

  // Calls `onSolution` with one placement per piece (in the order the pieces were given) for each
  // solution until it returns false or `limit` solutions were reported. The order of the solutions is
  // the search's own: nothing should rely on which comes first. `stop` as for Count.
  CountResult Enumerate(std::uint64_t limit, const std::function<bool(const std::vector<Placement>&)>& onSolution,
                        const std::atomic<bool>* stop = nullptr) const;

  std::optional<std::vector<Placement>> FindOne() const;

  int PieceTypeCount() const { return int(types_.size()); }

 private:
  struct Type {
    std::vector<int> pieces;  // indices of the given pieces with this shape
    std::vector<Orientation> orientations;
  };
  struct Option {
    std::uint16_t type = 0;
    std::uint16_t orientation = 0;
  };
  struct Search;
  template <class Word>
  CountResult Run(std::uint64_t limit, const std::function<bool(const std::vector<Placement>&)>* onSolution,
                  const std::atomic<bool>* stop) const;
  CountResult Solve(std::uint64_t limit, const std::function<bool(const std::vector<Placement>&)>* onSolution,
                    const std::atomic<bool>* stop) const;

  // One placement of the pivot piece for every set of placements that the problem's symmetries map
  // onto each other; each has as many solutions as the others, so counting one counts `weight`.
  struct Orbit {
    Mask128 mask;
    std::uint64_t weight = 1;
    std::uint32_t option = 0;  // an entry of options_ with this placement
    std::vector<int> images;   // per placement of the orbit, a symmetry that makes it
  };
  void FindOrbits(const Board& board, const std::vector<std::vector<Mask128>>& placementsOf);

  // The bit of an open cell.
  int BitOf(Cell c) const;
  // The solution of the chosen options (after the pivot's, when given), moved by a symmetry.
  std::vector<Placement> ToPlacements(const std::uint32_t* chosen, int depth, int symmetry, int pivotOption) const;

  std::string error_;
  int width_ = 0;
  int height_ = 0;
  Moves moves_ = Moves::translate;
  bool columnMajor_ = false;
  // The smallest rectangle around the open cells: the cells that have bits.
  Cell origin_;
  int boxWidth_ = 0;
  int boxHeight_ = 0;
  std::vector<Shape> shapes_;  // the given pieces, normalized
  std::vector<std::vector<Orientation>> orientationsOf_;
  std::vector<Cell> cellOf_;  // bit index -> board cell
  Mask128 open_;
  std::vector<Type> types_;
  // Per option; the two halves of the masks apart, so that boards of one word never load the other.
  std::vector<std::uint64_t> lo_;
  std::vector<std::uint64_t> hi_;
  // Per option on boards of more than 64 cells: its bits from windowBase_ up, in one word.
  std::vector<std::uint64_t> window_;
  int windowBase_ = 0;
  std::vector<Option> options_;
  std::vector<std::uint32_t> typeStart_;   // per bit, neighbourhood pattern and type: start into options_
  std::vector<std::uint64_t> typesAt_;     // per bit and pattern: the types with options there
  std::vector<std::uint32_t> sideStart_;   // per bit, neighbours covered and type: start into options_
  std::vector<std::uint64_t> sideTypes_;   // per bit and neighbours covered: the types with options there
  std::vector<std::uint32_t> everyStart_;  // per type: start into options_ of all its placements
  std::size_t maxChoices_ = 0;             // the longest list of one cell over all types
  Mask128 lineStart_;                      // cells first and last in their line of the fill order
  Mask128 lineEnd_;
  int smallestPiece_ = 0;
  bool connected_ = true;  // every piece is one edge-connected part
  int pivot_ = -1;         // the type placed first when counting by orbits
  std::vector<Orbit> orbits_;
  std::vector<std::vector<int>> symmetries_;  // bit -> bit, the identity first
  int pieceCount_ = 0;
  int inner_ = 1;  // cells per line of the fill order
};

}  // namespace tessera::solver
