#pragma once

namespace tessera {

// The board's and the pieces' sizes, shared by the game screen, the editor, the level tools and the
// layout scripts (a test reads the scripts' numbers against these).
struct BoardGeometry {
  // Every level is a grid of this many columns and rows.
  static constexpr int kSide = 10;
  // Canvas units from one board cell to the next.
  static constexpr int kCellStep = 57;
  // A piece's own grid, in its units; held, it is drawn at kCellStep / kPieceCell so that its cells lie
  // exactly over board cells.
  static constexpr int kPieceCell = 30;
  static constexpr float kHeldScale = float(kCellStep) / float(kPieceCell);
  // The tray spans the canvas's width.
  static constexpr int kTrayWidth = 720;
};

}  // namespace tessera
