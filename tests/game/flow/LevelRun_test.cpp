#include "game/flow/LevelRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/assets/AssetStore.h"
#include "engine/platform/FixedLocalClock.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataStatistics.h"
#include "game/progress/GameSaveData.h"
#include "game/progress/StoreEvents.h"

namespace tessera {
namespace {

// The level's life on a plain world with the real stores and the shipped levels, no scene at all.
struct LevelRunTest : ::testing::Test {
  // The world is declared before the run because the run takes a reference to it on construction
  // and must be destroyed first.
  engine::World world;
  LevelRun run{world};

  // The run is already built when this body starts, so a LevelRun that looked for a store or clock
  // in its constructor would find none of these.
  LevelRunTest() {
    world.Provide(engine::KeyValueStore::OpenInMemory());
    // The clock stands still, so two share grants in one test fall on the same day whenever the
    // suite runs.
    world.Provide<engine::LocalClock>(
        std::make_unique<engine::FixedLocalClock>(engine::LocalDateTime{2026, 12, 23, 12, 0, 0}));
    world.Provide(std::make_unique<engine::AssetStore>(std::filesystem::path(TESSERA_SOURCE_DIR) / "assets"));
  }
  DataGameProgress& progress() { return *DataGameProgress::Instance(world); }
  const DataGameUserSave& wallet() { return DataGameUser::Instance(world)->GetDataGameUser(); }
  // Chapters count from 1 and the saved list from 0, so chapter 2 is element 1, and chapter 0
  // would index far outside the list. The selection points into the progress store's own list and
  // is good only while that list stays in place.
  PlaySelection Normal(int chapter, int level) {
    return {&progress().normalDataGameModeSave()[std::size_t(chapter - 1)], level, GameMode::normal, nullptr};
  }
  PlaySelection Rotate(int chapter, int level) {
    return {&progress().rotateDataGameModeSave()[std::size_t(chapter - 1)], level, GameMode::rotate, nullptr};
  }
  // The level is passed apart from the selection, so a selection of level 3 can also be used to
  // look up level 4 of the same chapter.
  LevelState State(const PlaySelection& s, int level) {
    return progress().GetGameLevelData(s.chapter->gameModeName, level)->levelState;
  }
};

TEST_F(LevelRunTest, AWinIsRecordedWholeAndAReplayRecordsNothingNew) {
  const PlaySelection level3 = Normal(1, 3);
  const int stars = progress().NormalStars();
  const int wins = DataStatistics::Instance(world)->winTimes();
  const WinRecord first = run.Win(level3);
  EXPECT_TRUE(first.recorded);
  EXPECT_TRUE(first.firstWin);
  EXPECT_EQ(State(level3, 3), LevelState::isFinish);
  // Winning a level unlocks the one after it in the same chapter.
  EXPECT_EQ(State(level3, 4), LevelState::unLock);
  EXPECT_EQ(progress().NormalStars(), stars + 1);
  EXPECT_FALSE(first.gift);
  EXPECT_TRUE(run.IsFinished(level3));

  const int hints = wallet().Hints;
  // The same selection is won again: the star total and the hints must stay where the first win
  // left them.
  const WinRecord replay = run.Win(level3);
  EXPECT_FALSE(replay.firstWin);
  EXPECT_EQ(progress().NormalStars(), stars + 1);
  EXPECT_EQ(wallet().Hints, hints);
  EXPECT_EQ(DataStatistics::Instance(world)->winTimes(), wins + 2);  // every win counts as played
}

// A hint for the first win of every tenth level, granted with the win; other levels and replays give none.
TEST_F(LevelRunTest, EveryTenthLevelsFirstWinGrantsOneHint) {
  struct Case {
    int level;
    bool gift;
  };
  // Chapter 2 is won with gaps: level 20 grants its hint although levels 12 to 19 were not won, so
  // the gift depends on the level number and on this being its first win.
  for (const Case c : {Case{9, false}, Case{10, true}, Case{11, false}, Case{20, true}, Case{60, true}}) {
    const int hints = wallet().Hints;
    const WinRecord win = run.Win(Normal(2, c.level));
    EXPECT_EQ(win.gift.has_value(), c.gift) << c.level;
    EXPECT_EQ(wallet().Hints, hints + (c.gift ? 1 : 0)) << c.level;
    if (c.gift) {
      EXPECT_EQ(win.gift->amount, 1);
      EXPECT_EQ(win.gift->type, GiftType::hint);
    }
    // The balance is read again after the first win, so the replay is measured against an amount
    // that already includes the gift.
    const int afterFirst = wallet().Hints;
    EXPECT_FALSE(run.Win(Normal(2, c.level)).gift) << c.level;
    EXPECT_EQ(wallet().Hints, afterFirst) << c.level;
  }
}

// The 60th star opens chapter 4, once: only the win that reaches the threshold announces it.
TEST_F(LevelRunTest, SixtyStarsOpenChapterFourOnTheWinThatReachesThem) {
  ASSERT_TRUE(progress().GetGameModeData("Colorful")->isLock);
  // Each first win adds one star, so the loop stops at 59, one short of the threshold, and every
  // record up to there must name no chapter.
  for (int level = 1; level <= 59; ++level) EXPECT_EQ(run.Win(Normal(1, level)).chapterOpened, "") << level;
  const WinRecord sixtieth = run.Win(Normal(1, 60));
  EXPECT_EQ(sixtieth.chapterOpened, "Colorful");
  EXPECT_FALSE(progress().GetGameModeData("Colorful")->isLock);
  // A replay at 60 stars opens nothing again, nor does a rotate win.
  EXPECT_EQ(run.Win(Normal(1, 60)).chapterOpened, "");
  EXPECT_EQ(run.Win(Rotate(1, 1)).chapterOpened, "");
}

TEST_F(LevelRunTest, ARotateLevelsFirstWinPaysOneDiamond) {
  // Two wins of the same level add up to one diamond: the record reports 1, then 0, and the wallet
  // agrees.
  const int diamonds = wallet().Diamonds;
  EXPECT_EQ(run.Win(Rotate(1, 1)).diamonds, 1);
  EXPECT_EQ(run.Win(Rotate(1, 1)).diamonds, 0);
  EXPECT_EQ(wallet().Diamonds, diamonds + 1);
}

TEST_F(LevelRunTest, AHintIsSpentOnlyWhenOneIsShown) {
  const PlaySelection sel = Normal(1, 1);
  // This board serves both the solved call and the counting loop, so the solved call must leave
  // all its pieces still to be hinted. The free hint gets a board of its own, or it would use up
  // one piece of the count.
  PlayBoard board(run.Grid(sel));
  ASSERT_FALSE(board.Pieces().empty());
  const int hints = wallet().Hints;
  // A level shown solved shows nothing and spends nothing.
  EXPECT_EQ(run.Hint(board, true, false), 0);
  EXPECT_EQ(wallet().Hints, hints);
  // A painted level shows its hint for free.
  PlayBoard painted(run.Grid(sel));
  EXPECT_GT(run.Hint(painted, false, true), 0);
  EXPECT_EQ(wallet().Hints, hints);
  // Every piece shown once: then nothing is left to show, and nothing more is spent.
  int shown = 0;
  while (run.Hint(board, false, false) > 0) ++shown;
  // The loop ends at the first 0, so the count of successful hints equals the number of pieces,
  // and each one took exactly one hint from the wallet.
  EXPECT_EQ(shown, int(board.Pieces().size()));
  EXPECT_EQ(wallet().Hints, hints - shown);
  EXPECT_EQ(run.Hint(board, false, false), 0);
  EXPECT_EQ(wallet().Hints, hints - shown);
}

TEST_F(LevelRunTest, TheSharePaysOnceADayWithItsRecordInTheSameSave) {
  const int diamonds = wallet().Diamonds;
  const auto first = run.GrantShareReward();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->amount, 5);
  EXPECT_EQ(wallet().Diamonds, diamonds + 5);
  EXPECT_EQ(wallet().shareTimes, 1);
  // The second grant of the day returns nothing and leaves the diamonds at the amount after the
  // first, 5 above the start.
  EXPECT_FALSE(run.GrantShareReward());
  EXPECT_EQ(wallet().Diamonds, diamonds + 5);
}

TEST_F(LevelRunTest, TheStoresAnnounceWhatChanged) {
  // The local counter hides the fixture's wallet() in this test. Both counters are declared before
  // the subscriptions that capture them by reference, so the callbacks are gone before the
  // counters are.
  int wallet = 0, progressed = 0;
  StoreEvents& events = StoreEvents::Of(world);
  StoreEvents::Subscription w(events, StoreEvent::wallet, [&] { ++wallet; });
  StoreEvents::Subscription p(events, StoreEvent::progress, [&] { ++progressed; });
  run.GrantVideoHint();
  // Only the arrival of an event is checked, not how many a change sends. A video hint must touch
  // the wallet alone and leave the progress listeners quiet.
  EXPECT_GT(wallet, 0);
  EXPECT_EQ(progressed, 0);
  run.Win(Normal(1, 1));
  EXPECT_GT(progressed, 0);
}

TEST_F(LevelRunTest, TheLevelInPlayIsKeptAsMovesUntilForgotten) {
  const PlaySelection sel = Rotate(2, 7);
  PlayBoard board(run.Grid(sel));
  ASSERT_GE(board.Pieces().size(), 2u);
  EXPECT_FALSE(run.Kept());
  // Two pieces where the level text has them.
  const int a = board.Pieces()[0];
  const int b = board.Pieces()[1];
  // The first cell of a piece's group supplies the column and row for its move, so both pieces go
  // to places the level itself gives them and neither can be refused for overlapping the other.
  const GridCell at = board.Group(a).front();
  const GridCell bt = board.Group(b).front();
  ASSERT_EQ(board.Settle(Move::Place(a, at.column, at.row)), PlayBoard::Refusal::none);
  ASSERT_EQ(board.Settle(Move::Place(b, bt.column, bt.row)), PlayBoard::Refusal::none);
  run.Keep(sel, board);
  const auto kept = run.Kept();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->mode, "rotate");
  EXPECT_EQ(kept->chapter, 2);
  EXPECT_EQ(kept->level, 7);
  // The moves come back in the order they were settled, with piece, column and row unchanged.
  EXPECT_EQ(kept->moves, (std::vector<Move>{Move::Place(a, at.column, at.row), Move::Place(b, bt.column, bt.row)}));
  run.Win(sel);
  EXPECT_FALSE(run.Kept());  // a win ends it
}

