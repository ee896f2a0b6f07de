#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "tests/engine/storage/KillLoop.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/game/progress/StoreFixture.h"

namespace tessera {
namespace {

constexpr int kNormalLevels = 11 * 60;

// Step n of the player's play: level (n - 1) mod 660 of the normal chapters is won (on odd passes
// through the chapters it is set back to open, so the list keeps changing), then a diamond is earned.
void PlayStep(DataGameProgress& progress, DataGameUser& user, std::int64_t n) {
  const auto i = static_cast<int>((n - 1) % kNormalLevels);
  const bool finish = ((n - 1) / kNormalLevels) % 2 == 0;
  const std::string& chapter = progress.normalDataGameModeSave()[std::size_t(i / 60)].gameModeName;
  progress.SetGameModeLevelState(chapter, i % 60 + 1, finish ? LevelState::isFinish : LevelState::unLock);
  user.AddUserDiamonds(1);
}

// The normal chapters as they stand after step n, worked out without replaying.
std::vector<DataGameModeSave> NormalAfter(std::int64_t n) {
  std::vector<DataGameModeSave> list = DataGameProgress::NormalChapterTable();
  for (int i = 0; i < kNormalLevels && i < n; ++i) {
    const std::int64_t passes = (n - 1 - i) / kNormalLevels;  // the last step that touched level i
    list[std::size_t(i / 60)].levels[std::size_t(i % 60)].levelState =
        passes % 2 == 0 ? LevelState::isFinish : LevelState::unLock;
  }
  return list;
}

// Saves forever and reports each durable step through the pipe; touches only what it made after fork.
[[noreturn]] void PlayForever(const std::filesystem::path& file, std::int64_t from, int ackFd) {
  test::GameOnDisk game(file);
  DataGameProgress& progress = *DataGameProgress::Instance(game.world);
  DataGameUser& user = *DataGameUser::Instance(game.world);
  if (!game.kv->IsPersistent()) _exit(3);
  for (std::int64_t n = from + 1;; ++n) {
    PlayStep(progress, user, n);
    // Saves reach the disk on a writer thread; a step counts as done once it is durable.
    if (!game.kv->Flush()) _exit(5);
    if (write(ackFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
  }
}

// The game is killed while it saves, 200 times: each record it reads afterwards is the one from before
// the step in flight or the one after it, never anything else, and nothing is moved aside or repaired.
TEST(ProgressKill, EveryRecordIsOldOrNewAfterAKillMidSave) {
  engine::test::TempDirectory dir;
  const auto file = dir / "save.db";
  std::int64_t stored = 0;
  std::mt19937 random(2026);
  int sawInFlight = 0;

  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Half the kills land anywhere from start-up on, half in the middle of play.
    const bool midPlay = round % 2 == 1;
    const engine::test::KillResult run =
        engine::test::KillMidSave([&](int ackFd) { PlayForever(file, stored, ackFd); }, stored,
                                  std::chrono::microseconds(random() % (midPlay ? 8000 : 25000)), midPlay);
    ASSERT_TRUE(run.killed) << "the game stopped by itself";
    const std::int64_t acked = run.acked;

    test::GameOnDisk game(file);
    ASSERT_TRUE(game.kv->IsPersistent());
    ASSERT_TRUE(game.kv->MovedAside().empty()) << "a kill never makes the file unusable";
    const auto& normal = DataGameProgress::Instance(game.world)->normalDataGameModeSave();
    const int diamonds = DataGameUser::Instance(game.world)->GetDataGameUser().Diamonds;
    const bool normalOld = normal == NormalAfter(acked);
    const bool normalNew = normal == NormalAfter(acked + 1);
    EXPECT_TRUE(normalOld || normalNew) << "the chapters are neither step " << acked << " nor the next";
    EXPECT_TRUE(diamonds == acked || diamonds == acked + 1) << diamonds << " diamonds after step " << acked;
    EXPECT_EQ(DataGameProgress::Instance(game.world)->rotateDataGameModeSave(), DataGameProgress::RotateChapterTable());
    EXPECT_FALSE(game.kv->Has("NormalDataGameModeSaveName.unreadable"));
    EXPECT_FALSE(game.kv->Has("DataGameUserSave.unreadable"));
    sawInFlight += (normalNew && !normalOld) || diamonds == acked + 1;
    // The next child goes on from what is on disk.
    stored = normalNew && !normalOld ? acked + 1 : acked;
    if (diamonds != stored) {
      // The chapters of step n+1 landed but its diamond did not: the child replays n+1 as a whole.
      stored = diamonds;
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(stored, 0) << "the game never got a save in";
  RecordProperty("steps", std::to_string(stored));
  RecordProperty("killedMidStep", std::to_string(sawInFlight));
}

}  // namespace
}  // namespace tessera
