#include "game/rules/TrayLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace tessera {
namespace {

TEST(PieceBox, MeasuresTheBoxAndKeepsColumnParity) {
  const PieceBox one = MeasurePiece({{3, 5}});
  EXPECT_EQ(one.width, 30);
  EXPECT_EQ(one.height, 30);
  EXPECT_FALSE(one.colBeginWithZero);
  EXPECT_EQ(one.columnOffset, 2);
  EXPECT_EQ(one.LocalColumn(3), 1);
  EXPECT_EQ(one.LocalRow(5), 1);
  EXPECT_EQ(one.CellX(1), 0.f);
  EXPECT_EQ(one.CellY(1), 0.f);

  const PieceBox pair = MeasurePiece({{4, 2}, {5, 2}});
  EXPECT_TRUE(pair.colBeginWithZero);
  EXPECT_EQ(pair.LocalColumn(4), 0);
  EXPECT_EQ(pair.LocalColumn(5), 1);
  EXPECT_EQ(pair.CellX(0), -15.f);
  EXPECT_EQ(pair.CellX(1), 15.f);

  // An L in a 2 x 3 box, given column by column, top to bottom.
  const PieceBox l = MeasurePiece({{7, 3}, {7, 4}, {7, 5}, {8, 5}});
  EXPECT_EQ(l.width, 60);
  EXPECT_EQ(l.height, 90);
  EXPECT_EQ(l.CellY(1), 30.f);
  EXPECT_EQ(l.CellY(3), -30.f);
  EXPECT_EQ(l.CellX(1), -15.f);  // odd first column: local columns run from 1
}

TEST(TrayPieceSizes, CutsPiecesInNumberOrder) {
  // Piece 1: 2 x 2 box, piece 2: 3 x 2 box (the example line).
  const std::vector<PieceSize> sizes = TrayPieceSizes(DecodeLevelLine("1;1;2,1;2;2,-1;0;2"));
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0].width, 60);
  EXPECT_EQ(sizes[0].height, 60);
  EXPECT_EQ(sizes[1].width, 90);
  EXPECT_EQ(sizes[1].height, 60);
}

