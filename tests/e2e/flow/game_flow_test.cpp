/*
 * Plays the game screen through simulated presses, drags and frames, then checks the dialogs on
 * show, the saved level states and the hint balance. Each test gets its own driver, and the
 * progress and user stores it reads and writes belong to that driver's world. State that a level
 * should open with, such as finished levels, the hint balance or the daily task, is written before
 * the level is opened. A win is played by solving the open level and then running its ending
 * through. Waits are counted in frames, 60 to a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "../LevelBot.h"
#include "engine/driver/Runtime.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweener.h"
#include "engine/uigfx/Text.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/ui/UIHome.h"
#include "game/ui/UIOption.h"
#include "game/ui/UITipTop.h"
#include "game/ui/UITipVideoAddHints.h"

namespace {

using tessera::BlockState;
using tessera::LevelState;
using tessera::UIBlock;
using tessera::UIBlockContainer;
using tessera::e2e::FinishWin;
using tessera::e2e::GameDriver;
using tessera::e2e::SolveOpenLevel;
using tessera::e2e::Visible;

// The order of the fields matters: the driver is built first because both references are bound
// from its world. game() asks the driver again on each call and keeps no pointer of its own.
struct GameFlow : ::testing::Test {
  GameDriver d;
  tessera::DataGameProgress& progress = *tessera::DataGameProgress::Instance(d.World());
  tessera::DataGameUser& user = *tessera::DataGameUser::Instance(d.World());
  tessera::UIGame& game() { return d.Game(); }

  // Finds the button by name below the game screen and presses and releases at one canvas point,
  // with no frame run in between. The lookup is dereferenced unchecked, so the name must exist
  // there.
  void Tap(const char* buttonUnderGame) {
    const engine::Vec2 at = GameDriver::ToCanvas(*game().Object().FindDeep(buttonUnderGame));
    d.Press(at);
    d.Release(at);
  }
  void Finish(const char* chapter, int from, int to) {
    // Both ends are included: from 1 to 59 marks 59 levels.
    for (int level = from; level <= to; ++level) progress.SetGameModeLevelState(chapter, level, LevelState::isFinish);
  }
  // Screenshots for people to look at, when TESSERA_SHOTS names a folder.
  void Shot(const char* name) {
    if (const char* dir = std::getenv("TESSERA_SHOTS"))
      engine::SaveScreenshot(d.World(), std::string(dir) + "/" + name);
  }
};

TEST_F(GameFlow, AFinishedLevelOpensSolvedAndIsWonAgainOnlyAfterARestart) {
  Finish("Beginner", 3, 3);
  ASSERT_TRUE(d.Open("normal", 1, 3));
  EXPECT_TRUE(game().mFinish);
  for (const UIBlockContainer* p : d.Pieces()) EXPECT_FALSE(p->Object().ActiveSelf());
  for (const auto& group : game().blockCombinationInBoardList) {
    for (const UIBlock* cell : group) EXPECT_EQ(cell->mState, BlockState::isFilled);
  }
  d.Frames(30);
  EXPECT_FALSE(game().mWin);  // shown solved, not won
  // Nothing is left to show on a solved board: the hint button spends nothing.
  const int hints = user.GetDataGameUser().Hints;
  // With a balance of zero the equality below would hold whether or not a tap spends a hint.
  ASSERT_GT(hints, 0);
  Tap("BtnHint");
  Tap("BtnHint");
  d.Frames(5);
  EXPECT_EQ(user.GetDataGameUser().Hints, hints);

  Tap("BtnRestart");
  EXPECT_FALSE(game().mFinish);
  for (const UIBlockContainer* p : d.Pieces()) EXPECT_TRUE(p->Object().ActiveSelf());
  ASSERT_TRUE(SolveOpenLevel(d));
  ASSERT_TRUE(FinishWin(d));
  EXPECT_EQ(progress.GetGameLevelData("Beginner", 3)->levelState, LevelState::isFinish);
}

TEST_F(GameFlow, TheWinThatMakes120StarsOpensProficientOnce) {
  Finish("Beginner", 1, 60);
  // 60 finished levels in Beginner and 59 in Steady make 119 stars, so the win of Steady 60 below
  // is the one that reaches 120.
  Finish("Steady", 1, 59);
  ASSERT_TRUE(d.Open("normal", 2, 60));
  ASSERT_TRUE(SolveOpenLevel(d));
  ASSERT_TRUE(FinishWin(d));
  tessera::UIControl& c = d.Control();
  EXPECT_EQ(c.GetPresentStar(), 120);
  ASSERT_TRUE(Visible(c.uiTipTop));
  EXPECT_EQ(c.uiTipTop->mDesc->GetText(), "Proficient! Open Up!");
  EXPECT_FALSE(progress.GetGameModeData("Proficient")->isLock);
  EXPECT_TRUE(progress.GetGameModeData("Champion")->isLock);
  d.Frames(60 * 5);
  EXPECT_FALSE(Visible(c.uiTipTop));  // it closes itself

  // One more first win takes the count from 120 to 121, which shows that the announcement belongs
  // to reaching 120 and not to each win above it.
  ASSERT_TRUE(d.Open("normal", 3, 1));
  ASSERT_TRUE(SolveOpenLevel(d));
  ASSERT_TRUE(FinishWin(d));
  EXPECT_EQ(c.GetPresentStar(), 121);
  EXPECT_FALSE(Visible(c.uiTipTop));

  // A replay of the win that made 120 stars adds none and announces nothing.
  progress.SetGameModeLevelState("Steady", 60, LevelState::isFinish);
  // Putting this level back to unLock takes its star away, so the count drops from 121 to 120 and
  // the replay starts from the very total that was announced before.
  progress.SetGameModeLevelState("Proceed", 1, LevelState::unLock);
  ASSERT_EQ(c.GetPresentStar(), 120);
  ASSERT_TRUE(d.Open("normal", 2, 60));
  // A finished level opens already solved with its pieces hidden, so it has to be restarted before
  // it can be won again.
  Tap("BtnRestart");
  ASSERT_TRUE(SolveOpenLevel(d));
  ASSERT_TRUE(FinishWin(d));
  EXPECT_EQ(c.GetPresentStar(), 120);
  EXPECT_FALSE(Visible(c.uiTipTop));
}

TEST_F(GameFlow, TheFirstWinOfLevel20GivesAHintAndAReplayDoesNot) {
  tessera::UIControl& c = d.Control();
  const int hints = user.GetDataGameUser().Hints;
  ASSERT_TRUE(d.Open("normal", 1, 20));
  ASSERT_TRUE(SolveOpenLevel(d));
  // 1.5 seconds are 90 frames; 95 leaves five to spare.
  d.Frames(95);  // the reward comes 1.5 seconds after the win
  ASSERT_TRUE(Visible(c.uiTipGetGift));
  EXPECT_EQ(c.uiTipGetGift->tipsNum, 1);
  EXPECT_EQ(user.GetDataGameUser().Hints, hints + 1);  // granted with the win, before the dialog
  ASSERT_TRUE(FinishWin(d));
  EXPECT_EQ(user.GetDataGameUser().Hints, hints + 1);
  EXPECT_EQ(game().mTipNum, hints + 1);

  ASSERT_TRUE(d.Open("normal", 1, 20));
  Tap("BtnRestart");
  ASSERT_TRUE(SolveOpenLevel(d));
  // Waits up to two seconds but stops on the first frame that shows the score, so the gift check
  // below looks at that same moment.
  for (int i = 0; i < 120 && !Visible(c.uitipscore); ++i) d.Frames(1);
  EXPECT_TRUE(Visible(c.uitipscore));
  EXPECT_FALSE(Visible(c.uiTipGetGift));
  EXPECT_EQ(user.GetDataGameUser().Hints, hints + 1);
}

TEST_F(GameFlow, BackWithTheOptionsOpenClosesOnlyTheOptions) {
  tessera::UIControl& c = d.Control();
  ASSERT_TRUE(d.Open("normal", 1, 2));
  Tap("BtnOption");
  d.Frames(20);
  ASSERT_TRUE(Visible(c.uioption));
  d.World().Service<engine::Input>()->Back();
  d.Frames(30);
  EXPECT_FALSE(Visible(c.uioption));
  EXPECT_TRUE(Visible(c.uigame));
  // Alone on the screen, the game screen leaves on the back key, back to where it came from.
  d.World().Service<engine::Input>()->Back();
  d.Frames(30);
  EXPECT_FALSE(Visible(c.uigame));
  EXPECT_TRUE(Visible(c.uihome));
}

TEST_F(GameFlow, HintsRevealPiecesInOrderSkippingCoveredAndHintedOnes) {
  ASSERT_TRUE(d.Open("normal", 3, 10));
  // A reference to the live list, so cells read later through it show the marks left by each tap.
  const auto& groups = game().blockCombinationInBoardList;
  std::vector<int> pieceIds;
  for (std::size_t k = 0; k < groups.size(); ++k) {
    // Piece ids start at 1 while the list starts at 0: the cells at index 0 belong to piece 1.
    // Empty groups have no cells to hint and are left out.
    if (!groups[k].empty()) pieceIds.push_back(int(k) + 1);
  }
  // One piece gets covered and two more are hinted one by one, so three are needed.
  ASSERT_GE(pieceIds.size(), 3u);
  auto hinted = [&](int id) {
    for (const UIBlock* cell : groups[std::size_t(id - 1)]) {
      if (!cell->mTip) return false;
    }
    return true;
  };
  // The lowest piece is covered already: the first hint shows the second.
  UIBlockContainer& first = *d.Piece(pieceIds[0]);
  const auto home = d.HomeCells(first);
  d.DragPieceTo(first, home.front()->columnIndex, home.front()->rowIndex);
  const int hints = user.GetDataGameUser().Hints;
  Tap("BtnHint");
  EXPECT_FALSE(hinted(pieceIds[0]));
  EXPECT_TRUE(hinted(pieceIds[1]));
  EXPECT_FALSE(hinted(pieceIds[2]));
  EXPECT_EQ(user.GetDataGameUser().Hints, hints - 1);
  Tap("BtnHint");
  EXPECT_TRUE(hinted(pieceIds[2]));
  Shot("hint_pulsing.png");
  // Once every uncovered piece is hinted, a hint finds nothing and costs nothing.
  for (std::size_t k = 3; k < pieceIds.size(); ++k) Tap("BtnHint");
  const int left = user.GetDataGameUser().Hints;
  Tap("BtnHint");
  EXPECT_EQ(user.GetDataGameUser().Hints, left);
  EXPECT_EQ(game().mTipNum, left);
}

TEST_F(GameFlow, WithoutHintsTheButtonOffersAVideoAndTheCountdownStands) {
  tessera::UIControl& c = d.Control();
  // Adding the negated balance brings it to exactly zero, whatever a new user starts with.
  user.AddUserTipGifts(-user.GetDataGameUser().Hints);
  ASSERT_TRUE(d.Open("normal", 1, 4));
  d.Frames(1);
  EXPECT_FALSE(game().mTipNumber->ActiveSelf());
  EXPECT_TRUE(game().mTipAdd->ActiveSelf());
  // One second past the 20 idle seconds after which the button shakes for a user who has hints.
  d.Frames(60 * 21);
  EXPECT_FALSE(game().isShaking);
  Tap("BtnHint");
  EXPECT_TRUE(Visible(c.uiTipVideoAddHints));
}

TEST_F(GameFlow, TheHintButtonShakesAfter20IdleSecondsAndASettledPieceCalmsIt) {
  ASSERT_TRUE(d.Open("normal", 1, 6));
  const engine::SceneObject& button = *game().Object().FindDeep("BtnHint");
  EXPECT_EQ(button.LocalRotation(), 0);
  d.Frames(60 * 19);
  EXPECT_FALSE(game().isShaking);
  // Together with the 19 seconds above this makes 1202 frames, two past the 20-second mark.
  d.Frames(60 * 1 + 2);
  EXPECT_TRUE(game().isShaking);
  // The player sees it tilt both ways.
  float least = 0, most = 0;
  // The tilt is sampled after every frame, since a single reading could catch the button upright
  // in mid-swing. Both extremes start at 0, so each bound can only be met by a real tilt to its
  // own side.
  for (int i = 0; i < 30; ++i) {
    d.Frames(1);
    least = std::min(least, button.LocalRotation());
    most = std::max(most, button.LocalRotation());
  }
  EXPECT_LT(least, -8);
  EXPECT_GT(most, 8);

  UIBlockContainer& piece = *d.Pieces().front();
  const auto home = d.HomeCells(piece);
  d.DragPieceTo(piece, home.front()->columnIndex, home.front()->rowIndex);
  d.Frames(20);  // the button swings back to rest
  EXPECT_FALSE(game().isShaking);
  EXPECT_FALSE(game().mHitAnim->Enabled());
  EXPECT_NEAR(button.LocalRotation(), 0, 0.01);  // upright, not left tilted
  EXPECT_NEAR(game().tipCountDownTime, 20, 0.2);
  // Counted from the settled piece, 19 seconds stay quiet and two more pass the limit, so the
  // countdown began again in full.
  d.Frames(60 * 19);
  EXPECT_FALSE(game().isShaking);
  d.Frames(60 * 2);
  EXPECT_TRUE(game().isShaking);
}

TEST_F(GameFlow, TheWinAnimationDropsTheCellsAndTheDailyWinIsKept) {
  // The day's task must name the same level that is opened below, 17, for its state to be checked
  // after the win.
  user.SetUserHardDailyTask(tessera::DataGameLevelSave(17, LevelState::unLock));
  const int hints = user.GetDataGameUser().Hints;
  ASSERT_TRUE(d.Open("daily", 3, 17));
  ASSERT_TRUE(SolveOpenLevel(d));
  // Stops partway through the win animation, before FinishWin runs it out, while the pieces are
  // still active.
  d.Frames(20);
  int falling = 0;
  for (const UIBlockContainer* p : d.Pieces()) {
    EXPECT_TRUE(p->Object().ActiveSelf());
    // Each cell whose flag is set adds one, so the sum only has to be above zero for some cell to
    // be on its way down.
    for (const UIBlock* cell : p->uiBlocksList) falling += cell->canRotate;
  }
  EXPECT_GT(falling, 0);
  Shot("win_animation.png");
  ASSERT_TRUE(FinishWin(d));
  EXPECT_EQ(user.GetDataGameUser().dailyHardTask->levelState, LevelState::isFinish);
  EXPECT_EQ(user.GetDataGameUser().Hints, hints + 10);
}

}  // namespace
