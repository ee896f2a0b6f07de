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
  fs::path root = fs::temp_directory_path() / ("tessera-levels-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  engine::World world{1};

  explicit Catalogue(const std::map<std::string, std::string>& files) {
    fs::create_directories(root / "Level");
    for (const auto& [name, text] : files) std::ofstream(root / "Level" / name, std::ios::binary) << text;
    world.Provide(std::make_unique<engine::AssetStore>(root));
  }
  ~Catalogue() { fs::remove_all(root); }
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
  EXPECT_TRUE(csv.normalLevelData[1].empty());

  EXPECT_EQ(csv.GetLevelData("normal", 1, 1), (LevelGrid{{1, 1, 2}, {1, 2, 2}, {-1, 0, 2}}));
  EXPECT_EQ(csv.GetLevelData("normal", 1, 2), (LevelGrid{{1, 2}}));
  EXPECT_EQ(csv.GetLevelData("normal", 3, 1), (LevelGrid{{3}}));  // carriage return ignored
  EXPECT_EQ(csv.GetLevelData("rotate", 1, 1), (LevelGrid{{5}}));
  EXPECT_EQ(csv.GetLevelData("daily", 3, 1), (LevelGrid{{7}}));
}

TEST(DataLevelCsv, EveryFailureGivesAnEmptyGrid) {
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
  EXPECT_EQ(csv.GetLevelData("normal", 1, 4), (LevelGrid{{1, 2}}));
}

TEST(DataLevelCsv, NoAssetStoreMeansNoLevelsNotACrash) {
  engine::World world{1};
  DataLevelCsv* csv = DataLevelCsv::Instance(world);
  ASSERT_NE(csv, nullptr);
  EXPECT_EQ(csv->normalLevelData.size(), 11u);
  EXPECT_TRUE(csv->GetLevelData("normal", 1, 1).empty());
}

TEST(DataLevelCsv, ShippedLevelsAllDecodeToFullBoards) {
  engine::World world{1};
  world.Provide(std::make_unique<engine::AssetStore>(fs::path(TESSERA_SOURCE_DIR) / "assets"));
  DataLevelCsv& csv = *DataLevelCsv::Instance(world);
  if (csv.normalLevelData.front().empty()) GTEST_SKIP() << "levels not generated yet";
  for (int chapter = 1; chapter <= 11; ++chapter) {
    const LevelGrid grid = csv.GetLevelData("normal", chapter, 60);
    ASSERT_EQ(grid.size(), 10u) << chapter;
    for (const auto& column : grid) EXPECT_EQ(column.size(), 10u);
  }
  EXPECT_EQ(csv.GetLevelData("daily", 3, 200).size(), 10u);
  EXPECT_EQ(csv.GetLevelData("rotate", 10, 1).size(), 10u);
}

}  // namespace