// Every level's opening forgets the level in play: only a level that is kept costs a write (a commit,
// and on a disk an fsync that the next read waits for).
TEST_F(LevelRunTest, ForgettingWritesOnlyWhenALevelIsKept) {
  engine::KeyValueStore& store = *world.Service<engine::KeyValueStore>();
  const PlaySelection sel = Normal(1, 2);
  PlayBoard board(run.Grid(sel));
  ASSERT_FALSE(board.Pieces().empty());
  const int piece = board.Pieces().front();
  const GridCell at = board.Group(piece).front();
  ASSERT_EQ(board.Settle(Move::Place(piece, at.column, at.row)), PlayBoard::Refusal::none);
  struct Case {
    const char* before;
    bool kept;  // a level is kept before Forget
    std::size_t writes;
  };
  for (const Case c : {Case{"never kept", false, 0}, Case{"kept", true, 1}, Case{"forgotten already", false, 0}}) {
    if (c.kept) run.Keep(sel, board);
    ASSERT_EQ(run.Kept().has_value(), c.kept) << c.before;
    ASSERT_TRUE(store.Flush());
    // Held in a batch, a write stays unwritten where it can be counted.
    store.BeginBatch();
    run.Forget();
    EXPECT_EQ(store.UnwrittenCount(), c.writes) << c.before;
    store.EndBatch();
    EXPECT_FALSE(run.Kept()) << c.before;
  }
}

TEST_F(LevelRunTest, AKeptLevelThatDoesNotReadIsDropped) {
  // In turn: JSON cut off, a list instead of an object, an unknown mode, chapter 0, a move of
  // three numbers, and a move of four whose first is a string.
  for (const char* text : {"{", "[]", R"({"mode":"easy","chapter":1,"level":1,"moves":[]})",
                           R"({"mode":"normal","chapter":0,"level":1,"moves":[]})",
                           R"({"mode":"normal","chapter":1,"level":1,"moves":[[1,2,3]]})",
                           R"({"mode":"normal","chapter":1,"level":1,"moves":[["a",1,1,0]]})"}) {
    // The text is written straight under the key, past Keep, so that Kept meets content Keep would
    // not produce. Each pass overwrites the one before.
    GameSaveData::Instance(world)->SetData(LevelRun::kKeptLevelKey, text);
    EXPECT_FALSE(run.Kept()) << text;
  }
}

}  // namespace
}  // namespace tessera
