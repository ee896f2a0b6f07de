/*
 * Feeds small level texts to DataLevelCsv and checks which grid, or which explanation, comes back.
 * A text holds one level per line, with commas between columns and semicolons between the cells of
 * a column. Callers ask by mode name, chapter and level, both counted from 1. GetLevelData answers
 * a failure with an empty grid, and LevelProblem puts the reason into words. Most tests write
 * their own files, while the last one reads the shipped levels.
 */
#include "game/level/DataLevelCsv.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/assets/AssetStore.h"

namespace {

namespace fs = std::filesystem;
using tessera::DataLevelCsv;
using tessera::LevelGrid;

// A world whose assets folder holds only the level texts a test writes.
struct Catalogue {
  // The process id and the test's name keep test processes running at the same time out of each
  // other's folder. The name exists only while a test runs, so a Catalogue must be created inside
  // one.
  fs::path root = fs::temp_directory_path() / ("tessera-levels-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  engine::World world{1};

  explicit Catalogue(const std::map<std::string, std::string>& files) {
    fs::create_directories(root / "Level");
    // Binary mode keeps line ends exactly as the test wrote them. Each stream is a temporary that
    // closes at the end of its statement, so the text is on disk before anything reads it.
    for (const auto& [name, text] : files) std::ofstream(root / "Level" / name, std::ios::binary) << text;
    world.Provide(std::make_unique<engine::AssetStore>(root));
  }
  ~Catalogue() { fs::remove_all(root); }
  // The first call creates the service, by which time the constructor has written the files and
  // provided the asset store.
  DataLevelCsv& csv() { return *DataLevelCsv::Instance(world); }
};

TEST(DataLevelCsv, ReadsEveryResourceInCatalogueOrder) {
  Catalogue c(
      {{"1.Beginner", "1;1;2,1;2;2,-1;0;2\n1;2\n"}, {"3.Proceed", "3\r\n4"}, {"1.RNovice", "5"}, {"3.dailylv3", "7"}});
  DataLevelCsv& csv = c.csv();
  // Missing resources keep their place, so chapter numbers never shift.
  ASSERT_EQ(csv.normalLevelData.size(), 11u);
  ASSERT_EQ(csv.rotateLevelData.size(), 10u);
  ASSERT_EQ(csv.dailyLevelData.size(), 3u);
  EXPECT_EQ(csv.normalLevelData[0].size(), 3u);  // the trailing line feed counts as one more, empty line
  // Chapter 2 was given no file, so its place is empty while "3.Proceed" is still chapter 3.
  EXPECT_TRUE(csv.normalLevelData[1].empty());

  // Each inner list is a column: "1;2;2" between the commas is the second column, read in the
  // order of its cells.
  EXPECT_EQ(csv.GetLevelData("normal", 1, 1), (LevelGrid{{1, 1, 2}, {1, 2, 2}, {-1, 0, 2}}));
  EXPECT_EQ(csv.GetLevelData("normal", 1, 2), (LevelGrid{{1, 2}}));
  EXPECT_EQ(csv.GetLevelData("normal", 3, 1), (LevelGrid{{3}}));  // carriage return ignored
  EXPECT_EQ(csv.GetLevelData("rotate", 1, 1), (LevelGrid{{5}}));
  EXPECT_EQ(csv.GetLevelData("daily", 3, 1), (LevelGrid{{7}}));
}

TEST(DataLevelCsv, EveryFailureGivesAnEmptyGrid) {
  // Four lines: a good level, an empty one, one with a bad cell and a good one. Level 5 is
  // therefore the first past the end.
  Catalogue c(std::map<std::string, std::string>{{"1.Beginner", "1;1\n\n1;x\n1;2"}});
  DataLevelCsv& csv = c.csv();
  struct Case {
    const char* type;
    int chapter;
    int level;
  };
  const Case cases[] = {
      {"normal", 12, 1},  // only 11 normal chapters
      {"Normal", 1, 1},   // mode names are exact
      {"editor", 1, 1},  {"normal", 0, 1}, {"normal", -1, 1},
      {"normal", 1, 0},  {"normal", 1, 5},  // past the chapter's lines
      {"normal", 1, 2},                     // empty line
      {"normal", 1, 3},                     // a cell that is not an integer
      {"normal", 2, 1},                     // missing resource
      {"daily", 4, 1},
  };
  for (const Case& k : cases) {
    EXPECT_TRUE(csv.GetLevelData(k.type, k.chapter, k.level).empty()) << k.type << " " << k.chapter << " " << k.level;
  }
  // An error stays within its line: level 4 still decodes after the two bad levels before it.
  EXPECT_EQ(csv.GetLevelData("normal", 1, 4), (LevelGrid{{1, 2}}));
}

// The game groups board cells by piece number: the numbers must not decide the cost, only the pieces.
TEST(DataLevelCsv, LargePieceNumbersAreRenumberedAfterTheColouredOnes) {
  Catalogue c(std::map<std::string, std::string>{
      {"1.Beginner", "2147483647;2147483647,100000000;1\n12;13;99;13\n-2147483648;0;5;14;2147483647"}});
  DataLevelCsv& csv = c.csv();
  struct Case {
    int level;
    LevelGrid grid;
  };
  // Numbers above 12 are replaced by 13, 14 and so on in ascending order, separately for each
  // level. In level 1, 100000000 becomes 13 and 2147483647 becomes 14. In level 2, 99 becomes 14
  // because 13 is already the lowest. In level 3, 14 moves down to 13 since no piece is numbered
  // 13.
  const Case cases[] = {
      {1, {{14, 14}, {13, 1}}},            // ascending order kept, colours 1 to 12 untouched
      {2, {{12, 13, 14, 13}}},             // already compact: unchanged
      {3, {{-2147483648, 0, 5, 13, 14}}},  // no cell and locked cells are not pieces
  };
  for (const Case& k : cases) EXPECT_EQ(csv.GetLevelData("normal", 1, k.level), k.grid) << k.level;
}

TEST(DataLevelCsv, SaysWhyALevelCannotBePlayed) {
  // The text ends with a line feed, yet the message for level 9 offers levels 1 to 4: the empty
  // line after the last feed is not offered as a level.
  Catalogue c(std::map<std::string, std::string>{{"1.Beginner", "1;1\n\n1;x\n1;2\n"}});
  DataLevelCsv& csv = c.csv();
  struct Case {
    const char* type;
    int chapter;
    int level;
    const char* says;  // empty: playable
  };
  const Case cases[] = {
      {"normal", 1, 1, ""},
      {"normal", 1, 4, ""},
      {"Normal", 1, 1, "mode 'Normal' is not normal, rotate or daily"},
      {"normal", 12, 1, "normal has chapters 1 to 11, not 12"},
      {"normal", 1, 9, "normal chapter 1 has levels 1 to 4, not 9"},
      {"normal", 1, 2, "normal chapter 1 level 2 is an empty line"},
      {"normal", 1, 3, "normal chapter 1 level 3 does not decode: column 1, cell 2: not an integer: \"x\""},
      {"normal", 2, 1, "normal chapter 2 has no levels"},  // missing resource
  };
  for (const Case& k : cases) {
    EXPECT_EQ(csv.LevelProblem(k.type, k.chapter, k.level), k.says) << k.type << " " << k.chapter << " " << k.level;
  }
}

TEST(LevelText, ABadCellIsQuotedShortHoweverLongTheLine) {
  // The cell is 1048576 sevens, and the added "x" makes it 1048577 characters, the length the
  // message must report. Quoting it whole would put a megabyte into the log, hence the limit of
  // 120.
  const std::string cell(1 << 20, '7');
  const tessera::LevelLineResult r = tessera::ParseLevelLine("1;" + cell + "x");
  ASSERT_FALSE(r.Ok());
  EXPECT_LT(r.error.size(), 120u) << r.error;
  EXPECT_NE(r.error.find("column 1, cell 2"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("1048577 characters"), std::string::npos) << r.error;
}

TEST(DataLevelCsv, NoAssetStoreMeansNoLevelsNotACrash) {
  engine::World world{1};
  DataLevelCsv* csv = DataLevelCsv::Instance(world);
  ASSERT_NE(csv, nullptr);
  // Without assets the chapters keep their 11 places, all without levels, so a lookup ends in the
  // usual empty grid.
  EXPECT_EQ(csv->normalLevelData.size(), 11u);
  EXPECT_TRUE(csv->GetLevelData("normal", 1, 1).empty());
}

TEST(DataLevelCsv, ShippedLevelsAllDecodeToFullBoards) {
  engine::World world{1};
  world.Provide(std::make_unique<engine::AssetStore>(fs::path(TESSERA_SOURCE_DIR) / "assets"));
  DataLevelCsv& csv = *DataLevelCsv::Instance(world);
  if (csv.normalLevelData.front().empty()) GTEST_SKIP() << "levels not generated yet";
  for (int chapter = 1; chapter <= 11; ++chapter) {
    // Level 60 is asked of every normal chapter, so a chapter with fewer lines fails here as
    // surely as one whose line does not decode.
    const LevelGrid grid = csv.GetLevelData("normal", chapter, 60);
    ASSERT_EQ(grid.size(), 10u) << chapter;
    for (const auto& column : grid) EXPECT_EQ(column.size(), 10u);
  }
  EXPECT_EQ(csv.GetLevelData("daily", 3, 200).size(), 10u);
  EXPECT_EQ(csv.GetLevelData("rotate", 10, 1).size(), 10u);
}

}  // namespace
