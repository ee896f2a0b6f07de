/*
 * Runs whole games on real save folders to check when the notice about unsaved progress appears
 * and what reaches the disk. Progress is changed through Progress(), frames are run so the screens
 * can react, and a later Game on the same folder reads back what was stored. Saves are written on
 * another thread, so Flush() comes before a step that relies on the file. The order in which games
 * end matters, because a game that opens a folder still in use is itself refused saving.
 */
#include "game/ui/UITipNoSave.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "engine/uigfx/Text.h"
#include "tests/e2e/GameDriver.h"
#include "game/progress/DataGameProgress.h"
#include "game/ui/UIHome.h"
#include "game/ui/UITipDailyLogin.h"

namespace {

using tessera::LevelState;
using Game = tessera::e2e::GameDriver;

// A null dialog counts as hidden, so a false result does not prove that the dialog exists.
bool Visible(const tessera::UIDialog* d) { return d && d->Object().ActiveInHierarchy(); }

tessera::DataGameProgress& Progress(Game& g) { return *tessera::DataGameProgress::Instance(g.World()); }

// A second start on a data folder in use shows the player's real progress, says once that nothing will
// be saved, and leaves the first game's saves alone.
TEST(NoSaveNotice, ASecondGameOnTheSameFolderShowsTheRealProgressAndSavesNothing) {
  const auto dir = std::filesystem::temp_directory_path() / ("tessera-nosave-" + std::to_string(::getpid()));
  // Held in an optional so that reset() can end this game at a chosen point while the test goes
  // on.
  std::optional<Game> first(std::in_place, 7, std::nullopt, "Game", std::filesystem::path(), dir);
  Progress(*first).SetGameModeLevelState("Beginner", 1, LevelState::isFinish);
  Progress(*first).OpenNextLevel("Beginner", 1);
  first->Frames(60);
  EXPECT_FALSE(Visible(first->Control().uiTipNoSave)) << "the first game saves as usual";
  // Saves reach the disk on a writer thread; the second start must find them there.
  ASSERT_TRUE(first->World().Service<engine::KeyValueStore>()->Flush());

  std::optional<Game> second(std::in_place, 7, std::nullopt, "Game", std::filesystem::path(), dir);
  tessera::UIControl& c = second->Control();
  second->Frames(60);
  ASSERT_TRUE(Visible(c.uiTipNoSave));
  EXPECT_EQ(c.uiTipNoSave->mDesc->GetText(),
            "Tessera is already running. You can play here, but nothing you do here will be saved.");
  EXPECT_EQ(Progress(*second).GetGameLevelData("Beginner", 1)->levelState, LevelState::isFinish);
  EXPECT_EQ(Progress(*second).GetGameLevelData("Beginner", 2)->levelState, LevelState::unLock);

  // Once a run: after the notice is closed, the home screen comes back without it.
  c.uiTipNoSave->Close(false, false, nullptr);
  // The daily login dialog is closed too, then home is shown again: the moment at which the notice
  // could wrongly return.
  c.uiTipDailyLogin->Close(false, false, nullptr);
  c.uihome->Show(false, nullptr, nullptr);
  second->Frames(30);
  EXPECT_FALSE(Visible(c.uiTipNoSave));

  // Both games now write different levels. Level 2 was only unlocked when the first game flushed,
  // so a later start must still find it unLock, while level 3 must be isFinish.
  Progress(*second).SetGameModeLevelState("Beginner", 2, LevelState::isFinish);
  Progress(*first).SetGameModeLevelState("Beginner", 3, LevelState::isFinish);
  // Both games must be gone before the next one opens the folder, or that one would count as a
  // second game and show the notice.
  second.reset();
  first.reset();
  Game later(7, std::nullopt, "Game", {}, dir);
  EXPECT_EQ(Progress(later).GetGameLevelData("Beginner", 2)->levelState, LevelState::unLock)
      << "the second game's win stayed in its own run";
  EXPECT_EQ(Progress(later).GetGameLevelData("Beginner", 3)->levelState, LevelState::isFinish)
      << "the first game's later win is kept";
  later.Frames(60);
  EXPECT_FALSE(Visible(later.Control().uiTipNoSave));
  std::filesystem::remove_all(dir);
}

// Writes that start to fail after the store opened: the player is told once, plays on with the changes
// kept, and the first write that succeeds stores every one of them.
TEST(NoSaveNotice, WritesThatFailAreShownOnceAndTheProgressIsSavedWhenTheyWorkAgain) {
  const auto dir = std::filesystem::temp_directory_path() / ("tessera-failing-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    Game game(7, std::nullopt, "Game", std::filesystem::path(), dir);
    tessera::UIControl& c = game.Control();
    auto* store = game.World().Service<engine::KeyValueStore>();
    // A short retry interval lets the store try again many times within the five-second wait at
    // the end.
    store->SetRetryInterval(std::chrono::milliseconds(20));
    game.Frames(60);
    // The trigger below needs the kv table and stops updates only, so the opening saves must be
    // stored first; a newly inserted row would pass it.
    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(Visible(c.uiTipNoSave));

    sqlite3* outside = nullptr;
    // A trigger belongs to the database, not to a connection, so one created from outside also
    // refuses the store's own writes.
    ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &outside), SQLITE_OK);
    const auto exec = [&](const char* sql) {
      return sqlite3_exec(outside, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    ASSERT_TRUE(exec("CREATE TRIGGER refuse BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

    struct Step {
      int level;
      bool noticeShown;  // after this win
    };
    // Both wins fail to save, but only the first may raise the notice: level 1 shows it, level 2
    // must not.
    for (const Step step : {Step{1, true}, Step{2, false}}) {
      Progress(game).SetGameModeLevelState("Beginner", step.level, LevelState::isFinish);
      Progress(game).OpenNextLevel("Beginner", step.level);
      EXPECT_FALSE(store->Flush());
      game.Frames(30);
      EXPECT_EQ(Visible(c.uiTipNoSave), step.noticeShown) << "after winning level " << step.level;
      if (step.noticeShown) {
        EXPECT_EQ(c.uiTipNoSave->mDesc->GetText(),
                  "Your progress cannot be saved right now. The game keeps it and saves it as soon as it can; "
                  "closing the game before then loses it.");
        // Closed here so that the next pass can tell a notice raised again from one left open.
        c.uiTipNoSave->Close(false, false, nullptr);
      }
      EXPECT_EQ(Progress(game).GetGameLevelData("Beginner", step.level)->levelState, LevelState::isFinish);
    }
    // No progress changes after this, so only the store's own retry can end the failing state.
    ASSERT_TRUE(exec("DROP TRIGGER refuse"));
    sqlite3_close(outside);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (store->WritesFailing() && std::chrono::steady_clock::now() < until) game.Frames(1);
    EXPECT_FALSE(store->WritesFailing()) << "retried without any new change";
  }
  Game later(7, std::nullopt, "Game", {}, dir);
  for (int level : {1, 2})
    EXPECT_EQ(Progress(later).GetGameLevelData("Beginner", level)->levelState, LevelState::isFinish);
  // Winning level 2 opened level 3 while writes were refused, so this unlock was stored by the
  // retry as well.
  EXPECT_EQ(Progress(later).GetGameLevelData("Beginner", 3)->levelState, LevelState::unLock);
  later.Frames(60);
  EXPECT_FALSE(Visible(later.Control().uiTipNoSave));
  std::filesystem::remove_all(dir);
}

}  // namespace
