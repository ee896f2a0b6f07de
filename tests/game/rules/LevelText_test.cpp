/*
 * Covers the text form of levels in both directions: splitting a text into lines, parsing a line
 * into a grid, and writing a grid back. Commas separate columns and semicolons the cells within
 * one, so a grid is indexed by column first. ParseLevelLine reports where a line went wrong, while
 * DecodeLevelLine gives just the grid, empty on failure.
 */
#include "game/rules/LevelText.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tessera {
namespace {

TEST(LevelText, DecodesColumnsLeftToRightAndCellsTopToBottom) {
  EXPECT_EQ(DecodeLevelLine("1;1;2,1;2;2,-1;0;2"), (LevelGrid{{1, 1, 2}, {1, 2, 2}, {-1, 0, 2}}));
}

TEST(LevelText, AcceptsWhatTheIntegerRulesAccept) {
  struct Case {
    const char* line;
    LevelGrid grid;
  };
  const Case cases[] = {
      {"1;2\r", {{1, 2}}},                   // a line that ended in CR LF
      {" 1 ;\t2,+3;-7", {{1, 2}, {3, -7}}},  // blanks, tabs and signs
      {"1;2;5,5", {{1, 2, 5}, {5}}},         // columns of different lengths, gaps in piece numbers
      {"2147483647;-2147483648", {{INT32_MAX, INT32_MIN}}},
      {"0013", {{13}}},
  };
  for (const Case& c : cases) {
    const LevelLineResult r = ParseLevelLine(c.line);
    EXPECT_TRUE(r.Ok()) << c.line << ": " << r.error;
    EXPECT_EQ(r.grid, c.grid) << c.line;
  }
}

TEST(LevelText, RejectsCellsThatAreNotIntegersAndSaysWhere) {
  struct Case {
    const char* line;
    const char* where;
  };
  // Places are counted from 1. A trailing comma opens another column, so "1;2," fails at column 2,
  // cell 1. Values must fit 32 bits signed, and blanks may surround a number but not split it.
  const Case cases[] = {
      {"", "column 1, cell 1"},  // the empty line after a final line feed
      {"1;2,3;x", "column 2, cell 2"},
      {"1;;2", "column 1, cell 2"},
      {"1;2,", "column 2, cell 1"},
      {"1,- 2", "column 2, cell 1"},
      {"1.5", "column 1, cell 1"},
      {"2147483648", "column 1, cell 1"},
      {"-2147483649", "column 1, cell 1"},
      {"1 2", "column 1, cell 1"},
  };
  for (const Case& c : cases) {
    const LevelLineResult r = ParseLevelLine(c.line);
    EXPECT_FALSE(r.Ok()) << c.line;
    EXPECT_NE(r.error.find(c.where), std::string::npos) << c.line << ": " << r.error;
    // One bad cell discards the whole line, even the good first column of "1;2,3;x".
    EXPECT_TRUE(r.grid.empty());
    EXPECT_TRUE(DecodeLevelLine(c.line).empty());
  }
}

TEST(LevelText, SplitsAtLineFeedsOnlyAndKeepsEmptyLines) {
  EXPECT_EQ(SplitLevelText("a\nb\n"), (std::vector<std::string_view>{"a", "b", ""}));
  // The carriage return stays on the line; the parser accepts it as a trailing blank.
  EXPECT_EQ(SplitLevelText("a\r\n\nb"), (std::vector<std::string_view>{"a\r", "", "b"}));
  EXPECT_EQ(SplitLevelText(""), (std::vector<std::string_view>{""}));
}

TEST(LevelText, EncodingRoundTrips) {
  const LevelGrid grid{{-1, 0, 12}, {3, 3}, {1}};
  EXPECT_EQ(EncodeLevelLine(grid), "-1;0;12,3;3,1");
  EXPECT_EQ(DecodeLevelLine(EncodeLevelLine(grid)), grid);
}

}  // namespace
}  // namespace tessera
