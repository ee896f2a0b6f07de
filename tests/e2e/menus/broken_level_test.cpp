// Level lines that would break the game, reached from the level select as a player reaches them:
// one that does not decode, and one whose piece numbers are as large as 32 bits allow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "../LevelBot.h"
#include "engine/driver/Runtime.h"
#include "engine/uigfx/Text.h"
#include "game/progress/DataGameProgress.h"
#include "game/rules/LevelText.h"
#include "game/ui/UIHome.h"
#include "game/ui/UILevel.h"
#include "game/ui/UILevelItem.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UITipDailyLogin.h"

namespace {

namespace fs = std::filesystem;
using tessera::LevelState;
using tessera::e2e::GameDriver;
using tessera::e2e::Visible;

// Reads the file in binary mode, so the bytes reach SplitLevelText untouched. The split yields
// string views, so each one is copied into its own string before the local text goes out of scope.
std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  std::vector<std::string> lines;
  const std::string text = s.str();
  for (std::string_view l : tessera::SplitLevelText(text)) lines.emplace_back(l);
  return lines;
}

// The build's assets, but Beginner level 1 does not decode and level 2 numbers its first two pieces
// 2147483647 and 100000000 (a vector indexed by piece number took 2.4 GB for the smaller one).
struct BrokenAssets {
  // The process id and the test name together keep tests that run at the same time from sharing a
  // directory.
  fs::path root = fs::temp_directory_path() / ("tessera-broken-assets-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string level2;
  BrokenAssets() {
    const fs::path build = fs::path(TESSERA_BINARY_DIR) / "assets";
    fs::create_directories(root / "Level");
    // Links rather than copies keep the setup cheap. The targets are made absolute with canonical,
    // because a relative link target would be looked up from the link's own directory.
    for (const auto& entry : fs::directory_iterator(build)) {
      if (entry.path().filename() != "Level")
        fs::create_symlink(fs::canonical(entry.path()), root / entry.path().filename());
    }
    // Level is a real directory so that one entry can differ. 1.Beginner must not be linked:
    // writing to it below would go through the link and change the build's own file.
    for (const auto& entry : fs::directory_iterator(build / "Level")) {
      if (entry.path().filename() != "1.Beginner")
        fs::create_symlink(fs::canonical(entry.path()), root / "Level" / entry.path().filename());
    }
    std::vector<std::string> lines = Lines(build / "Level" / "1.Beginner");
    tessera::LevelGrid grid = tessera::DecodeLevelLine(lines[1]);
    // The set is sorted, so its first two entries are the two smallest piece numbers; the level
    // needs at least two pieces. Cells of zero or less are not pieces and stay as they are.
    std::set<std::int32_t> numbers;
    for (const auto& column : grid) {
      for (std::int32_t v : column) {
        if (v > 0) numbers.insert(v);
      }
    }
    const std::int32_t first = *numbers.begin(), second = *std::next(numbers.begin());
    for (auto& column : grid) {
      // Each cell is compared with the old numbers and written once. With pieces 1, 2 and 3, every
      // 1 becomes 2147483647, every 2 becomes 100000000 and 3 stays.
      for (std::int32_t& v : column) v = v == first ? 2147483647 : v == second ? 100000000 : v;
    }
    lines[0] = "1;1;x";
    // Index 1 holds level 2, since lines count from zero. The encoded line is also kept in level2,
    // so a test can decode it again and count the pieces it should see.
    lines[1] = level2 = tessera::EncodeLevelLine(grid);
    std::ofstream out(root / "Level" / "1.Beginner", std::ios::binary);
    for (std::size_t i = 0; i < lines.size(); ++i) out << lines[i] << (i + 1 < lines.size() ? "\n" : "");
  }
  // The error_code overload reports failure without throwing, which matters in a destructor.
  // remove_all deletes the links themselves and does not follow them into the build's assets.
  ~BrokenAssets() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

struct BrokenLevels : ::testing::Test {
  // Member order matters: the directory must exist before the driver is given its root, and it is
  // removed only after the driver is destroyed. The two references below point into the driver.
  BrokenAssets assets;
  GameDriver d{7, std::nullopt, "Game", assets.root};
  tessera::UIControl& c = d.Control();
  tessera::DataGameProgress& progress = *tessera::DataGameProgress::Instance(d.World());

  void SetUp() override {
    d.Frames(40);
    ASSERT_TRUE(Visible(c.uiTipDailyLogin));
    TapButton(d, *c.uiTipDailyLogin, "BtnClose");
    d.Frames(45);
    // Level 2 is unlocked by hand, because level 1 cannot be won here to open it.
    progress.SetGameModeLevelState("Beginner", 2, LevelState::unLock);
    c.gameMode = tessera::GameMode::normal;
    c.mPresentMode = progress.GetGameModeData("Beginner");
    c.uihome->Close(false, false, nullptr);
    c.ShowLevel(false, c.uimenu, nullptr);
    d.Frames(45);
    ASSERT_TRUE(Visible(c.uilevel));
  }
  void TapLevel(int level) {
    const engine::SceneObject& o = c.uilevel->uiLevelItemList[std::size_t(level - 1)]->Object();
    const engine::Vec2 at = GameDriver::ToCanvas(o.LocalToWorld(o.RectMin() + o.RectSize() * 0.5f));
    d.Press(at);
    d.Release(at);
  }
  void Shot(const char* name) {
    if (const char* dir = std::getenv("TESSERA_SHOTS"))
      engine::SaveScreenshot(d.World(), std::string(dir) + "/" + name);
  }
};

TEST_F(BrokenLevels, ALineThatDoesNotDecodeIsNeverPlayedAndTheLevelSelectSaysSo) {
  TapLevel(1);
  d.Frames(45);
  Shot("broken_level_notice.png");
  EXPECT_TRUE(Visible(c.uilevel));
  EXPECT_FALSE(Visible(c.uigame));
  ASSERT_NE(c.uilevel->mNotice, nullptr);
  EXPECT_TRUE(c.uilevel->mNotice->ActiveInHierarchy());
  EXPECT_EQ(c.uilevel->mNoticeText->GetText(), "Level 1 cannot be opened");
  EXPECT_EQ(progress.GetGameLevelData("Beginner", 1)->levelState, LevelState::unLock);
  // Waits the full notice time at 60 frames a second on top of the 45 frames already run, so the
  // check falls past the end and not on its edge.
  d.Frames(int(tessera::UILevel::kNoticeSeconds * 60));
  EXPECT_FALSE(c.uilevel->mNotice->ActiveInHierarchy()) << "the notice goes by itself";
}

TEST_F(BrokenLevels, PieceNumbersAsLargeAs32BitsPlayAndWinLikeAnyOther) {
  std::set<std::int32_t> pieces;
  for (const auto& column : tessera::DecodeLevelLine(assets.level2)) {
    for (std::int32_t v : column) {
      if (v > 0) pieces.insert(v);
    }
  }
  TapLevel(2);
  d.Frames(45);
  ASSERT_TRUE(Visible(c.uigame));
  EXPECT_EQ(d.Pieces().size(), pieces.size());
  // The limit grows with the count of pieces, never with their numbers, so a list sized by piece
  // number would fail here.
  EXPECT_LE(d.Game().blockCombinationInBoardList.size(), 12 + pieces.size()) << "grouping cost follows the pieces";
  Shot("large_piece_numbers.png");
  ASSERT_TRUE(tessera::e2e::SolveOpenLevel(d));
  ASSERT_TRUE(tessera::e2e::FinishWin(d));
  EXPECT_EQ(progress.GetGameLevelData("Beginner", 2)->levelState, LevelState::isFinish);
}

// The result dialog's Next starts the following level without the level select: a line that does not
// decode leaves an empty board that cannot be won, not the previous level's board.
TEST_F(BrokenLevels, StartingABrokenLineFromTheGameScreenShowsNoBoardOfAnotherLevel) {
  TapLevel(2);
  d.Frames(45);
  ASSERT_TRUE(Visible(c.uigame));
  ASSERT_FALSE(d.Pieces().empty());
  // Setting the level id and calling StartNewGame directly skips the level select, which would
  // have refused the line. Level 2 was opened first so that there is a board that could be left
  // behind.
  c.mPresentLevelId = 1;
  d.Game().StartNewGame();
  d.Frames(2);
  EXPECT_TRUE(d.Pieces().empty());
  EXPECT_TRUE(d.Game().blockCombinationInBoardList.empty());
  for (int column = 1; column <= 10; ++column) {
    for (int row = 1; row <= 10; ++row) EXPECT_FALSE(d.BoardCell(column, row)->Object().ActiveInHierarchy());
  }
  // An empty board has nothing left to place, so a win check might take it for solved; another 60
  // frames give such a win time to appear.
  d.Frames(60);
  EXPECT_FALSE(d.Game().mWin);
}

}  // namespace
