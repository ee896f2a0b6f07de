// The level's life across the app's end: a win, a reward and a level half played must survive a back
// key, a quit or the OS killing the process at any moment, and be granted exactly once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "game/flow/LevelRun.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/GameSaveData.h"
#include "engine/uigfx/Text.h"
#include "game/ui/UIHome.h"
#include "game/ui/UITipContinue.h"
#include "game/ui/UITipDailyLogin.h"
#include "game/ui/UITipShareUnlock.h"
#include "sdk/device/DeviceOverlay.h"
#include "tests/e2e/GameDriver.h"
#include "tests/e2e/LevelBot.h"
#include "tests/engine/storage/KillLoop.h"

namespace {

using tessera::LevelState;
using tessera::e2e::GameDriver;
using tessera::e2e::SolveOpenLevel;
using tessera::e2e::TapButton;
using tessera::e2e::Visible;

tessera::DataGameProgress& Progress(GameDriver& d) { return *tessera::DataGameProgress::Instance(d.World()); }
const tessera::DataGameUserSave& Wallet(GameDriver& d) {
  return tessera::DataGameUser::Instance(d.World())->GetDataGameUser();
}

void Ack(int fd, std::int64_t value) {
  if (write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(4);
}

// A save folder of its own for each round, gone with the round.
struct Folder {
  std::filesystem::path path;
  explicit Folder(const std::string& tag) : path(GameDriver::TempDir(tag)) { std::filesystem::remove_all(path); }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// What a won level must have left in the store on the next start.
void ExpectWonAndPaidOnce(GameDriver& d, int chapterLevel, int hintsBefore, int giftHints, const std::string& why) {
  const tessera::DataGameLevelSave* won = Progress(d).GetGameLevelData("Beginner", chapterLevel);
  const tessera::DataGameLevelSave* next = Progress(d).GetGameLevelData("Beginner", chapterLevel + 1);
  ASSERT_NE(won, nullptr) << why;
  EXPECT_EQ(won->levelState, LevelState::isFinish) << why;
  EXPECT_EQ(next->levelState, LevelState::unLock) << why;
  EXPECT_EQ(Progress(d).ChapterStars("Beginner"), 1) << why;
  EXPECT_EQ(Wallet(d).Hints, hintsBefore + giftHints) << why;
  EXPECT_FALSE(tessera::LevelRun(d.World()).Kept()) << why;
}

// Wins Beginner `level` through real input, plays on for `frames` frames, acknowledges the hints it held
// before the win and waits to be killed.
[[noreturn]] void WinThenWait(const std::filesystem::path& dir, int level, int frames, int ackFd) {
  GameDriver d(dir);
  d.Frames(40);
  d.Open("normal", 1, level);
  const int hints = Wallet(d).Hints;
  if (!SolveOpenLevel(d)) _exit(3);
  d.Frames(frames);
  Ack(ackFd, hints);
  for (;;) d.Frames(1);
}

// Killed at moments from the frame of the win to the result dialog, with the gift of level 10 up or not:
// the next start finds the level won, the next one open, the star counted and the gift paid once.
TEST(LevelLife, AWinKilledAtAnyMomentBeforeTheResultIsKeptAndPaidOnce) {
  std::vector<int> moments = {0, 1, 3};
  std::mt19937 pick(20261226);
  while (moments.size() < 10) moments.push_back(std::uniform_int_distribution<int>(4, 150)(pick));
  for (const int frames : moments) {
    Folder folder("kill-win");
    const auto run = engine::test::KillMidSave([&](int fd) { WinThenWait(folder.path, 10, frames, fd); }, -1,
                                               std::chrono::milliseconds(0), true);
    ASSERT_TRUE(run.killed);
    ASSERT_GE(run.acked, 0);
    GameDriver d(folder.path);
    ExpectWonAndPaidOnce(d, 10, int(run.acked), 1, "killed " + std::to_string(frames) + " frames after the win");
    // A later start pays nothing again.
    d.Restart();
    ExpectWonAndPaidOnce(d, 10, int(run.acked), 1, "and started again");
  }
}

// The rating prompt comes on the fifth win; killed while it is open, the win stays.
TEST(LevelLife, AWinKilledWhileTheRatingPromptIsOpenIsKept) {
  Folder folder("kill-rate");
  {
    GameDriver d(folder.path);
    d.Frames(40);
    tessera::LevelRun run(d.World());
    for (int level : {1, 2, 3, 4}) run.Win({&Progress(d).normalDataGameModeSave()[1], level, tessera::GameMode::normal});
  }
  int hints = 0;
  const auto run = engine::test::KillMidSave(
      [&](int fd) {
        GameDriver d(folder.path);
        d.Frames(40);
        d.Open("normal", 1, 5);
        const int before = Wallet(d).Hints;
        if (!SolveOpenLevel(d)) _exit(3);
        for (int i = 0; i < 200 && !Visible(d.Control().uiTipRate); ++i) d.Frames(1);
        if (!Visible(d.Control().uiTipRate)) _exit(6);
        Ack(fd, before);
        for (;;) d.Frames(1);
      },
      -1, std::chrono::milliseconds(0), true);
  ASSERT_TRUE(run.killed);
  hints = int(run.acked);
  GameDriver d(folder.path);
  ExpectWonAndPaidOnce(d, 5, hints, 0, "killed with the rating prompt open");
}

// Back within the first frames of the win, then a new run: nothing of the win is lost.
TEST(LevelLife, BackRightAfterTheWinLosesNothing) {
  Folder folder("back-win");
  int hints = 0;
  {
    GameDriver d(folder.path);
    d.Frames(40);
    d.Open("normal", 1, 10);
    hints = Wallet(d).Hints;
    ASSERT_TRUE(SolveOpenLevel(d));
    d.Frames(3);
    d.World().Service<engine::Input>()->Back();
    d.Frames(30);
    EXPECT_FALSE(Visible(d.Control().uigame));
    ExpectWonAndPaidOnce(d, 10, hints, 1, "right after back");
  }
  GameDriver d(folder.path);
  ExpectWonAndPaidOnce(d, 10, hints, 1, "on the next start");
}

nlohmann::json Phone(nlohmann::json params, nlohmann::json networks) {
  return {{"share", "success"}, {"online", {{"params", std::move(params)}}}, {"networks", std::move(networks)}};
}

// The simulated phone's full-screen parts, tapped at their centres.
bool TapOverlay(GameDriver& d, const char* part) {
  sdk::DeviceOverlay* o = sdk::DeviceOverlay::Find(d.World());
  engine::SceneObject* p = o ? o->Object().FindDeep(part) : nullptr;
  if (!p || !p->ActiveInHierarchy()) return false;
  const engine::Vec2 at = GameDriver::ToCanvas(p->LocalToWorld(p->RectMin() + p->RectSize() * 0.5f));
  d.Press(at);
  d.Release(at);
  return true;
}

// The day's share and a watched video each pay through the gift dialog; killed while that dialog is
// open, the next start has the reward once, and the same day pays no share again.
TEST(LevelLife, ARewardKilledWithItsGiftOpenIsPaidOnce) {
  struct Case {
    const char* name;
    nlohmann::json phone;
    std::function<bool(GameDriver&)> earn;  // true once the reward's gift is up
    int diamonds;
    int hints;
  };
  const std::vector<Case> cases = {
      {"share", Phone(nlohmann::json::object(), nlohmann::json::object()),
       [](GameDriver& d) {
         d.Control().uiTipShareUnlock->Show(false, nullptr, nullptr);
         if (!TapButton(d, *d.Control().uiTipShareUnlock, "BtnShare")) return false;
         for (int i = 0; i < 120 && !Visible(d.Control().uiTipGetGift); ++i) d.Frames(1);
         return Visible(d.Control().uiTipGetGift);
       },
       5, 0},
      {"video",
       Phone({{"ad_provider", "vg=1"},
              {"ad_opts", "rewardedvideo_on=1"},
              {"full_opts_extra", "video_cap=1"},
              {"video_opts", "vg_v=1"}},
             {{"vg", {{"fills", true}, {"loadDelay", 0.5}, {"videoSeconds", 1}}}}),
       [](GameDriver& d) {
         d.Frames(60 * 2);
         if (!TapButton(d, *d.Control().uihome, "BtnVideo")) return false;
         d.Frames(60 * 2);
         if (!TapOverlay(d, "BtnVideoClose")) return false;
         for (int i = 0; i < 60 && !Visible(d.Control().uiTipGetGift); ++i) d.Frames(1);
         return Visible(d.Control().uiTipGetGift);
       },
       0, 1},
  };
  for (const Case& k : cases) {
    Folder folder(std::string("kill-") + k.name);
    const std::filesystem::path device = folder.path.string() + ".device.json";
    std::ofstream(device) << k.phone.dump();
    const auto run = engine::test::KillMidSave(
        [&](int fd) {
          GameDriver d(folder.path, device);
          d.Frames(40);
          if (Visible(d.Control().uiTipDailyLogin)) TapButton(d, *d.Control().uiTipDailyLogin, "BtnClose");
          d.Frames(30);
          const std::int64_t before = Wallet(d).Diamonds * 1000 + Wallet(d).Hints;
          if (!k.earn(d)) _exit(3);
          Ack(fd, before);
          for (;;) d.Frames(1);
        },
        -1, std::chrono::milliseconds(0), true);
    ASSERT_TRUE(run.killed) << k.name;
    ASSERT_GE(run.acked, 0) << k.name;
    std::filesystem::remove(device);
    GameDriver d(folder.path);
    EXPECT_EQ(Wallet(d).Diamonds, int(run.acked / 1000) + k.diamonds) << k.name;
    EXPECT_EQ(Wallet(d).Hints, int(run.acked % 1000) + k.hints) << k.name;
    EXPECT_EQ(Wallet(d).shareTimes, k.diamonds > 0 ? 1 : 0) << k.name;
    EXPECT_EQ(tessera::LevelRun(d.World()).GrantShareReward().has_value(), k.diamonds == 0) << k.name;
  }
}

// Three pieces settled, then killed: the next start offers the level, and Continue brings back exactly
// those three pieces on their cells. A level won or left is not offered.
TEST(LevelLife, ALevelKilledHalfSolvedComesBackWithItsPieces) {
  Folder folder("kill-half");
  int pieces = 0;
  const auto run = engine::test::KillMidSave(
      [&](int fd) {
        GameDriver d(folder.path);
        d.Frames(40);
        d.Open("normal", 8, 12);
        int n = 0;
        for (tessera::UIBlockContainer* piece : d.Pieces()) {
          if (n == 3) break;
          const auto home = d.HomeCells(*piece);
          d.Place(piece->id, home.front()->columnIndex, home.front()->rowIndex, 0, 2);
          ++n;
        }
        d.Frames(5);
        // What a flush confirmed is what the test may demand after the kill.
        tessera::GameSaveData::Instance(d.World())->Flush();
        Ack(fd, 1);
        for (;;) d.Frames(1);
      },
      -1, std::chrono::milliseconds(0), true);
  ASSERT_TRUE(run.killed);

  GameDriver d(folder.path);
  d.Frames(30);
  tessera::UIControl& c = d.Control();
  const auto kept = tessera::LevelRun(d.World()).Kept();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->mode, "normal");
  EXPECT_EQ(kept->chapter, 8);
  EXPECT_EQ(kept->level, 12);
  ASSERT_EQ(kept->moves.size(), 3u);
  auto* offer = c.canvas->FindDeep("UITipContinue")->GetComponent<tessera::UITipContinue>();
  ASSERT_TRUE(Visible(offer));
  EXPECT_NE(offer->mDesc->GetText().find("Leader Level 12"), std::string::npos) << offer->mDesc->GetText();
  ASSERT_TRUE(TapButton(d, *offer, "BtnContinue"));
  d.Frames(40);
  ASSERT_TRUE(Visible(c.uigame));
  const tessera::PlayBoard& board = d.Game().play->board;
  int onBoard = 0;
  for (const tessera::Move& m : kept->moves) {
    const auto at = board.PlacementOf(m.piece);
    ASSERT_TRUE(at) << m.piece;
    EXPECT_EQ(at->column, m.column);
    EXPECT_EQ(at->row, m.row);
    ++onBoard;
  }
  for (int piece : board.Pieces()) pieces += board.PlacementOf(piece) ? 1 : 0;
  EXPECT_EQ(pieces, 3);
  EXPECT_EQ(onBoard, 3);
  // The three placed pieces are off the tray; the rest wait there.
  int inTray = 0;
  for (tessera::UIBlockContainer* piece : d.Pieces()) inTray += piece->Object().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(inTray, int(board.Pieces().size()) - 3);

  // Finishing it ends the kept level.
  for (tessera::UIBlockContainer* rest : d.Pieces()) {
    if (!rest->Object().ActiveSelf()) continue;
    const auto home = d.HomeCells(*rest);
    d.Place(rest->id, home.front()->columnIndex, home.front()->rowIndex, 0, 2);
  }
  d.Frames(1);
  ASSERT_TRUE(d.Game().mWin);
  EXPECT_FALSE(tessera::LevelRun(d.World()).Kept());
  d.Restart();
  d.Frames(30);
  EXPECT_FALSE(Visible(d.Control().canvas->FindDeep("UITipContinue")->GetComponent<tessera::UIDialog>()));

  // Leaving a level half played ends it too.
  d.Open("normal", 8, 13);
  tessera::UIBlockContainer* piece = d.Pieces().front();
  d.Place(piece->id, d.HomeCells(*piece).front()->columnIndex, d.HomeCells(*piece).front()->rowIndex, 0, 2);
  d.Frames(5);
  EXPECT_TRUE(tessera::LevelRun(d.World()).Kept());
  d.World().Service<engine::Input>()->Back();
  d.Frames(30);
  EXPECT_FALSE(tessera::LevelRun(d.World()).Kept());
}

}  // namespace
