/*
 * Starts the whole game headless and checks what the player meets first: the visible screen, its
 * fade, the pulse, sounds, music and progress queries. Most tests build a GameDriver, reach
 * UIControl through it and step frames by hand. Two look at what is saved: one reopens the save
 * folder in a second process, the other counts SQLite commits during a first install. That last
 * one builds its world directly, because it must measure before and after the single frame in
 * which the controller starts.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "../progress/ProgressTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/CanvasGroup.h"
#include "engine/storage/KeyValueStore.h"
#include "game/level/DataLevelCsv.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataSetting.h"
#include "game/ui/UIHome.h"
#include "tests/e2e/GameDriver.h"

namespace {

using Game = tessera::e2e::GameDriver;

TEST(StartUp, HomeIsTheOnlyVisibleScreenAndFadesIn) {
  Game game;
  tessera::UIControl& c = game.Control();
  EXPECT_EQ(game.VisibleDialogs(), (std::vector<std::string>{"UIHome"}));
  EXPECT_EQ(game.World().Clock().TargetFrameRate(), 60);
  EXPECT_EQ(c.deviceType, tessera::DeviceType::phone);
  // The screens the scene holds hidden stay hidden.
  for (const char* held :
       {"UIQuitWindow", "UITipRotateGuide", "UITipDragGuide", "SelfAdInterstitial", "SelfAdQuitDialog"}) {
    EXPECT_FALSE(c.canvas->FindDeep(held)->ActiveSelf()) << held;
  }
  auto* fade = c.canvas->FindDeep("UIHome")->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  EXPECT_LT(fade->alpha, 0.5f);  // the opening animation is under way
  game.Frames(20);
  EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
  // Every level resource was read at start-up.
  auto* csv = tessera::DataLevelCsv::Instance(game.World());
  EXPECT_EQ(csv->normalLevelData.size(), 11u);
  EXPECT_EQ(csv->normalLevelData.front().size(), 61u);  // 60 levels and the empty line after the last
  EXPECT_TRUE(csv->normalLevelData.front().back().empty());
  ASSERT_NE(c.showAudio, nullptr);
}

TEST(StartUp, PulseRisesToPointSixThenSwingsBetweenPointTwoAndPointSix) {
  Game game;
  tessera::UIControl& c = game.Control();
  float top = 0, low = 1;
  bool fell = false;
  // The alpha moves by 0.5 a second, so this is its change in one frame. The pulse may turn up to
  // one frame beyond a limit, which the tolerance below allows, with 1% for rounding.
  const float step = static_cast<float>(0.5 * Game::kStep);
  // At 60 frames a second this is six seconds. A rise from 0 to 0.6 takes 1.2 s and each swing of
  // 0.4 takes 0.8 s, so both limits are reached several times.
  for (int i = 0; i < 60 * 6; ++i) {
    const float before = c.mAlpha;
    game.Frames(1);
    if (c.mAlpha < before) fell = true;
    top = std::max(top, c.mAlpha);
    // The first rise starts under 0.2, so the minimum is taken once the alpha has fallen for the
    // first time.
    if (fell) low = std::min(low, c.mAlpha);
  }
  EXPECT_NEAR(top, 0.6f, step * 1.01f);
  EXPECT_NEAR(low, 0.2f, step * 1.01f);
}

TEST(StartUp, PlayAudioOfAnUnknownNamePlaysTheLastClip) {
  Game game;
  tessera::UIControl& c = game.Control();
  // An unknown name leaves the clip as it was: none at this point, se_btnclick for the wrongly
  // cased name further down.
  c.PlayAudio("no_such_clip");
  EXPECT_EQ(c.showAudio->ClipName(), "");
  c.PlayAudio("se_btnclick");
  EXPECT_EQ(c.showAudio->ClipName(), "se_btnclick");
  c.PlayAudio("SE_BTNCLICK");  // names are exact
  EXPECT_EQ(c.showAudio->ClipName(), "se_btnclick");
  // The result and gift dialogs sound "se_blockani" as they open.
  c.ShowTipScore(true, nullptr, nullptr);
  EXPECT_EQ(c.showAudio->ClipName(), "se_blockani");
}

TEST(StartUp, SelectionQueriesOnAFreshInstall) {
  Game game;
  tessera::UIControl& c = game.Control();
  EXPECT_EQ(c.GetPresentStar(), 0);
  EXPECT_FALSE(c.IsAllRotateModeOpened());
  auto* progress = tessera::DataGameProgress::Instance(game.World());
  // One finished level of each kind, so the total of 1 below shows that the rotate level is left
  // out, although its own mode still reports a star.
  progress->SetGameModeLevelState("R Novice", 1, tessera::LevelState::isFinish);
  progress->SetGameModeLevelState("Beginner", 3, tessera::LevelState::isFinish);
  EXPECT_EQ(c.GetPresentStar(), 1);  // rotate levels earn no stars
  EXPECT_EQ(c.GetGameModeLevelStar("R Novice"), 1);
  EXPECT_EQ(c.GetGameModeLevelStar("DailyEasy"), 0);
  for (auto mode : {tessera::GameMode::normal, tessera::GameMode::daily}) {
    c.gameMode = mode;
    EXPECT_FALSE(c.NeedGuide());
  }
  c.gameMode = tessera::GameMode::rotate;
  EXPECT_FALSE(c.NeedGuide());  // the first rotate level is finished
}

TEST(StartUp, MusicFollowsTheScreen) {
  Game game;
  tessera::UIControl& c = game.Control();
  // Each call has to switch the other object off as well, or both tracks would sound together.
  c.MusicIsPlay();
  EXPECT_FALSE(c.mAudioMusicNormal->Object().ActiveSelf());
  EXPECT_TRUE(c.mAudioMusicPlay->Object().ActiveSelf());
  c.MusicIsNormal();
  EXPECT_TRUE(c.mAudioMusicNormal->Object().ActiveSelf());
  EXPECT_FALSE(c.mAudioMusicPlay->Object().ActiveSelf());
}

// The second half runs as a new process on the first half's save store.
TEST(StartUp, SoundSwitchedOffSurvivesARestart) {
  // The variable is set for the child process alone. It takes this branch and returns, so it does
  // not start a further process.
  if (const char* dir = std::getenv("TESSERA_TEST_SAVE_DIR")) {
    Game game{7, std::nullopt, "Game", {}, std::filesystem::path(dir)};
    EXPECT_FALSE(game.Control().mAudioSound->Enabled());
    EXPECT_TRUE(game.Control().mAudioMusicNormal->Enabled());
    return;
  }
  Game game;
  EXPECT_TRUE(game.Control().mAudioSound->Enabled());
  tessera::DataSetting::Instance(game.World())->SetGameSound(false);
  // Stopped before the child starts, so that two running games do not share one save store.
  game.Stop();
  EXPECT_EQ(tessera::test::RunTestInNewProcess("StartUp.SoundSwitchedOffSurvivesARestart", "TESSERA_TEST_SAVE_DIR",
                                               game.DataDir().string()),
            0);
}

}  // namespace

namespace {

// Atomic, so that commits made on another thread are counted correctly too.
std::atomic<int> gCommits = 0;

int CountCommit(void*) {
  ++gCommits;
  // Zero lets the commit go ahead; any other value would make SQLite roll it back.
  return 0;
}

// SQLite calls this for every connection opened after it is registered, which puts the hook on the
// game's own database without access to its handle.
int InstallCommitCounter(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_commit_hook(db, CountCommit, nullptr);
  return SQLITE_OK;
}

// A first install builds every store's defaults at start-up; they reach the disk together or not at all,
// so a kill in the middle never leaves half a fresh install behind.
TEST(StartUp, AFirstInstallSavesItsRecordsInOneCommit) {
  const auto dir = tessera::e2e::GameDriver::TempDir("install");
  std::filesystem::create_directories(dir);
  // Has to come before StartGame, since connections that are already open would not get the hook.
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(InstallCommitCounter));
  {
    engine::World world(7);
    tessera::GameOptions options;
    options.runtime.headless = true;
    options.dataDir = dir;
    options.assets = std::filesystem::path(TESSERA_BINARY_DIR) / "assets";
    options.clock = std::make_unique<engine::FixedLocalClock>(engine::LocalDateTime{2026, 12, 23, 12, 0, 0});
    ASSERT_TRUE(tessera::StartGame(world, std::move(options)));
    auto* store = world.Service<engine::KeyValueStore>();
    // Flushes whatever StartGame has queued, so the count taken next belongs to the controller's
    // first frame alone.
    ASSERT_TRUE(store->Flush());
    const int beforeStart = gCommits;
    world.Step(1.0 / 60);  // the controller starts
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(gCommits - beforeStart, 1);
  }
  // The list is global to the process. Without the reset, connections opened later, starting with
  // the one below, would be hooked as well.
  sqlite3_reset_auto_extension();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &db), SQLITE_OK);
  std::vector<std::string> keys;
  // The callback is a plain C function pointer, so the lambda captures nothing and receives the
  // vector through the void pointer.
  sqlite3_exec(
      db, "SELECT key FROM kv ORDER BY key",
      [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
        return 0;
      },
      &keys, nullptr);
  sqlite3_close(db);
  for (const char* key : {"DataGameUserSave", "DataSettingSave", "NormalDataGameModeSaveName"}) {
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
