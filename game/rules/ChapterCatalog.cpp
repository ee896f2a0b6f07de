/*
 * Keeps the chapters in one constant table and answers each lookup by scanning it from the top.
 * The span and the pointers handed out lead straight into that table, so they stay valid for the
 * whole run and nobody frees them. Row order matters: lists come out in it, and the first matching
 * row wins.
 */
#include "game/rules/ChapterCatalog.h"

#include <array>

namespace tessera {

namespace {

using M = GameMode;

// Adding a chapter is one row here (and its resource under assets/Level).
constexpr std::array kChapters{
    // mode, number, name, resource, pieces from, to, levels, to unlock, locked, daily hints
    ChapterEntry{M::normal, 1, "Beginner", "1.Beginner", 3, 5, 60, 0, false, 0},
    ChapterEntry{M::normal, 2, "Steady", "2.Steady", 5, 6, 60, 0, false, 0},
    ChapterEntry{M::normal, 3, "Proceed", "3.Proceed", 3, 6, 60, 0, false, 0},
    ChapterEntry{M::normal, 4, "Colorful", "4.Colorful", 3, 6, 60, 60, true, 0},
    ChapterEntry{M::normal, 5, "Proficient", "5.Proficient", 6, 7, 60, 120, true, 0},
    ChapterEntry{M::normal, 6, "Champion", "6.Champion", 7, 8, 60, 180, true, 0},
    ChapterEntry{M::normal, 7, "Honor", "7.Honor", 8, 9, 60, 240, true, 0},
    ChapterEntry{M::normal, 8, "Leader", "8.Leader", 9, 10, 60, 300, true, 0},
    ChapterEntry{M::normal, 9, "knight", "9.knight", 6, 10, 60, 360, true, 0},
    ChapterEntry{M::normal, 10, "Steady Pro", "10.SteadyPro", 7, 10, 60, 420, true, 0},
    ChapterEntry{M::normal, 11, "Colorful Pro", "11.ColorfulPro", 7, 10, 60, 480, true, 0},
    ChapterEntry{M::rotate, 1, "R Novice", "1.RNovice", 3, 5, 60, 0, false, 0},
    ChapterEntry{M::rotate, 2, "R Steady", "2.RSteady", 5, 6, 60, 50, true, 0},
    ChapterEntry{M::rotate, 3, "R Colorful", "3.RColorful", 3, 6, 60, 60, true, 0},
    ChapterEntry{M::rotate, 4, "R Rainbow", "4.RRainbow", 3, 6, 60, 70, true, 0},
    ChapterEntry{M::rotate, 5, "R Proficient", "5.RProficient", 6, 7, 60, 80, true, 0},
    ChapterEntry{M::rotate, 6, "R Champion", "6.RChampion", 7, 8, 60, 90, true, 0},
    ChapterEntry{M::rotate, 7, "R Honor", "7.RHonor", 8, 9, 60, 100, true, 0},
    ChapterEntry{M::rotate, 8, "R Leader", "8.RLeader", 9, 10, 60, 110, true, 0},
    ChapterEntry{M::rotate, 9, "R knight", "9.Rknight", 6, 10, 60, 120, true, 0},
    ChapterEntry{M::rotate, 10, "R King", "10.RKing", 7, 10, 60, 130, true, 0},
    ChapterEntry{M::daily, 1, "DailyEasy", "1.dailylv1", 3, 6, 200, 0, false, 3},
    ChapterEntry{M::daily, 2, "DailyNormal", "2.dailylv2", 5, 7, 200, 0, false, 5},
    ChapterEntry{M::daily, 3, "DailyHard", "3.dailylv3", 7, 10, 200, 0, false, 10},
};

}  // namespace

std::string ChapterEntry::Description() const {
  return "block " + std::to_string(minPieces) + " to " + std::to_string(maxPieces) + " levels";
}

std::span<const ChapterEntry> ChapterCatalog::All() { return kChapters; }

std::vector<const ChapterEntry*> ChapterCatalog::Of(GameMode mode) {
  std::vector<const ChapterEntry*> list;
  for (const ChapterEntry& c : kChapters) {
    if (c.mode == mode) list.push_back(&c);
  }
  return list;
}

// Compares the number stored in the row, not its position: rotate 2 passes over "R Novice" and
// gives "R Steady". A number repeated within a mode would hide the later row.
const ChapterEntry* ChapterCatalog::Find(GameMode mode, int number) {
  for (const ChapterEntry& c : kChapters) {
    if (c.mode == mode && c.number == number) return &c;
  }
  return nullptr;
}

// The mode plays no part, so names have to differ across all modes, as "Steady" and "R Steady" do.
const ChapterEntry* ChapterCatalog::FindByName(std::string_view name) {
  for (const ChapterEntry& c : kChapters) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

const ChapterEntry* ChapterCatalog::OpenedAtStars(int stars) {
  for (const ChapterEntry& c : kChapters) {
    // All three tests count. Rotate rows hold prices in the same field, so 90 stars would
    // otherwise find "R Champion", and 0 stars would find "Beginner", which is open from the
    // start. A total of 60 gives "Colorful", while 61 gives nothing, so a caller that skips a
    // total misses its chapter.
    if (c.mode == GameMode::normal && c.locked && c.toUnlock == stars) return &c;
  }
  return nullptr;
}

std::string_view ChapterCatalog::ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::normal:
      return "normal";
    case GameMode::rotate:
      return "rotate";
    case GameMode::daily:
      return "daily";
  }
  // Reached only for a value outside the enum.
  return "normal";
}

// Compares against ModeName, so both directions share one spelling. On failure `mode` keeps its
// old value. A new mode has to join the list in this loop before its name can be parsed.
bool ChapterCatalog::ParseMode(std::string_view name, GameMode& mode) {
  for (GameMode m : {GameMode::normal, GameMode::rotate, GameMode::daily}) {
    if (ModeName(m) == name) {
      mode = m;
      return true;
    }
  }
  return false;
}

}  // namespace tessera
