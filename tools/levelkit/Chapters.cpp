/*
 * Turns the chapter catalogue's entries into rule records, built on the first call and shared by
 * reference afterwards, and maps game modes to their names and solver moves.
 */
#include "tools/levelkit/Chapters.h"

#include "game/rules/ChapterCatalog.h"

namespace tessera::levelkit {

const std::vector<ChapterRules>& Chapters() {
  static const std::vector<ChapterRules> chapters = [] {
    std::vector<ChapterRules> all;
    for (const ChapterEntry& c : ChapterCatalog::All()) {
      // The values fill the ChapterRules fields by position, so both must keep the same order.
      all.push_back({std::string(c.resource), c.mode, c.number, c.minPieces, c.maxPieces, c.levels});
    }
    return all;
  }();
  return chapters;
}

const char* ModeName(GameMode mode) { return ChapterCatalog::ModeName(mode).data(); }

solver::Moves MovesOf(GameMode mode) {
  return mode == GameMode::rotate ? solver::Moves::turn : solver::Moves::translate;
}

}  // namespace tessera::levelkit
