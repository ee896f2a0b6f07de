/*
 * Plays the home screen inside the whole game and checks the daily login, the rotate badges, the
 * back key and the video button. A first show on a new day updates the save at once, then waits
 * out a pause with the buttons off before the login dialog appears; tests pick frame counts to
 * land before, in or after that pause. The fixture's references belong to the game as first
 * started, so after Restart the tests fetch the controller and user again.
 */
#include "game/ui/UIHome.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/ui/UIOption.h"
#include "game/ui/UIQuitWindow.h"
#include "game/ui/UITipDailyLogin.h"
#include "game/ui/UITipShareUnlock.h"
#include "game/ui/UITipVideoOpen.h"
#include "game/ui/UITipVideoUnavailable.h"
#include "tests/e2e/GameDriver.h"

namespace {

using tessera::LevelState;
using Game = tessera::e2e::GameDriver;

// A null dialog counts as not visible, and so does one whose parent is inactive, because the whole
// hierarchy is asked.
bool Visible(const tessera::UIDialog* d) { return d && d->Object().ActiveInHierarchy(); }

struct Home : ::testing::Test {
  Game game;
  // Initialised from game, as is user below, so both have to stay declared after it.
  tessera::UIControl& c = game.Control();
  tessera::DataGameUser& user = *tessera::DataGameUser::Instance(game.World());
  const tessera::DataGameUserSave& save() { return user.GetDataGameUser(); }
  void Back() {
    // The key press is seen by the dialogs in the frame that follows, hence the single frame here.
    game.World().Service<engine::Input>()->Back();
    game.Frames(1);
  }
  // Past the opening animation and the pause before the login dialog.
  void Settle() { game.Frames(60); }
};

TEST_F(Home, TheFirstShowOfAFreshInstallIsANewDayWithStreakOneAndTenDiamonds) {
  EXPECT_FALSE(Visible(c.uiTipDailyLogin));
  game.Frames(20);  // the opening animation is over, the pause has begun
  EXPECT_FALSE(c.uihome->mCanClick);
  EXPECT_FALSE(Visible(c.uiTipDailyLogin));
  // The rollover happened before the pause.
  EXPECT_EQ(save().continuousLoginTimes, 1);
  // The day of the month, as the restart dates in the next test show.
  EXPECT_EQ(save().loginTime, 23);
  EXPECT_EQ(save().finishDailyTimes, 1);
  // The rollover also hands out one task per difficulty, each starting at id 1 and already
  // unlocked.
  for (const auto& task : {save().dailyEasyTask, save().dailyNormalTask, save().dailyHardTask}) {
    ASSERT_TRUE(task.has_value());
    EXPECT_EQ(task->id, 1);
    EXPECT_EQ(task->levelState, LevelState::unLock);
  }
  // Frame 50 in total, which is past the pause; frame 20 above was still inside it.
  game.Frames(30);
  ASSERT_TRUE(Visible(c.uiTipDailyLogin));
  EXPECT_TRUE(c.uihome->mCanClick);
  EXPECT_EQ(save().Diamonds, 10);
  const tessera::UITipDailyLogin& login = *c.uiTipDailyLogin;
  EXPECT_TRUE(login.mGot[0]->ActiveSelf());
  EXPECT_FALSE(login.mText[0]->ActiveSelf());
  // A day's slot shows either its got mark or its text; day 1 sits at index 0, so indexes 1 to 6
  // are still to come.
  for (int k = 1; k < 7; ++k) {
    EXPECT_FALSE(login.mGot[k]->ActiveSelf()) << k;
    EXPECT_TRUE(login.mText[k]->ActiveSelf()) << k;
  }
  // Closing it grants nothing more.
  Back();
  game.Frames(30);
  EXPECT_FALSE(Visible(c.uiTipDailyLogin));
  EXPECT_EQ(save().Diamonds, 10);
}

TEST_F(Home, LaterTheSameDayThereIsNoDialogAndTheNextDayTheStreakGoesOn) {
  Settle();
  game.Restart({2026, 12, 23, 20, 0, 0});
  tessera::DataGameUser& again = *tessera::DataGameUser::Instance(game.World());
  game.Frames(60);
  EXPECT_FALSE(Visible(game.Control().uiTipDailyLogin));
  EXPECT_TRUE(game.Control().uihome->mCanClick);
  EXPECT_EQ(again.GetDataGameUser().Diamonds, 10);
  // Taken after the same-day restart, as the baseline for the 5 hints that day 2 of the streak
  // adds.
  const int hints = again.GetDataGameUser().Hints;

  game.Restart({2026, 12, 24, 9, 0, 0});
  tessera::DataGameUser& next = *tessera::DataGameUser::Instance(game.World());
  game.Frames(60);
  EXPECT_TRUE(Visible(game.Control().uiTipDailyLogin));
  EXPECT_EQ(next.GetDataGameUser().continuousLoginTimes, 2);
  EXPECT_EQ(next.GetDataGameUser().Hints, hints + 5);
  EXPECT_EQ(next.GetDataGameUser().finishDailyTimes, 2);
  // Index 1 is day 2, now marked as got, while index 2 is tomorrow's and keeps its text.
  EXPECT_TRUE(game.Control().uiTipDailyLogin->mGot[1]->ActiveSelf());
  EXPECT_TRUE(game.Control().uiTipDailyLogin->mText[2]->ActiveSelf());
}

TEST_F(Home, EachStreakDayGrantsItsRewardAndOtherDaysNothing) {
  // Lets the real login reward arrive first, so it can't slip into the differences measured below.
  Settle();
  struct Case {
    int day, diamonds, hints;
  };
  const Case cases[] = {{1, 10, 0}, {2, 0, 5},   {3, 50, 0}, {4, 0, 10}, {5, 100, 0},
                        {6, 0, 20}, {7, 150, 0}, {0, 0, 0},  {8, 0, 0},  {-3, 0, 0}};
  // SetDate grants on every call, so the balance is read anew before each case. Odd days give
  // diamonds and even days hints; 0, 8 and -3 lie outside 1 to 7 and change nothing.
  for (const Case& k : cases) {
    const int diamonds = save().Diamonds, hints = save().Hints;
    c.uiTipDailyLogin->SetDate(k.day);
    EXPECT_EQ(save().Diamonds - diamonds, k.diamonds) << "day " << k.day;
    EXPECT_EQ(save().Hints - hints, k.hints) << "day " << k.day;
  }
  c.uiTipDailyLogin->SetDate(7);
  for (int k = 0; k < 7; ++k) EXPECT_TRUE(c.uiTipDailyLogin->mGot[k]->ActiveSelf()) << k;
}

TEST_F(Home, HiddenDuringThePauseItStillOwesTheDialogAndItsButtonsWorkAgain) {
  game.Frames(20);
  ASSERT_FALSE(c.uihome->mCanClick);
  // Home goes inactive before the pause ends, so the dialog can't open from it and mCanClick has
  // no chance to be restored until the next show.
  c.uihome->Close(false, false, nullptr);  // something else took the screen during the pause
  game.Frames(60);
  EXPECT_FALSE(Visible(c.uiTipDailyLogin));
  EXPECT_EQ(save().Diamonds, 10) << "the reward is saved with the day, before the dialog shows it";
  // The second show must bring the dialog without running the rollover again: diamonds stay at 10
  // and the streak at 1.
  c.uihome->Show(false, nullptr, nullptr);
  game.Frames(30);
  EXPECT_TRUE(Visible(c.uiTipDailyLogin));
  EXPECT_TRUE(c.uihome->mCanClick);
  EXPECT_EQ(save().Diamonds, 10);
  EXPECT_EQ(save().continuousLoginTimes, 1);  // one rollover, not two
  EXPECT_EQ(save().finishDailyTimes, 1);
}

// Three states in turn: lock badge before a share, new badge after it, and neither once a rotate
// level is finished.
TEST_F(Home, RotateBadgesFollowTheFirstShareAndTheFirstRotateWin) {
  Settle();
  tessera::UIHome& home = *c.uihome;
  EXPECT_TRUE(home.mRotateLock->ActiveSelf());
  EXPECT_FALSE(home.mRotateNew->ActiveSelf());
  // While locked, the button opens the share dialog over home and leaves the game mode alone.
  home.RotateMode();
  EXPECT_TRUE(Visible(c.uiTipShareUnlock));
  EXPECT_TRUE(Visible(c.uihome));
  EXPECT_EQ(c.gameMode, tessera::GameMode::normal);

  user.SetUserShareTime();
  home.OpenRotateMode();  // the controller's answer to the share gift
  EXPECT_FALSE(home.mRotateLock->ActiveSelf());
  EXPECT_TRUE(home.mRotateNew->ActiveSelf());
  // Showing home works the badges out again, and the new badge has to survive that as long as no
  // rotate level is won.
  home.Show(false, nullptr, nullptr);
  EXPECT_TRUE(home.mRotateNew->ActiveSelf());
  tessera::DataGameProgress::Instance(game.World())->SetGameModeLevelState("R Novice", 1, LevelState::isFinish);
  home.Show(false, nullptr, nullptr);
  EXPECT_FALSE(home.mRotateLock->ActiveSelf());
  EXPECT_FALSE(home.mRotateNew->ActiveSelf());
}

TEST_F(Home, BackAsksToQuitOnlyWhenHomeIsAloneAndClickable) {
  game.Frames(20);  // the pause of a new day
  // Home is alone here, so what holds the quit window back is that it can't be clicked yet.
  Back();
  EXPECT_FALSE(Visible(c.uiQuitWindow));
  game.Frames(30);
  ASSERT_TRUE(Visible(c.uiTipDailyLogin));
  // Now clickable but not alone. The key reaches every visible dialog in the same frame, so home
  // has to ignore it while the login dialog takes it.
  Back();  // closes the login dialog only
  EXPECT_FALSE(Visible(c.uiQuitWindow));
  game.Frames(30);
  ASSERT_FALSE(Visible(c.uiTipDailyLogin));

  c.uihome->Option();
  ASSERT_TRUE(Visible(c.uioption));
  Back();
  EXPECT_FALSE(Visible(c.uiQuitWindow));
  game.Frames(30);
  EXPECT_FALSE(Visible(c.uioption));

  // Both conditions hold for the first time, with the options dialog given 30 frames to finish
  // closing.
  Back();
  EXPECT_TRUE(Visible(c.uiQuitWindow));
  EXPECT_TRUE(Visible(c.uihome));  // never closed by the back key
}

}  // namespace

namespace {

// Unlike the back key, this button doesn't wait for mCanClick: with the pause still running it
// answers at once, and with the unavailable dialog instead of the offer.
TEST_F(Home, WithoutVideosTheVideoButtonSaysSoEvenDuringThePause) {
  game.Frames(20);
  ASSERT_FALSE(c.uihome->mCanClick);
  c.uihome->WatchAds();
  EXPECT_TRUE(Visible(c.uiTipVideoUnavailable));
  EXPECT_FALSE(Visible(c.uiTipVideoOpen));
}

}  // namespace
