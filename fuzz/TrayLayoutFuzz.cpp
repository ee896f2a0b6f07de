// The tray of any level that fits the board: a slot per piece, the game's order a permutation of the
// pieces, and dealt turns that are quarter turns.
#include <algorithm>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/rules/LevelText.h"
#include "game/rules/TrayLayout.h"

// The input serves both as the level line and as the seed for the dealt turns, so the same bytes
// repeat the same run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = FuzzText(data, size);
  tessera::LevelLineResult parsed = tessera::ParseLevelLine(text);
  if (!parsed.Ok() || parsed.grid.size() > 10) return 0;
  for (const auto& column : parsed.grid) {
    if (column.size() > 10) return 0;
  }
  tessera::CompactPieceNumbers(parsed.grid);
  const std::vector<tessera::PieceSize> sizes = tessera::TrayPieceSizes(parsed.grid);
  const tessera::TrayLayout layout = tessera::LayOutTray(sizes);
  FUZZ_CHECK(layout.slots.size() == sizes.size());
  std::vector<int> order = layout.order;
  std::sort(order.begin(), order.end());
  // Once sorted, a permutation reads 0, 1, 2 and so on, and a repeat or gap puts some entry off
  // its index. The size check after it catches pieces missing from the end.
  for (std::size_t k = 0; k < order.size(); ++k) FUZZ_CHECK(order[k] == int(k));
  FUZZ_CHECK(order.size() == sizes.size());

  std::uint32_t state = 2166136261u;
  for (std::uint8_t b : text) state = (state ^ b) * 16777619u;
  const std::vector<int> turns = tessera::DealTurns(sizes, layout, [&state](int lo, int hi) {
    state = state * 1664525u + 1013904223u;
    // Both ends are included: lo 0 and hi 3 take the remainder by 4, giving 0 to 3. It needs hi >=
    // lo, as hi == lo - 1 would divide by zero.
    return lo + int(state % std::uint32_t(hi - lo + 1));
  });
  FUZZ_CHECK(turns.size() == sizes.size());
  for (int t : turns) FUZZ_CHECK(t == 0 || t == 90 || t == 180 || t == 270);
  for (int k : tessera::PiecesOutsideTray(sizes, layout)) FUZZ_CHECK(k >= 0 && std::size_t(k) < sizes.size());
  return 0;
}
