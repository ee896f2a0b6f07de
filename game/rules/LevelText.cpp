/*
 * Converts levels between text and grids and adjusts grids after decoding. ParseLevelLine splits a
 * line into columns and cells with two nested ForEachPart calls and hands each cell to ParseCell,
 * whose reason for failure it completes with the position. The other functions work on a finished
 * grid or on the whole text and keep no state.
 */
#include "game/rules/LevelText.h"

#include <algorithm>
#include <limits>

namespace tessera {

namespace {

constexpr std::int32_t kLastColouredPiece = 12;
constexpr std::size_t kQuotedCell = 24;

// A bad cell is quoted in the error, but never at length: a line may be megabytes of one cell.
std::string Quote(std::string_view text) {
  if (text.size() <= kQuotedCell) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kQuotedCell)) + "...\" (" + std::to_string(text.size()) + " characters)";
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Parses one cell; returns an empty string on success, otherwise the reason.
std::string ParseCell(std::string_view text, std::int32_t& value) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) {
    ++begin;
  }
  while (end > begin && IsBlank(text[end - 1])) {
    --end;
  }
  if (begin == end) {
    return "empty cell";
  }
  bool negative = false;
  if (text[begin] == '+' || text[begin] == '-') {
    negative = text[begin] == '-';
    ++begin;
  }
  if (begin == end) {
    return "sign without digits";
  }
  // Accumulate as a negative number so that the most negative 32-bit value is representable.
  std::int64_t magnitude = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') {
      return "not an integer: " + Quote(text);
    }
    magnitude = magnitude * 10 + (c - '0');
    // Checking after every digit keeps the 64-bit sum from overflowing, however long the cell. One
    // above the maximum is let through for now: 2147483648 is valid with a minus sign and is
    // refused below without one.
    if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
      return "out of 32-bit range: " + Quote(text);
    }
  }
  const std::int64_t v = negative ? -magnitude : magnitude;
  if (v > std::numeric_limits<std::int32_t>::max()) {
    return "out of 32-bit range: " + Quote(text);
  }
  value = std::int32_t(v);
  return {};
}

// Calls `f` once more than there are separators, so "a,,b" gives three parts and an empty text
// gives one empty part. An empty level line therefore fails with "empty cell" in column 1.
template <typename F>
void ForEachPart(std::string_view text, char separator, F&& f) {
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      f(text.substr(start));
      return;
    }
    f(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace

LevelLineResult ParseLevelLine(std::string_view line) {
  LevelLineResult result;
  std::size_t columnNo = 0;
  ForEachPart(line, ',', [&](std::string_view columnText) {
    ++columnNo;
    // ForEachPart cannot be stopped early, so the parts after the first error are skipped here and
    // the first error is the one reported.
    if (!result.error.empty()) {
      return;
    }
    auto& column = result.grid.emplace_back();
    std::size_t cellNo = 0;
    ForEachPart(columnText, ';', [&](std::string_view cellText) {
      ++cellNo;
      if (!result.error.empty()) {
        return;
      }
      std::int32_t value = 0;
      const std::string why = ParseCell(cellText, value);
      if (!why.empty()) {
        result.error = "column " + std::to_string(columnNo) + ", cell " + std::to_string(cellNo) + ": " + why;
        return;
      }
      column.push_back(value);
    });
  });
  if (!result.error.empty()) {
    // Columns read before the error are dropped, so a failed line never passes on half a level.
    result.grid.clear();
  }
  return result;
}

LevelGrid DecodeLevelLine(std::string_view line) { return ParseLevelLine(line).grid; }

// Works in two passes: collect the distinct large numbers, then replace each by its rank. Cells
// with 99, 40 and 40 become 14, 13 and 13.
void CompactPieceNumbers(LevelGrid& grid) {
  std::vector<std::int32_t> large;
  for (const auto& column : grid) {
    for (std::int32_t v : column) {
      if (v > kLastColouredPiece) large.push_back(v);
    }
  }
  if (large.empty()) return;
  std::sort(large.begin(), large.end());
  large.erase(std::unique(large.begin(), large.end()), large.end());
  for (auto& column : grid) {
    for (std::int32_t& v : column) {
      if (v > kLastColouredPiece) {
        // The index found is the count of smaller large numbers. `large` is a separate list, so
        // cells already rewritten do not disturb the search.
        v = kLastColouredPiece + 1 + std::int32_t(std::lower_bound(large.begin(), large.end(), v) - large.begin());
      }
    }
  }
}

void FillToBoard(LevelGrid& grid, std::size_t side) {
  // Columns added here are empty until the loop below fills them, so the order matters. Both steps
  // only ever grow the grid.
  if (grid.size() < side) grid.resize(side);
  for (auto& column : grid) {
    if (column.size() < side) column.resize(side, -1);
  }
}

// The result parses back to the same grid as long as there is at least one column and no column is
// empty, since an empty one is written as nothing.
std::string EncodeLevelLine(const LevelGrid& grid) {
  std::string line;
  for (std::size_t c = 0; c < grid.size(); ++c) {
    if (c > 0) {
      line += ',';
    }
    for (std::size_t r = 0; r < grid[c].size(); ++r) {
      if (r > 0) {
        line += ';';
      }
      line += std::to_string(grid[c][r]);
    }
  }
  return line;
}

std::vector<std::string_view> SplitLevelText(std::string_view text) {
  std::vector<std::string_view> lines;
  // A carriage return before the line feed stays in the line; ParseCell later skips it as a blank.
  ForEachPart(text, '\n', [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

}  // namespace tessera
