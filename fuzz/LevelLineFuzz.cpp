// A level resource: every line decodes or fails whole, decoding what it encodes gives the same grid,
// and renumbering keeps the pieces, their order and their colours.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/rules/LevelText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::string_view line : tessera::SplitLevelText(FuzzText(data, size))) {
    const tessera::LevelLineResult parsed = tessera::ParseLevelLine(line);
    if (!parsed.Ok()) {
      FUZZ_CHECK(parsed.grid.empty());
      FUZZ_CHECK(parsed.error.size() < 200);  // a bad cell is quoted short, however long the line
      continue;
    }
    const tessera::LevelLineResult again = tessera::ParseLevelLine(tessera::EncodeLevelLine(parsed.grid));
    FUZZ_CHECK(again.Ok() && again.grid == parsed.grid);

    tessera::LevelGrid compact = parsed.grid;
    tessera::CompactPieceNumbers(compact);
    std::map<std::int32_t, std::int32_t> renamed;
    std::size_t pieces = 0;
    for (std::size_t c = 0; c < compact.size(); ++c) {
      FUZZ_CHECK(compact[c].size() == parsed.grid[c].size());
      for (std::size_t r = 0; r < compact[c].size(); ++r) {
        const std::int32_t before = parsed.grid[c][r], after = compact[c][r];
        if (before <= 12) {
          FUZZ_CHECK(after == before);
          continue;
        }
        const auto [it, fresh] = renamed.emplace(before, after);
        FUZZ_CHECK(it->second == after);
        pieces += fresh;
      }
    }
    std::int32_t last = 12;
    for (const auto& [before, after] : renamed) {
      FUZZ_CHECK(after == last + 1);  // ascending, no gaps, one number per piece
      last = after;
    }
    FUZZ_CHECK(std::size_t(last - 12) == pieces);
  }
  return 0;
}
