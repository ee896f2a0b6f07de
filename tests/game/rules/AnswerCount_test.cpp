#include "game/rules/AnswerCount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/LevelDifficulty.h"
#include "game/rules/LevelPuzzle.h"

namespace tessera::solver {
namespace {

// Rows drawn from the top: '.' no cell, '0' locked, a digit a cell of that piece.
LevelGrid FromRows(const std::vector<std::string>& rows) {
  LevelGrid grid(rows.front().size(), std::vector<std::int32_t>(rows.size(), -1));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] != '.') grid[c][r] = rows[r][c] - '0';
    }
  }
  return grid;
}

TEST(BoardTurns, FindTheQuarterTurnsThatCarryTheVisibleBoardOntoItself) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
    std::vector<int> turns;
  } cases[] = {
      {"a full square", {"123", "456", "789"}, {0, 1, 2, 3}},
      {"a rectangle turns only half way", {"1234", "5678"}, {0, 2}},
      {"a locked centre keeps the square's turns", {"123", "405", "678"}, {0, 1, 2, 3}},
      {"a locked corner breaks them", {"023", "456", "789"}, {0}},
      {"an L never maps onto itself", {"1..", "2..", "345"}, {0}},
      {"a square placed off the grid's centre", {"....", ".12.", ".34.", "...."}, {0, 1, 2, 3}},
      {"an S turns half way", {".12", "34."}, {0, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BoardTurns(FromRows(c.rows)), c.turns) << c.name;
  }
}

TEST(CountAnswers, CountsAnswersAsAPlayerTellsThemApart) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
    Moves moves;
    std::uint64_t limit;
    std::uint64_t answers;
    bool exhaustive;
  } cases[] = {
      // Two dominoes lie across or along the square: one answer turned a quarter, where the solver's
      // coverings are two.
      {"twin dominoes by translation", {"11", "22"}, Moves::translate, 10, 1, true},
      {"twin dominoes turned", {"11", "22"}, Moves::turn, 10, 1, true},
      // An L and a single cell: four coverings when the L turns, all one answer on the square...
      {"an L in a square, turned", {"11", "12"}, Moves::turn, 10, 1, true},
      {"an L in a square, slid", {"11", "12"}, Moves::translate, 10, 1, true},
      // ...but four when a locked cell beside the square stops the board from turning.
      {"an L beside a locked cell, turned", {"110", "12."}, Moves::turn, 10, 4, true},
      // A cell and a domino in a row: by translation the two orders are two answers, as played;
      // turned, one is the other turned half way.
      {"a cell and a domino, slid", {"122"}, Moves::translate, 10, 2, true},
      {"a cell and a domino, turned", {"122"}, Moves::turn, 10, 1, true},
      // Three pieces in a row: six orders slid, three pairs turned; the limit caps the count.
      {"three pieces in a row, slid", {"122333"}, Moves::translate, 10, 6, true},
      {"three pieces in a row, turned", {"122333"}, Moves::turn, 10, 3, true},
      {"three pieces in a row, capped", {"122333"}, Moves::translate, 4, 4, false},
      {"three pieces in a row, turned and capped", {"122333"}, Moves::turn, 2, 2, false},
      // An L of three cells has no turn of its own: the domino along either arm is another answer.
      {"a domino and a cell in an L, turned", {"11", "2."}, Moves::turn, 10, 2, true},
  };
  for (const auto& c : cases) {
    const AnswerCount counted = CountAnswers(FromRows(c.rows), c.moves, c.limit);
    EXPECT_EQ(counted.answers, c.answers) << c.name;
    EXPECT_EQ(counted.exhaustive, c.exhaustive) << c.name;
    EXPECT_FALSE(counted.stopped) << c.name;
  }
}

TEST(CountAnswers, AStopAskedForEndsTheCount) {
  // Twelve single cells and dominoes in a long strip have thousands of orders.
  const std::atomic<bool> stop{true};
  const AnswerCount counted = CountAnswers(FromRows({"1223445667889"}), Moves::turn, 1000000, &stop);
  EXPECT_TRUE(counted.stopped);
  EXPECT_FALSE(counted.exhaustive);
}

TEST(RateDifficulty, ForcedStepsCostATryEachAndGuessesCostMore) {
  // Slid, the L has one place and the cell the other: two forced tries. Turned, the first cell has
  // four candidates, each then forced.
  const LevelPuzzle square = PuzzleFromGrid(FromRows({"11", "12"}));
  EXPECT_EQ(RateDifficulty(square, Moves::translate).tries, 2u);
  EXPECT_EQ(RateDifficulty(square, Moves::turn).tries, 8u);
  EXPECT_TRUE(RateDifficulty(square, Moves::turn).complete);
}

TEST(RateDifficulty, TheFigureDependsOnTheLevelNotOnItsNumbersOrPieceOrder) {
  const LevelGrid level = FromRows({"1122", "1322", "3344", "5544", "5566"});
  LevelGrid renumbered = level;
  for (auto& column : renumbered) {
    for (auto& v : column) v = v > 0 ? 7 - v : v;
  }
  LevelPuzzle reversed = PuzzleFromGrid(level);
  std::reverse(reversed.pieces.begin(), reversed.pieces.end());
  for (const Moves moves : {Moves::translate, Moves::turn}) {
    const std::uint64_t tries = RateDifficulty(PuzzleFromGrid(level), moves).tries;
    EXPECT_GT(tries, 0u);
    EXPECT_EQ(RateDifficulty(PuzzleFromGrid(renumbered), moves).tries, tries);
    EXPECT_EQ(RateDifficulty(reversed, moves).tries, tries);
  }
}

TEST(RateDifficulty, ACapOrAStopEndsTheSearchAsALowerBound) {
  const LevelPuzzle strip = PuzzleFromGrid(FromRows({"1223445667889"}));
  const Difficulty capped = RateDifficulty(strip, Moves::turn, 10);
  EXPECT_EQ(capped.tries, 10u);
  EXPECT_FALSE(capped.complete);
  const std::atomic<bool> stop{true};
  EXPECT_FALSE(RateDifficulty(strip, Moves::turn, kDifficultyCap, &stop).complete);
}

}  // namespace
}  // namespace tessera::solver
