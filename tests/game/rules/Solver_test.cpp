#include "game/rules/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "game/rules/LevelPuzzle.h"
#include "game/rules/LevelText.h"

namespace tessera::solver {
namespace {

Shape FromArt(const std::vector<std::string>& rows) {
  Shape s;
  for (int r = 0; r < int(rows.size()); ++r) {
    for (int c = 0; c < int(rows[std::size_t(r)].size()); ++c) {
      if (rows[std::size_t(r)][std::size_t(c)] == '#') {
        s.push_back({c, r});
      }
    }
  }
  return s;
}

std::vector<Shape> Pentominoes() {
  return {FromArt({"#####"}),
          FromArt({"##", "#.", "#.", "#."}),
          FromArt({"##.", ".##", ".#."}),
          FromArt({"##..", ".###"}),
          FromArt({"#..", "#..", "###"}),
          FromArt({".#.", "###", ".#."}),
          FromArt({"##", "##", "#."}),
          FromArt({"###", ".#.", ".#."}),
          FromArt({"#.#", "###"}),
          FromArt({"##.", ".#.", ".##"}),
          FromArt({"##.", ".##", "..#"}),
          FromArt({".#..", "####"})};
}

// A board drawn as text: '.' open, anything else closed.
Board BoardFromArt(const std::vector<std::string>& rows) {
  Board b(int(rows.front().size()), int(rows.size()));
  for (int r = 0; r < b.Height(); ++r) {
    for (int c = 0; c < b.Width(); ++c) {
      b.SetOpen({c, r}, rows[std::size_t(r)][std::size_t(c)] == '.');
    }
  }
  return b;
}

// Every placement lies on open cells, every open cell is covered once, and each piece keeps its shape.
void ExpectValidSolution(const Board& board, const std::vector<Shape>& pieces, Moves moves,
                         const std::vector<Placement>& solution) {
  ASSERT_EQ(solution.size(), pieces.size());
  std::set<Cell> covered;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Placement& p = solution[i];
    EXPECT_EQ(Normalized(p.cells), Transformed(pieces[i], p.quarterTurns, p.mirrored)) << "piece " << i;
    if (moves == Moves::translate) {
      EXPECT_EQ(p.quarterTurns, 0);
    }
    for (const Cell& c : p.cells) {
      EXPECT_TRUE(board.IsOpen(c));
      EXPECT_TRUE(covered.insert(c).second) << "cell covered twice";
    }
  }
  EXPECT_EQ(int(covered.size()), board.OpenCount());
}

struct RectangleCase {
  int width;
  int height;
  std::uint64_t all;  // with every turn and mirror image; four times the count up to symmetry
};

class PentominoRectangle : public testing::TestWithParam<RectangleCase> {};

TEST_P(PentominoRectangle, CountsEveryTilingOfTheClassicRectangles) {
  const RectangleCase c = GetParam();
  const Solver solver(Board(c.width, c.height), Pentominoes(), Moves::turnAndFlip);
  ASSERT_EQ(solver.Error(), "");
  const CountResult r = solver.Count(1'000'000);
  EXPECT_TRUE(r.exhaustive);
  EXPECT_EQ(r.solutions, c.all);
  EXPECT_EQ(r.solutions % 4, 0u);  // a rectangle has four symmetries and no tiling is symmetric
}

// 6 x 10: 2,339 up to symmetry; 5 x 12: 1,010; 3 x 20: 2. Both orientations of a rectangle agree.
INSTANTIATE_TEST_SUITE_P(Classic, PentominoRectangle,
                         testing::Values(RectangleCase{10, 6, 9356}, RectangleCase{12, 5, 4040},
                                         RectangleCase{20, 3, 8}, RectangleCase{3, 20, 8}));

TEST(Solver, CountsTheSquareWithAHoleUnderAllEightSymmetries) {
  // 65 tilings up to symmetry; the square's turns and mirror images make eight of each.
  const Board board =
      BoardFromArt({"........", "........", "........", "...##...", "...##...", "........", "........", "........"});
  const CountResult r = Solver(board, Pentominoes(), Moves::turnAndFlip).Count(1'000'000);
  EXPECT_TRUE(r.exhaustive);
  EXPECT_EQ(r.solutions, 520u);
}

// Counting takes shortcuts through the problem's symmetries; listing every solution cannot, so the
// two must agree, at every limit.
TEST(Solver, CountsAgreeWithListingEverySolution) {
  const Shape mono = FromArt({"#"});
  const Shape bar = FromArt({"#", "#"});
  const Shape square = FromArt({"##", "##"});
  const Shape ell = FromArt({"#.", "#.", "##"});
  const Shape line = FromArt({"####"});
  const Shape skew = FromArt({".##", "##."});
  std::vector<Shape> strip = {square};
  strip.insert(strip.end(), 31, bar);
  struct Case {
    const char* name;
    Board board;
    std::vector<Shape> pieces;
    Moves moves;
    std::uint64_t count;
  };
  const std::vector<Case> cases = {
      // The plus fits only in the middle, where every symmetry leaves it.
      {"plus", Board(3, 3), {mono, FromArt({".#.", "###", ".#."}), mono, mono, mono}, Moves::translate, 1},
      // The square at either end is one placement and its mirror image; in the middle it is its own.
      {"square between bars", Board(4, 2), {bar, square, bar}, Moves::translate, 3},
      {"square in a long strip", Board(33, 2), strip, Moves::translate, 32},
      // Closed rows and columns around it; more cells than one word holds until the first few are filled.
      {"framed strip",
       BoardFromArt({std::string(35, '#'), "#" + std::string(33, '.') + "#", "#" + std::string(33, '.') + "#"}), strip,
       Moves::translate, 32},
      // Only the monomino reaches the lone top cell; the closed cell below it rules out the mirrors.
      {"closed corner breaks the mirror",
       BoardFromArt({".....", "....#"}),
       {square, bar, bar, mono},
       Moves::translate,
       3},
      {"quarter turns only", Board(4, 4), {ell, ell, square, line}, Moves::turn, 8},
      {"half turn only", Board(5, 4), {ell, ell, square, skew, line}, Moves::turn, 2},
  };
  for (const Case& c : cases) {
    const Solver solver(c.board, c.pieces, c.moves);
    std::uint64_t listed = 0;
    solver.Enumerate(1000, [&](const std::vector<Placement>& s) {
      ExpectValidSolution(c.board, c.pieces, c.moves, s);
      ++listed;
      return true;
    });
    EXPECT_EQ(listed, c.count) << c.name;
    for (std::uint64_t limit = 1; limit <= listed + 1; ++limit) {
      const CountResult r = solver.Count(limit);
      EXPECT_EQ(r.solutions, std::min(limit, listed)) << c.name << ", limit " << limit;
      EXPECT_EQ(r.exhaustive, listed < limit) << c.name << ", limit " << limit;
    }
  }
}

// Listing hands out the images of each solution under the board's symmetries: every tiling of the
// square with a hole once, each a real tiling, and the first solutions before a limit are real too.
TEST(Solver, ListsEveryTilingOnceThroughTheSymmetries) {
  const Board board =
      BoardFromArt({"........", "........", "........", "...##...", "...##...", "........", "........", "........"});
  const Solver solver(board, Pentominoes(), Moves::turnAndFlip);
  std::set<std::vector<std::vector<Cell>>> tilings;
  const CountResult r = solver.Enumerate(1'000'000, [&](const std::vector<Placement>& s) {
    ExpectValidSolution(board, Pentominoes(), Moves::turnAndFlip, s);
    std::vector<std::vector<Cell>> cells;
    for (const Placement& p : s) cells.push_back(p.cells);
    EXPECT_TRUE(tilings.insert(cells).second) << "a tiling listed twice";
    return true;
  });
  EXPECT_EQ(tilings.size(), 520u);
  EXPECT_EQ(r.solutions, 520u);
  EXPECT_TRUE(r.exhaustive);
  std::uint64_t listed = 0;
  const CountResult some = solver.Enumerate(13, [&](const std::vector<Placement>& s) {
    ExpectValidSolution(board, Pentominoes(), Moves::turnAndFlip, s);
    return ++listed < 100;
  });
  EXPECT_EQ(listed, 13u);
  EXPECT_EQ(some.solutions, 13u);
  EXPECT_FALSE(some.exhaustive);
}

// A piece in several parts can fill a cell that has no free neighbour, which a search that treats
// such a cell as lost would miss.
TEST(Solver, PiecesInSeveralPartsReachLoneCells) {
  struct Case {
    std::vector<std::string> board;
    std::vector<Shape> pieces;
    std::uint64_t count;
  };
  const std::vector<Case> cases = {
      // The domino at the left leaves the third cell alone, and the split piece takes it with the last.
      {{"...#."}, {FromArt({"##"}), FromArt({"#.#"})}, 1},
      // Four corners and the middle row; every corner is cut off from the others.
      {{".#.", "...", ".#."}, {FromArt({"#.#", "...", "#.#"}), FromArt({"###"})}, 1},
  };
  for (const Case& c : cases) {
    const Board board = BoardFromArt(c.board);
    const Solver solver(board, c.pieces, Moves::translate);
    EXPECT_EQ(solver.Count(100).solutions, c.count) << c.board.front();
    const auto one = solver.FindOne();
    ASSERT_TRUE(one.has_value()) << c.board.front();
    ExpectValidSolution(board, c.pieces, Moves::translate, *one);
  }
}

TEST(Solver, StopsAtTheLimitAndSaysTheCountIsNotExact) {
  const Solver solver(Board(10, 6), Pentominoes(), Moves::turnAndFlip);
  const CountResult r = solver.Count(25);
  EXPECT_EQ(r.solutions, 25u);
  EXPECT_FALSE(r.exhaustive);
  EXPECT_EQ(solver.Count(0).solutions, 0u);
}

// Another thread's stop flag ends a count early, and the result says it is no full count.
TEST(Solver, AStopFlagEndsTheCountEarly) {
  const Solver solver(Board(10, 6), Pentominoes(), Moves::turnAndFlip);
  const std::atomic<bool> stop{true};
  const CountResult stopped = solver.Count(1'000'000, &stop);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_FALSE(stopped.exhaustive);
  EXPECT_LT(stopped.solutions, 9356u);
  const std::atomic<bool> go{false};
  const CountResult full = solver.Count(1'000'000, &go);
  EXPECT_FALSE(full.stopped);
  EXPECT_EQ(full.solutions, 9356u);
}

TEST(Solver, FoundSolutionsAreValidTilings) {
  const Board board(20, 3);
  const Solver solver(board, Pentominoes(), Moves::turnAndFlip);
  int seen = 0;
  solver.Enumerate(100, [&](const std::vector<Placement>& s) {
    ExpectValidSolution(board, Pentominoes(), Moves::turnAndFlip, s);
    ++seen;
    return true;
  });
  EXPECT_EQ(seen, 8);
}

TEST(Solver, MovesDecideWhichOrientationsMayBeUsed) {
  // Two L trominoes, one a turn of the other, fill a 3 x 2 box only after a turn.
  const std::vector<Shape> pieces = {FromArt({"#.", "##"}), FromArt({"##", "#."})};
  const Board board(3, 2);
  struct Case {
    Moves moves;
    std::uint64_t count;
  };
  for (const Case& c : {Case{Moves::translate, 0}, Case{Moves::turn, 2}, Case{Moves::turnAndFlip, 2}}) {
    const Solver solver(board, pieces, c.moves);
    EXPECT_EQ(solver.Count(100).solutions, c.count) << int(c.moves);
  }
}

TEST(Solver, HonoursClosedCellsAndBoardShape) {
  struct Case {
    std::vector<std::string> board;
    std::vector<Shape> pieces;
    Moves moves;
    std::uint64_t count;
  };
  const Shape domino = FromArt({"##"});
  const Shape bar = FromArt({"#", "#"});
  const std::vector<Case> cases = {
      // A 2 x 2 square with two dominoes: side by side or stacked, if turns are allowed.
      {{"..", ".."}, {domino, domino}, Moves::turn, 2},
      // Translation only: two horizontal dominoes can only be stacked.
      {{"..", ".."}, {domino, domino}, Moves::translate, 1},
      // A locked corner leaves three cells, which two dominoes cannot cover.
      {{"#.", ".."}, {domino, bar}, Moves::translate, 0},
      // A ring around a hole: four dominoes, two ways.
      {{"...", ".#.", "..."}, {domino, domino, bar, bar}, Moves::translate, 2},
      // Absent cells split the board into two pockets that only the bar fits vertically.
      {{".#.", ".#."}, {bar, bar}, Moves::translate, 1},
      // An empty board with no pieces is solved already.
      {{"#"}, {}, Moves::translate, 1},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Board board = BoardFromArt(c.board);
    const Solver solver(board, c.pieces, c.moves);
    EXPECT_EQ(solver.Count(100).solutions, c.count) << "case " << i;
    if (c.count > 0 && !c.pieces.empty()) {
      const auto one = solver.FindOne();
      ASSERT_TRUE(one.has_value()) << "case " << i;
      ExpectValidSolution(board, c.pieces, c.moves, *one);
    }
  }
}

TEST(Solver, IdenticalPiecesAreInterchangeable) {
  // Four vertical dominoes in a 4 x 2 box: one tiling, not 4! of them.
  const Shape bar = FromArt({"#", "#"});
  const Solver same(Board(4, 2), {bar, bar, bar, bar}, Moves::translate);
  EXPECT_EQ(same.Count(100).solutions, 1u);
  EXPECT_EQ(same.PieceTypeCount(), 1);
  // Under turns a horizontal and a vertical domino are the same piece; each piece still reports its
  // own turn.
  const Shape domino = FromArt({"##"});
  const Board square(2, 2);
  const Solver turned(square, {domino, bar}, Moves::turn);
  EXPECT_EQ(turned.PieceTypeCount(), 1);
  EXPECT_EQ(turned.Count(100).solutions, 2u);
  turned.Enumerate(100, [&](const std::vector<Placement>& s) {
    ExpectValidSolution(square, {domino, bar}, Moves::turn, s);
    return true;
  });
}

// A shipped rotate level with two identical pieces: 12 coverings by five told-apart pieces, six once
// the twins are not told apart. Branching on where one twin goes would find each solution twice.
TEST(Solver, TwinsCountOnceWhicheverCellOrPieceIsTightest) {
  const LevelPuzzle p = PuzzleFromGrid(
      DecodeLevelLine("-1;-1;-1;-1;-1;-1;-1;-1;-1;-1,-1;-1;-1;-1;-1;-1;-1;-1;-1;-1,-1;-1;-1;-1;-1;-1;-1;-1;-1;-1,-1;-1;"
                      "10;10;4;4;5;5;-1;-1,-1;-1;10;11;4;4;7;5;-1;-1,-1;-1;11;11;4;7;7;5;-1;-1,-1;-1;11;11;11;7;7;7;-1;"
                      "-1,-1;-1;-1;-1;-1;-1;-1;-1;-1;-1,-1;-1;-1;-1;-1;-1;-1;-1;-1;-1,-1;-1;-1;-1;-1;-1;-1;-1;-1;-1"));
  const Solver solver(p.board, p.pieces, Moves::turn);
  ASSERT_EQ(solver.PieceTypeCount(), 4);
  EXPECT_EQ(solver.Count(1000).solutions, 6u);
  std::uint64_t listed = 0;
  solver.Enumerate(1000, [&](const std::vector<Placement>& s) {
    ExpectValidSolution(p.board, p.pieces, Moves::turn, s);
    return ++listed > 0;
  });
  EXPECT_EQ(listed, 6u);
}

TEST(Solver, RejectsProblemsItCannotSearch) {
  EXPECT_NE(Solver(Board(12, 11), {FromArt({"#"})}, Moves::translate).Error(), "");
  const Solver empty(Board(2, 1), {FromArt({"##"}), Shape{}}, Moves::translate);
  EXPECT_NE(empty.Error(), "");
  EXPECT_EQ(empty.Count(10).solutions, 0u);
  EXPECT_FALSE(empty.FindOne().has_value());
  // Wrong total area is no error, just no solution.
  const Solver tooBig(Board(2, 1), {FromArt({"###"})}, Moves::translate);
  EXPECT_EQ(tooBig.Error(), "");
  const CountResult r = tooBig.Count(10);
  EXPECT_EQ(r.solutions, 0u);
  EXPECT_TRUE(r.exhaustive);
}

TEST(LevelPuzzle, ReadsBoardAndPiecesFromALevelGrid) {
  // Rows: "1 1 -" / "1 2 0" / "2 2 2": three cells of piece 1, four of piece 2, one locked, one absent.
  const LevelPuzzle p = PuzzleFromGrid(DecodeLevelLine("1;1;2,1;2;2,-1;0;2"));
  EXPECT_EQ(p.board.Width(), 3);
  EXPECT_EQ(p.board.Height(), 3);
  EXPECT_EQ(p.board.OpenCount(), 7);
  EXPECT_FALSE(p.board.IsOpen({2, 0}));
  EXPECT_FALSE(p.board.IsOpen({2, 1}));
  ASSERT_EQ(p.pieceNumbers, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(p.pieces[0].size(), 3u);
  EXPECT_EQ(p.pieces[1].size(), 4u);
  // The line's own solution is one of the tilings.
  const Solver solver(p.board, p.pieces, Moves::translate);
  EXPECT_GE(solver.Count(10).solutions, 1u);
}

TEST(LevelPuzzle, ShortColumnsAndGapsInPieceNumbers) {
  const LevelPuzzle p = PuzzleFromGrid(DecodeLevelLine("5;5,1,-3;2;2"));
  EXPECT_EQ(p.board.Height(), 3);
  EXPECT_FALSE(p.board.IsOpen({1, 1}));  // not listed: no cell
  EXPECT_FALSE(p.board.IsOpen({2, 0}));  // any negative value: no cell
  EXPECT_EQ(p.pieceNumbers, (std::vector<std::int32_t>{1, 2, 5}));
}

TEST(Shape, OrientationsAreDistinctAndConnectivityIsByEdges) {
  EXPECT_EQ(Orientations(FromArt({".#.", "###", ".#."}), Moves::turnAndFlip).size(), 1u);
  EXPECT_EQ(Orientations(FromArt({"#####"}), Moves::turn).size(), 2u);
  EXPECT_EQ(Orientations(FromArt({"##.", ".##", ".#."}), Moves::turnAndFlip).size(), 8u);
  EXPECT_EQ(Orientations(FromArt({"##.", ".##", ".#."}), Moves::turn).size(), 4u);
  EXPECT_EQ(Orientations(FromArt({"##.", ".##", ".#."}), Moves::translate).size(), 1u);
  // A counter-clockwise turn on screen takes a bar pointing right to one pointing up.
  EXPECT_EQ(Transformed(FromArt({"##.", "#.."}), 1, false), Normalized(FromArt({"#.", "##"})));
  EXPECT_TRUE(IsConnected(FromArt({"##", ".#"})));
  EXPECT_FALSE(IsConnected(FromArt({"#.", ".#"})));
}

}  // namespace
}  // namespace tessera::solver
