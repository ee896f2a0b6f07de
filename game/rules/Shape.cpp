/*
 * Provides the geometry of pieces: normal form, turns and mirror images, connectedness and a text
 * picture. Normalized is the base of the rest: it gives shapes that differ only by a shift the
 * same cell list, so Orientations can find repeats by plain comparison and ToText can search the
 * cells.
 */
#include "game/rules/Shape.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace tessera::solver {

Shape Normalized(Shape shape) {
  if (shape.empty()) {
    return shape;
  }
  int minCol = INT_MAX;
  int minRow = INT_MAX;
  for (const Cell& c : shape) {
    minCol = std::min(minCol, c.col);
    minRow = std::min(minRow, c.row);
  }
  for (Cell& c : shape) {
    c.col -= minCol;
    c.row -= minRow;
  }
  // Sorting must come first, as `unique` only removes neighbouring duplicates.
  std::sort(shape.begin(), shape.end());
  shape.erase(std::unique(shape.begin(), shape.end()), shape.end());
  return shape;
}

Shape Transformed(const Shape& shape, int quarterTurns, bool mirrored) {
  Shape out = shape;
  for (Cell& c : out) {
    // Mirroring comes before turning; the other order would give a different result for odd turns.
    // Both leave negative coordinates, which Normalized shifts back.
    if (mirrored) {
      c.col = -c.col;
    }
    // With rows growing downward, a counter-clockwise turn on screen maps (col, row) to (row, -col).
    for (int t = 0; t < ((quarterTurns % 4) + 4) % 4; ++t) {
      c = Cell{c.row, -c.col};
    }
  }
  return Normalized(std::move(out));
}

std::vector<Orientation> Orientations(const Shape& shape, Moves moves) {
  std::vector<Orientation> result;
  const int turns = moves == Moves::translate ? 1 : 4;
  const int mirrors = moves == Moves::turnAndFlip ? 2 : 1;
  for (int m = 0; m < mirrors; ++m) {
    for (int t = 0; t < turns; ++t) {
      Shape cells = Transformed(shape, t, m == 1);
      const bool seen =
          std::any_of(result.begin(), result.end(), [&](const Orientation& o) { return o.cells == cells; });
      // Symmetric shapes repeat themselves: with quarter turns a square keeps one orientation and
      // a 1 x 2 bar keeps two. The unturned, unmirrored shape is tried first and so leads the
      // list.
      if (!seen) {
        result.push_back({std::move(cells), t, m == 1});
      }
    }
  }
  return result;
}

// Flood fill from the first cell, comparing each reached cell with all others. A distance sum of 1
// means a shared edge, so cells touching only at a corner do not connect.
bool IsConnected(const Shape& shape) {
  if (shape.empty()) {
    return true;
  }
  std::vector<bool> reached(shape.size(), false);
  std::vector<std::size_t> stack{0};
  reached[0] = true;
  std::size_t count = 1;
  while (!stack.empty()) {
    const Cell c = shape[stack.back()];
    stack.pop_back();
    for (std::size_t i = 0; i < shape.size(); ++i) {
      const Cell& d = shape[i];
      if (!reached[i] && std::abs(d.col - c.col) + std::abs(d.row - c.row) == 1) {
        reached[i] = true;
        ++count;
        stack.push_back(i);
      }
    }
  }
  return count == shape.size();
}

std::string ToText(const Shape& shape) {
  const Shape n = Normalized(shape);
  int cols = 0;
  int rows = 0;
  for (const Cell& c : n) {
    cols = std::max(cols, c.col + 1);
    rows = std::max(rows, c.row + 1);
  }
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // The binary search depends on the sorting done by Normalized. Cells (0, 0), (0, 1) and (1,
      // 1) give the lines "#." and "##".
      text += std::binary_search(n.begin(), n.end(), Cell{c, r}) ? '#' : '.';
    }
    text += '\n';
  }
  return text;
}

}  // namespace tessera::solver
