/*
 * Checks the level generator against independent judges: the rating, the tray layout and the
 * shipped first chapter. Levels come from GenerateChapter as grids, are turned back into pieces
 * and measured against the rules of their chapter. LevelKey decides what counts as the same level,
 * so its own test supports the check for repeats.
 */
#include "tools/levelkit/LevelGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "game/rules/LevelPuzzle.h"
#include "game/rules/TrayLayout.h"
#include "tools/levelkit/LevelKey.h"
#include "tools/levelkit/LevelRating.h"

namespace tessera::levelkit {
namespace {

// An unknown file name throws, so a mistyped chapter fails the test instead of checking the wrong
// rules.
const ChapterRules& Find(const std::string& file) {
  for (const ChapterRules& c : Chapters()) {
    if (c.file == file) {
      return c;
    }
  }
  throw std::runtime_error("no chapter " + file);
}

TEST(LevelGenerator, SameSeedSameLevelsOtherSeedOtherLevels) {
  const ChapterRules& chapter = Find("6.Champion");
  // The threads share the work, never the dice.
  const auto a = LevelGenerator({7, 2, 20, 1}).GenerateChapter(chapter, 8);
  // Differs from the first run only in the thread count, 4 instead of 1, so every grid must match;
  // the third run changes only the seed, 7 to 8.
  const auto b = LevelGenerator({7, 2, 20, 4}).GenerateChapter(chapter, 8);
  const auto c = LevelGenerator({8, 2, 20, 4}).GenerateChapter(chapter, 8);
  ASSERT_EQ(a.size(), 8u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].grid, b[i].grid);
  }
  EXPECT_NE(a.front().grid, c.front().grid);
}

TEST(LevelGenerator, LevelsKeepTheChaptersRulesAndNeverRepeat) {
  // One generator and one key set serve all four chapters, so a level repeated in a later chapter
  // is caught as well.
  LevelGenerator generator({11, 2, 20});
  std::set<std::string> keys;
  for (const std::string file : {"1.Beginner", "8.Leader", "10.RKing", "3.dailylv3"}) {
    const ChapterRules& chapter = Find(file);
    const auto levels = generator.GenerateChapter(chapter, 12);
    ASSERT_EQ(levels.size(), 12u) << file;
    // Starts again for each chapter, as difficulty need not climb from one chapter to the next.
    // Equal neighbours are allowed.
    std::uint64_t lastDifficulty = 0;
    for (const GeneratedLevel& level : levels) {
      const solver::LevelPuzzle puzzle = solver::PuzzleFromGrid(level.grid);
      const int n = int(puzzle.pieces.size());
      EXPECT_GE(n, chapter.minPieces) << file;
      EXPECT_LE(n, chapter.maxPieces) << file;
      // What the generator says of a level is what the checker finds.
      const LevelRating rating = RateLevel(level.grid, chapter.mode, 2);
      EXPECT_EQ(rating.answers, 1u) << file << ": " << EncodeLevelLine(level.grid);
      EXPECT_EQ(rating.difficulty, level.difficulty) << file;
      EXPECT_GE(level.difficulty, lastDifficulty) << file << ": difficulty climbs through the chapter";
      lastDifficulty = level.difficulty;
      for (const solver::Shape& piece : puzzle.pieces) {
        EXPECT_TRUE(solver::IsConnected(piece)) << file;
        if (chapter.mode == GameMode::rotate) {
          // A square looks the same after every turn and has one orientation; a domino has two and
          // passes.
          EXPECT_GE(solver::Orientations(piece, solver::Moves::turn).size(), 2u) << file << ": turning must matter";
        }
      }
      const std::vector<PieceSize> sizes = TrayPieceSizes(level.grid);
      EXPECT_TRUE(PiecesOutsideTray(sizes, LayOutTray(sizes)).empty()) << file;
      // insert() reports false for a key already present, so a shifted, mirrored or recoloured
      // copy also counts as a repeat.
      EXPECT_TRUE(keys.insert(LevelKey(level.grid)).second) << file << ": repeated level";
    }
  }
}

// The first chapter depends on no other (later chapters avoid the levels of earlier ones), so making
// it alone from the default seed gives the shipped file byte for byte.
TEST(LevelGenerator, TheDefaultSeedMakesTheShippedFirstChapter) {
  const ChapterRules& chapter = Chapters().front();
  std::string made;
  for (const GeneratedLevel& level : LevelGenerator(GeneratorOptions{}).GenerateChapter(chapter)) {
    made += EncodeLevelLine(level.grid) + '\n';
  }
  // Binary mode keeps line ends untranslated, which a byte-for-byte comparison needs.
  std::ifstream in(std::filesystem::path(TESSERA_SOURCE_DIR) / "assets" / "Level" / chapter.file, std::ios::binary);
  std::stringstream shipped;
  shipped << in.rdbuf();
  EXPECT_EQ(made, shipped.str());
}

TEST(LevelKey, IgnoresPlacementMirrorImagesAndColours) {
  // The same two-piece level shifted, mirrored and recoloured; and one with a locked cell instead.
  const LevelGrid a{{1, 1}, {2, 2}, {-1, 0}};
  // Without the empty first column, and read from right to left, this is {3,3}, {7,7}, {-1,0};
  // renaming 3 to 1 and 7 to 2 gives the first grid.
  const LevelGrid shiftedMirrored{{-1, -1}, {-1, 0}, {7, 7}, {3, 3}};
  // Only the last cell differs, 2 instead of 0, which adds a third cell to piece 2.
  const LevelGrid other{{1, 1}, {2, 2}, {-1, 2}};
  EXPECT_EQ(LevelKey(a), LevelKey(shiftedMirrored));
  EXPECT_NE(LevelKey(a), LevelKey(other));
}

}  // namespace
}  // namespace tessera::levelkit