TEST(TrayLayout, OneRowSpacesPiecesEvenly) {
  const std::vector<PieceSize> pieces{{90, 90}, {60, 60}, {120, 150}};
  const TrayLayout t = LayOutTray(pieces);
  EXPECT_TRUE(t.oneRow);
  EXPECT_EQ(t.gap, 112);
  EXPECT_EQ(t.slots[0].x, 157.f);
  EXPECT_EQ(t.slots[1].x, 344.f);
  EXPECT_EQ(t.slots[2].x, 546.f);
  EXPECT_EQ(t.slots[0].y, -140.f);
  EXPECT_EQ(t.slots[1].y, -140.f);
  EXPECT_EQ(t.slots[2].y, -140.f);  // (280 - 150) / 2 = 65, minus 75
  EXPECT_EQ(t.slots[1].wdiff, 56.f);
  EXPECT_EQ(t.slots[1].hdiff, 120.f);
  EXPECT_EQ(t.order, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(PiecesOutsideTray(pieces, t).empty());
}

TEST(TrayLayout, OneRowOnlyBelow651) {
  EXPECT_TRUE(LayOutTray({{300, 30}, {350, 30}}).oneRow);
  EXPECT_FALSE(LayOutTray({{300, 30}, {351, 30}}).oneRow);
  // Odd heights round toward zero: (280 - 95) / 2 = 92.
  EXPECT_EQ(LayOutTray({{30, 95}}).slots[0].y, -92.f - 47.5f);
}

TEST(TrayLayout, PairsStackTheClosestNarrowerPieceUnderneath) {
  // Piece 0 could take 2 or 3 (both 30 narrower): the first wins. Piece 1 is too tall for 3 and
  // narrower than 4, so it stays single; piece 4 takes 3, the closer in width of 1 and 3.
  const std::vector<PieceSize> pieces{{150, 120}, {90, 150}, {120, 90}, {120, 180}, {180, 60}};
  const TrayLayout t = LayOutTray(pieces);
  ASSERT_FALSE(t.oneRow);  // 660 wide
  EXPECT_EQ(t.uppers, (std::vector<int>{0, 4}));
  EXPECT_EQ(t.lowers, (std::vector<int>{2, 3}));
  EXPECT_EQ(t.singles, (std::vector<int>{1}));
  EXPECT_EQ(t.order, (std::vector<int>{0, 4, 2, 3, 1}));
  // Columns 150 + 180 + 90 = 420 wide: gap (720 - 420) / 4 = 75.
  EXPECT_EQ(t.gap, 75);
  // Heights 120 and 90 leave 50 free: 15 above the upper piece, 35 between, the lower ends at -260.
  EXPECT_EQ(t.slots[0].x, 150.f);
  EXPECT_EQ(t.slots[0].y + 60.f, -15.f);
  EXPECT_EQ(t.slots[2].x, 135.f);  // the column's left edge is shared
  EXPECT_EQ(t.slots[2].y + 45.f, (t.slots[0].y - 60.f) - 35.f);
  EXPECT_EQ(t.slots[2].y - 45.f, -260.f);
  EXPECT_EQ(t.slots[0].hdiff, 25.f);
  EXPECT_EQ(t.slots[0].wdiff, 37.5f);
  // Second column at 75 * 2 + 150, heights 60 and 180 leave 20.
  EXPECT_EQ(t.slots[4].x, 390.f);
  EXPECT_EQ(t.slots[4].y, -36.f);
  EXPECT_EQ(t.slots[3].x, 360.f);
  EXPECT_EQ(t.slots[3].y, -170.f);
  EXPECT_EQ(t.slots[3].hdiff, 10.f);
  EXPECT_EQ(t.lastFreeHeight, 20);
  // The single at 75 * 3 + 330, centred in its band.
  EXPECT_EQ(t.slots[1].x, 600.f);
  EXPECT_EQ(t.slots[1].y, -140.f);
  EXPECT_EQ(t.slots[1].hdiff, 75.f);
  EXPECT_TRUE(PiecesOutsideTray(pieces, t).empty());
}

TEST(TrayLayout, AnEarlierSingleCanBecomeALaterPiecesPartner) {
  // Piece 0 is the narrowest and finds no partner; piece 1 then takes it.
  const TrayLayout t = LayOutTray({{60, 150}, {300, 120}, {300, 240}});
  EXPECT_EQ(t.uppers, (std::vector<int>{1}));
  EXPECT_EQ(t.lowers, (std::vector<int>{0}));
  EXPECT_EQ(t.singles, (std::vector<int>{2}));
}

TEST(TrayLayout, AllSinglesUseEveryWidthForTheGap) {
  // Too tall to pair: gap from all widths, or none when they exceed the tray.
  const TrayLayout fits = LayOutTray({{210, 210}, {210, 210}, {240, 210}});
  EXPECT_EQ(fits.singles.size(), 3u);
  EXPECT_EQ(fits.gap, 15);
  EXPECT_EQ(fits.slots[2].x, 15.f * 3 + 420.f + 120.f);
  const std::vector<PieceSize> wide{{270, 210}, {270, 210}, {270, 210}};
  const TrayLayout over = LayOutTray(wide);
  EXPECT_EQ(over.gap, 0);
  EXPECT_EQ(over.slots[2].x, 540.f + 135.f);
  EXPECT_EQ(PiecesOutsideTray(wide, over), (std::vector<int>{2}));
}

TEST(TrayLayout, FlagsPiecesTallerThanTheirBand) {
  const std::vector<PieceSize> tall{{30, 300}};
  EXPECT_EQ(PiecesOutsideTray(tall, LayOutTray(tall)), (std::vector<int>{0}));
  const std::vector<PieceSize> band{{30, 280}};
  EXPECT_TRUE(PiecesOutsideTray(band, LayOutTray(band)).empty());
}

// Plays back scripted draws and records the ranges asked for.
struct ScriptedRandom {
  std::deque<int> values;
  std::vector<std::pair<int, int>> asked;
  RandomInt Source() {
    return [this](int lo, int hi) {
      asked.push_back({lo, hi});
      const int v = values.empty() ? lo : values.front();
      if (!values.empty()) {
        values.pop_front();
      }
      return v;
    };
  }
};

TEST(DealTurns, OneRowTurnsInnerPiecesByQuarterTurns) {
  const std::vector<PieceSize> pieces{{60, 60}, {60, 90}, {90, 60}, {60, 60}};
  const TrayLayout t = LayOutTray(pieces);  // gap (720 - 270) / 5 = 90
  ScriptedRandom r{{3, 1}, {}};
  EXPECT_EQ(DealTurns(pieces, t, r.Source()), (std::vector<int>{0, 270, 90, 0}));
  EXPECT_EQ(r.asked, (std::vector<std::pair<int, int>>{{1, 3}, {1, 3}}));
}

TEST(DealTurns, TooFewCandidatesAddRandomHalfTurns) {
  // Seven pieces in one row: the five inner ones are candidates unless too tall to turn.
  const std::vector<PieceSize> pieces{{60, 60}, {30, 240}, {30, 240}, {60, 60}, {30, 240}, {30, 240}, {60, 60}};
  const TrayLayout t = LayOutTray(pieces);  // widths 300, gap 52: a 240-high, 30-wide piece cannot turn
  ASSERT_TRUE(t.oneRow);
  ScriptedRandom r{{3, 3, 0, 6, 1}, {}};
  // Only piece 3 is a candidate and m = 3, so two more are drawn: 3 (a candidate, skipped) twice,
  // then 0 and 6 — the end pieces, which only ever get half turns. Piece 3's quarter turn comes last.
  EXPECT_EQ(DealTurns(pieces, t, r.Source()), (std::vector<int>{180, 0, 0, 90, 0, 0, 180}));
  EXPECT_EQ(r.asked, (std::vector<std::pair<int, int>>{{0, 6}, {0, 6}, {0, 6}, {0, 6}, {1, 3}}));
}

TEST(DealTurns, NoCandidatesMeansHalfTurnsOnly) {
  const std::vector<PieceSize> pieces{{60, 60}, {60, 60}};
  const TrayLayout t = LayOutTray(pieces);
  ScriptedRandom r{{1}, {}};
  EXPECT_EQ(DealTurns(pieces, t, r.Source()), (std::vector<int>{0, 180}));
  EXPECT_EQ(r.asked, (std::vector<std::pair<int, int>>{{0, 1}}));
  // A source that keeps repeating itself still ends with the right number of turned pieces.
  const std::vector<PieceSize> four{{60, 60}, {30, 240}, {30, 240}, {60, 60}};
  const std::vector<int> turns = DealTurns(four, LayOutTray(four), [](int, int) { return 0; });
  EXPECT_EQ(std::count(turns.begin(), turns.end(), 180), 2);
}

TEST(DealTurns, PairColumnsOfferOnePieceEach) {
  // Three pair columns and no singles: only the middle column is a candidate (its upper piece).
  const std::vector<PieceSize> pieces{{120, 120}, {120, 120}, {120, 120}, {120, 120}, {120, 120}, {120, 120}};
  const TrayLayout t = LayOutTray(pieces);
  ASSERT_FALSE(t.oneRow);  // 720 wide
  ASSERT_EQ(t.uppers, (std::vector<int>{0, 2, 4}));
  ASSERT_EQ(t.lowers, (std::vector<int>{1, 3, 5}));
  ScriptedRandom r{{2, 0, 1}, {}};
  // m = 3: the middle upper piece 2 is the only candidate; list positions 2 and 0 of the order
  // 0, 2, 4, 1, 3, 5 are drawn (pieces 4 and 0) for half turns, then piece 2 gets its quarter turn.
  EXPECT_EQ(DealTurns(pieces, t, r.Source()), (std::vector<int>{180, 0, 90, 0, 180, 0}));
}

}  // namespace
}  // namespace tessera
