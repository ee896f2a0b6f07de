#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessera {

// One decoded level: columns from left to right, each holding its cells from top to bottom.
// Negative = no cell, 0 = locked cell, 1 and above = piece number (and colour).
using LevelGrid = std::vector<std::vector<std::int32_t>>;

struct LevelLineResult {
  LevelGrid grid;     // empty when the line does not parse
  std::string error;  // empty on success; otherwise what is wrong and where (column and cell from 1)
  bool Ok() const { return error.empty(); }
};

// Columns are separated by ',', cells by ';'. A cell is a decimal 32-bit integer with an optional sign;
// blanks, tabs and carriage returns around it are ignored. Anything else fails the whole line.
LevelLineResult ParseLevelLine(std::string_view line);

// The grid of a line, or an empty grid when the line does not parse (the caller logs that).
LevelGrid DecodeLevelLine(std::string_view line);

// Piece numbers 1 to 12 name a colour and stay; larger ones are renumbered from 13 in ascending order,
// so a level costs what its pieces cost, whatever numbers they carry. Grouping and order are kept.
void CompactPieceNumbers(LevelGrid& grid);

// The grid as a board of `side` × `side` lays it out: missing columns and cells are added as no cell
// (-1), so a line smaller than the board never leaves a cell of the level before it on screen. Cells
// beyond the board stay for the board to refuse.
void FillToBoard(LevelGrid& grid, std::size_t side);

// The inverse of decoding, as the level editor and the generator write it.
std::string EncodeLevelLine(const LevelGrid& grid);

// A resource split at every line feed, empty lines kept: text ending in a line feed yields one more,
// empty line.
// The lines are views into `text`, so it must outlive them.
std::vector<std::string_view> SplitLevelText(std::string_view text);

}  // namespace tessera
