/*
 * Cuts a level grid into piece sizes and finds a tray position for each piece. TrayPieceSizes
 * groups the cells by number and has MeasurePiece size each group; LayOutTray then sets the sizes
 * in one row, or in columns of one or two pieces. DealTurns and PiecesOutsideTray need the same
 * size list the layout was made from, because the layout refers to pieces by their index in it.
 * Nothing is kept between calls.
 */
#include "game/rules/TrayLayout.h"

#include <algorithm>
#include <map>

namespace tessera {

// The leftmost local column is 0 or 1, so it is first brought to index 0. Three columns then start
// at -30, and the box is centred on 0 only while 15 is half of kCellSize.
float PieceBox::CellX(int localColumn) const {
  const int g = columns - 1;
  const int i = colBeginWithZero ? localColumn : localColumn - 1;
  return float(kCellSize * i - 15 * g);
}

float PieceBox::CellY(int localRow) const {
  const int f = rows - 1;
  return float(15 * f - kCellSize * (localRow - 1));
}

PieceBox MeasurePiece(const std::vector<GridCell>& cells) {
  PieceBox box;
  if (cells.empty()) {
    return box;
  }
  // The columns are read from the ends of the list, which works only in group order. Rows go up
  // and down within a group, so they need the scan below.
  box.firstColumn = cells.front().column;
  box.lastColumn = cells.back().column;
  box.topRow = cells.front().row;
  box.bottomRow = cells.front().row;
  for (const GridCell& c : cells) {
    box.topRow = std::min(box.topRow, c.row);
    box.bottomRow = std::max(box.bottomRow, c.row);
  }
  box.columns = box.lastColumn - box.firstColumn + 1;
  box.rows = box.bottomRow - box.topRow + 1;
  box.width = PieceBox::kCellSize * box.columns;
  box.height = PieceBox::kCellSize * box.rows;
  // First columns 4 and 5 both give offset 4, so their cells start at local column 0 and 1. CellX
  // relies on this flag agreeing with the offset.
  box.colBeginWithZero = box.firstColumn % 2 == 0;
  // Rounded down, also for the (never shipped) negative columns.
  box.columnOffset = box.firstColumn - ((box.firstColumn % 2) + 2) % 2;
  return box;
}

std::vector<PieceSize> TrayPieceSizes(const LevelGrid& grid) {
  // The map's key order gives the ascending piece numbers, and walking columns outside and rows
  // inside gives the cell order MeasurePiece depends on. Values of 0 or less belong to no piece.
  std::map<std::int32_t, std::vector<GridCell>> groups;
  for (std::size_t c = 0; c < grid.size(); ++c) {
    for (std::size_t r = 0; r < grid[c].size(); ++r) {
      if (grid[c][r] > 0) {
        groups[grid[c][r]].push_back({int(c) + 1, int(r) + 1});
      }
    }
  }
  std::vector<PieceSize> sizes;
  for (const auto& [number, cells] : groups) {
    const PieceBox box = MeasurePiece(cells);
    sizes.push_back({box.width, box.height});
  }
  return sizes;
}

namespace {

// Centres a piece in the band: height 90 gives -95 - 45 = -140. The halving is done in integers,
// so an odd remainder puts the piece half a unit higher.
float SingleY(int height) { return float(-((TrayLayout::kSingleBand - height) / 2)) - float(height) * 0.5f; }

}  // namespace

TrayLayout LayOutTray(const std::vector<PieceSize>& pieces) {
  TrayLayout layout;
  const int n = int(pieces.size());
  layout.slots.resize(pieces.size());
  int total = 0;
  for (const PieceSize& p : pieces) {
    total += p.width;
  }

  if (total < TrayLayout::kOneRowLimit) {
    layout.oneRow = true;
    // There is a gap before, between and after the pieces, hence n + 1. In a tray 720 wide, widths
    // 90, 120 and 60 leave a gap of 450 / 4 = 112 and get centres at 157, 374 and 576.
    layout.gap = (TrayLayout::kTrayWidth - total) / (n + 1);
    const int d = layout.gap;
    int left = 0;
    for (int k = 0; k < n; ++k) {
      const PieceSize& p = pieces[std::size_t(k)];
      TraySlot& s = layout.slots[std::size_t(k)];
      s.x = float(d * (k + 1) + left) + float(p.width) * 0.5f;
      s.y = SingleY(p.height);
      s.wdiff = float(d) * 0.5f;
      s.hdiff = float(TrayLayout::kSlotHeight - p.height) * 0.5f;
      left += p.width;
      layout.order.push_back(k);
    }
    return layout;
  }

  layout.oneRow = false;
  std::vector<bool> taken(pieces.size(), false);
  // Greedy pairing in list order: each piece still free looks for a partner to go below it, and
  // that partner may come earlier in the list if it found none itself.
  for (int p = 0; p < n; ++p) {
    if (taken[std::size_t(p)]) {
      continue;
    }
    int best = -1;
    for (int q = 0; q < n; ++q) {
      if (q == p || taken[std::size_t(q)]) {
        continue;
      }
      const PieceSize& a = pieces[std::size_t(p)];
      const PieceSize& b = pieces[std::size_t(q)];
      // The lower piece may not be wider, because the upper one alone sets the column's width
      // further down.
      if (a.height + b.height > TrayLayout::kSlotHeight || b.width > a.width) {
        continue;
      }
      // Picks the widest partner that fits. The strict comparison keeps the earlier of two equally
      // wide ones.
      if (best < 0 || a.width - b.width < a.width - pieces[std::size_t(best)].width) {
        best = q;
      }
    }
    if (best >= 0) {
      taken[std::size_t(p)] = taken[std::size_t(best)] = true;
      layout.uppers.push_back(p);
      layout.lowers.push_back(best);
    }
  }
  // Singles are collected only after all pairing, since a piece without a partner of its own can
  // still become the lower piece of a later one.
  for (int p = 0; p < n; ++p) {
    if (!taken[std::size_t(p)]) {
      layout.singles.push_back(p);
    }
  }

  int columnsWidth = 0;
  for (int i : layout.uppers) {
    columnsWidth += pieces[std::size_t(i)].width;
  }
  for (int i : layout.singles) {
    columnsWidth += pieces[std::size_t(i)].width;
  }
  const int columnCount = int(layout.uppers.size() + layout.singles.size());
  // Columns wider than the tray together get no gap, so they touch and run on past the right edge
  // instead of overlapping.
  layout.gap = columnsWidth <= TrayLayout::kTrayWidth ? (TrayLayout::kTrayWidth - columnsWidth) / (columnCount + 1) : 0;
  const int d = layout.gap;
  const float wdiff = float(d) * 0.5f;

  int left = 0;
  for (std::size_t i = 0; i < layout.uppers.size(); ++i) {
    const PieceSize& top = pieces[std::size_t(layout.uppers[i])];
    const PieceSize& bottom = pieces[std::size_t(layout.lowers[i])];
    const int x0 = d * int(i + 1) + left;
    // Heights 90 and 120 leave 50 free: 15 go above the upper piece and 35 between the two, giving
    // centres at -60 and -200. Taller pairs leave 0 and are stacked without space.
    const int f = std::max(0, TrayLayout::kPairBand - top.height - bottom.height);
    // Overwritten for each pair, so the last column's value remains; DealTurns applies it to every
    // pair.
    layout.lastFreeHeight = f;
    TraySlot& t = layout.slots[std::size_t(layout.uppers[i])];
    t.x = float(x0) + float(top.width) * 0.5f;
    t.y = -float(top.height) * 0.5f - TrayLayout::kPairTopShare * float(f);
    TraySlot& b = layout.slots[std::size_t(layout.lowers[i])];
    // The lower piece is aligned with the column's left edge, not centred under the upper one.
    b.x = float(x0) + float(bottom.width) * 0.5f;
    b.y = -float(f + top.height) - float(bottom.height) * 0.5f;
    t.wdiff = b.wdiff = wdiff;
    t.hdiff = b.hdiff = float(f) * 0.5f;
    left += top.width;
  }
  for (std::size_t j = 0; j < layout.singles.size(); ++j) {
    const PieceSize& p = pieces[std::size_t(layout.singles[j])];
    TraySlot& s = layout.slots[std::size_t(layout.singles[j])];
    // Column numbers and `left` carry on from the pairs, so singles stand to their right.
    const int x0 = d * int(layout.uppers.size() + j + 1) + left;
    s.x = float(x0) + float(p.width) * 0.5f;
    s.y = SingleY(p.height);
    s.wdiff = wdiff;
    s.hdiff = float(TrayLayout::kSlotHeight - p.height) * 0.5f;
    left += p.width;
  }
  layout.order = layout.uppers;
  layout.order.insert(layout.order.end(), layout.lowers.begin(), layout.lowers.end());
  layout.order.insert(layout.order.end(), layout.singles.begin(), layout.singles.end());
  return layout;
}

std::vector<int> DealTurns(const std::vector<PieceSize>& pieces, const TrayLayout& layout, const RandomInt& random) {
  const int n = int(pieces.size());
  std::vector<int> turns(pieces.size(), 0);
  if (n == 0 || int(layout.order.size()) != n) {
    return turns;
  }
  const int d = layout.gap;
  const int f = layout.lastFreeHeight;
  // A quarter turn swaps width and height: the old width has to fit the slot height, and the piece
  // may grow sideways by at most one gap.
  auto turnsFreely = [&](int i) {
    const PieceSize& p = pieces[std::size_t(i)];
    return p.width <= TrayLayout::kSlotHeight && p.height <= p.width + d;
  };
  auto fitsPair = [&](int i) {
    const PieceSize& p = pieces[std::size_t(i)];
    return p.width <= p.height + f && p.height <= p.width + d;
  };

  std::vector<int> candidates;
  if (layout.oneRow) {
    // The two outermost pieces are left out, so one or two pieces give no candidates.
    for (int k = 1; k <= n - 2; ++k) {
      if (turnsFreely(layout.order[std::size_t(k)])) {
        candidates.push_back(layout.order[std::size_t(k)]);
      }
    }
  } else {
    const int singles = int(layout.singles.size());
    if (singles >= 2) {
      for (int j = 0; j < singles - 1; ++j) {
        if (turnsFreely(layout.singles[std::size_t(j)])) {
          candidates.push_back(layout.singles[std::size_t(j)]);
        }
      }
    }
    const int pairs = int(layout.uppers.size());
    if (pairs >= 2) {
      // The first pair is always left out; the last one only if no single stands to its right. At
      // most one piece per pair becomes a candidate.
      const int lastPair = singles == 0 ? pairs - 2 : pairs - 1;
      for (int i = 1; i <= lastPair; ++i) {
        if (fitsPair(layout.uppers[std::size_t(i)])) {
          candidates.push_back(layout.uppers[std::size_t(i)]);
        } else if (fitsPair(layout.lowers[std::size_t(i)])) {
          candidates.push_back(layout.lowers[std::size_t(i)]);
        }
      }
    }
  }

  const int m = n / 2;
  auto quarterTurn = [&](int i) { turns[std::size_t(i)] = random(1, 3) * 90; };
  // With enough candidates the first m in list order are taken; chance decides only the angle,
  // which can also come out as 180.
  if (int(candidates.size()) >= m) {
    for (int k = 0; k < m; ++k) {
      quarterTurn(candidates[std::size_t(k)]);
    }
    return turns;
  }
  std::vector<int> extra;
  const int wanted = m - int(candidates.size());
  auto has = [](const std::vector<int>& v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); };
  // A broken random source must neither index out of the list nor spin forever: after many futile
  // draws the remaining picks are taken in list order.
  for (int draws = 0; int(extra.size()) < wanted && draws < 1000 * n; ++draws) {
    const int index = random(0, n - 1);
    if (index < 0 || index >= n) {
      continue;
    }
    const int piece = layout.order[std::size_t(index)];
    // Pieces that are not candidates get a half turn, which leaves their box unchanged.
    if (!has(extra, piece) && !has(candidates, piece)) {
      extra.push_back(piece);
    }
  }
  for (int piece : layout.order) {
    if (int(extra.size()) < wanted && !has(extra, piece) && !has(candidates, piece)) {
      extra.push_back(piece);
    }
  }
  for (int i : candidates) {
    quarterTurn(i);
  }
  for (int i : extra) {
    turns[std::size_t(i)] = 180;
  }
  return turns;
}

std::vector<int> PiecesOutsideTray(const std::vector<PieceSize>& pieces, const TrayLayout& layout) {
  std::vector<int> outside;
  for (std::size_t i = 0; i < pieces.size() && i < layout.slots.size(); ++i) {
    const float halfW = float(pieces[i].width) * 0.5f;
    const float halfH = float(pieces[i].height) * 0.5f;
    const TraySlot& s = layout.slots[i];
    // Touching an edge still counts as inside. The boxes are tested unturned, as LayOutTray placed
    // them.
    if (s.x - halfW < 0 || s.x + halfW > float(TrayLayout::kTrayWidth) || s.y + halfH > 0 ||
        s.y - halfH < -float(TrayLayout::kSlotHeight)) {
      outside.push_back(int(i));
    }
  }
  return outside;
}

}  // namespace tessera
