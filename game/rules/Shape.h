#pragma once

#include <compare>
#include <string>
#include <vector>

namespace tessera::solver {

// A cell position, both counted from 0: columns grow to the right, rows grow downward.
struct Cell {
  int col = 0;
  int row = 0;
  auto operator<=>(const Cell&) const = default;
};

// The cells of one piece. Any set of distinct cells; it need not be connected.
using Shape = std::vector<Cell>;

// Which moves a player may apply to a piece besides sliding it.
enum class Moves {
  translate,    // normal and daily levels
  turn,         // rotate levels: quarter turns
  turnAndFlip,  // quarter turns and mirror images, as in the classic pentomino problems
};

// The shape moved so that its smallest column and row are 0, cells sorted by (col, row).
Shape Normalized(Shape shape);

// One of the eight symmetries of the square: `quarterTurns` counter-clockwise turns as seen on screen,
// after mirroring left to right when `mirrored`. The result is normalized.
Shape Transformed(const Shape& shape, int quarterTurns, bool mirrored);

// The distinct normalized orientations reachable with `moves`, first the shape itself.
struct Orientation {
  Shape cells;
  int quarterTurns = 0;
  bool mirrored = false;
};
std::vector<Orientation> Orientations(const Shape& shape, Moves moves);

// Whether every cell is reachable from every other through shared edges.
bool IsConnected(const Shape& shape);

// Cells drawn as text, one row per line, '#' for a cell: handy in test failures and tool logs.
std::string ToText(const Shape& shape);

}  // namespace tessera::solver
