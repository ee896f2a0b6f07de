/*
 * Checks the chapter table through its lookups rather than against a copy of its rows, so chapters
 * can be added without touching most of these tests. Entries are compared by address: a lookup
 * must return the same entry that listing the mode gives. The star test walks the locked normal
 * chapters in table order and carries the last threshold along.
 */
#include "game/rules/ChapterCatalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tessera {
namespace {

// What an edit of the table must keep true, or the menus, the saves and the tools disagree.
TEST(ChapterCatalog, EachModeIsNumberedFromOneWithUniqueNamesAndResources) {
  // Names must be unique across all modes, while resources are paired with their mode, so two
  // modes may share one.
  std::set<std::string_view> names;
  std::set<std::pair<GameMode, std::string_view>> resources;
  for (GameMode mode : {GameMode::normal, GameMode::rotate, GameMode::daily}) {
    int expected = 1;
    for (const ChapterEntry* c : ChapterCatalog::Of(mode)) {
      SCOPED_TRACE(std::string(c->name));
      EXPECT_EQ(c->number, expected++);
      EXPECT_EQ(ChapterCatalog::Find(mode, c->number), c);
      EXPECT_TRUE(names.insert(c->name).second);
      EXPECT_TRUE(resources.insert({mode, c->resource}).second);
      EXPECT_LE(c->minPieces, c->maxPieces);
      EXPECT_GT(c->levels, 0);
    }
    EXPECT_GT(expected, 1);
    // After the loop, expected is one past the last chapter.
    EXPECT_EQ(ChapterCatalog::Find(mode, expected), nullptr);
  }
  EXPECT_EQ(ChapterCatalog::Find(GameMode::normal, 0), nullptr);
}

TEST(ChapterCatalog, StarTotalsOpenTheLockedNormalChaptersInOrder) {
  int last = 0;
  for (const ChapterEntry* c : ChapterCatalog::Of(GameMode::normal)) {
    if (!c->locked) continue;
    SCOPED_TRACE(std::string(c->name));
    EXPECT_GT(c->toUnlock, last);
    last = c->toUnlock;
    EXPECT_EQ(ChapterCatalog::OpenedAtStars(c->toUnlock), c);
    // Only the exact total opens a chapter, so two thresholds may not be one star apart.
    EXPECT_EQ(ChapterCatalog::OpenedAtStars(c->toUnlock + 1), nullptr);
  }
  EXPECT_EQ(ChapterCatalog::OpenedAtStars(0), nullptr);
  EXPECT_EQ(ChapterCatalog::FindByName("Colorful")->Description(), "block 3 to 6 levels");
}

TEST(ChapterCatalog, ModeNamesReadBack) {
  for (GameMode mode : {GameMode::normal, GameMode::rotate, GameMode::daily}) {
    GameMode read = GameMode::normal;
    ASSERT_TRUE(ChapterCatalog::ParseMode(ChapterCatalog::ModeName(mode), read));
    EXPECT_EQ(read, mode);
  }
  GameMode untouched = GameMode::rotate;
  EXPECT_FALSE(ChapterCatalog::ParseMode("Normal", untouched));
  EXPECT_EQ(untouched, GameMode::rotate);
}

}  // namespace
}  // namespace tessera
