#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/GameMode.h"

namespace tessera {

// One chapter of the game: a row of the catalogue that progress, the level catalogue, the game screen,
// the daily levels, the level tools and the level bot all read.
struct ChapterEntry {
  GameMode mode = GameMode::normal;
  int number = 1;             // within its mode, from 1
  std::string_view name;      // as saved and shown ("Steady Pro", "DailyHard")
  std::string_view resource;  // under Level/
  int minPieces = 3;          // every level has this many pieces or more
  int maxPieces = 5;          // and no more than this
  int levels = 60;            // lines of the resource
  int toUnlock = 0;           // normal: the star total that opens it; rotate: its price in diamonds
  bool locked = false;        // on a first run
  int dailyHints = 0;         // daily: hints given for the day's first win

  // "block 3 to 5 levels", as progress stores it.
  std::string Description() const;
};

class ChapterCatalog {
 public:
  // Every chapter: normal, then rotate, then daily, each in number order.
  static std::span<const ChapterEntry> All();
  static std::vector<const ChapterEntry*> Of(GameMode mode);
  // Null when the mode has no such chapter.
  static const ChapterEntry* Find(GameMode mode, int number);
  // First exact, case-sensitive match; null when there is none.
  static const ChapterEntry* FindByName(std::string_view name);
  // The normal chapter that a star total of exactly `stars` opens; null for any other total.
  static const ChapterEntry* OpenedAtStars(int stars);

  // "normal", "rotate", "daily".
  static std::string_view ModeName(GameMode mode);
  // False for any other name.
  static bool ParseMode(std::string_view name, GameMode& mode);
};

}  // namespace tessera
