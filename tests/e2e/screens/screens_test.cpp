/*
 * Plays the headless game through its screens by tapping widgets found by name, then checks which
 * dialogs are open, what they say, and what the wallet and progress hold. SetUp empties the test's
 * folder, starts a run and closes the login dialog, so a fixture test begins on the home screen
 * alone. Restart ends that run and starts another on the same store, which is how saved state is
 * checked. Screens change over several frames, so most taps are followed by Settle before the open
 * dialogs are read. The last test instead runs the program as a separate process and reads its
 * store afterwards.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../LevelBot.h"
#include "engine/audio/AudioSource.h"
#include "engine/driver/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/AppTask.h"
#include "engine/platform/LinkOpener.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Toggle.h"
#include "engine/uigfx/Text.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataSetting.h"
#include "game/progress/DataStatistics.h"
#include "game/social/FBSdk.h"
#include "game/social/RateController.h"
#include "game/ui/UIDaily.h"
#include "game/ui/UIHome.h"
#include "game/ui/UILevel.h"
#include "game/ui/UILevelItem.h"
#include "game/ui/UILevel_Rotate.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenuItem.h"
#include "game/ui/UIMenu_Rotate.h"
#include "game/ui/UIOption.h"
#include "game/ui/UIQuitWindow.h"
#include "game/ui/UITipDailyLogin.h"
#include "game/ui/UITipLock.h"
#include "game/ui/UITipNoDiamond.h"
#include "game/ui/UITipQuit.h"
#include "game/ui/UITipShareUnlock.h"
#include "game/ui/UITipTop.h"
#include "game/ui/UITipUnlock.h"
#include "game/ui/UITipVideoAddHints.h"
#include "game/ui/UITipVideoOpen.h"
#include "game/ui/UITipVideoUnavailable.h"
#include "tests/engine/render/LogCapture.h"

namespace {

using engine::Vec2;
using tessera::LevelState;
using tessera::UIDialog;
using tessera::e2e::FinishWin;
using tessera::e2e::GameDriver;
using tessera::e2e::SolveOpenLevel;
using tessera::e2e::Visible;

// A player of a fresh install, on the save store of the test's own folder, which outlives a restart.
struct Screens : ::testing::Test {
  std::filesystem::path dir = GameDriver::TempDir();
  std::optional<std::filesystem::path> device;  // the simulated phone's file, when the test runs on one
  // Owns the running game. Pointers and references obtained through c(), user() or progress()
  // belong to this run and must be fetched again after Restart.
  std::unique_ptr<GameDriver> d;

  void SetUp() override {
    // Start keeps whatever is in the folder, so an earlier run's save has to be removed first or
    // the player would not be new.
    std::filesystem::remove_all(dir);
    Start();
    d->Frames(40);
    // The first day greets with the login dialog.
    ASSERT_TRUE(Visible(c().uiTipDailyLogin));
    TapButton(*c().uiTipDailyLogin, "BtnClose");
    Settle();
    ASSERT_EQ(Open(), std::vector<std::string>{"UIHome"});
  }
  void TearDown() override {
    // The run is ended before its folder is deleted.
    d.reset();
    std::filesystem::remove_all(dir);
  }
  void Start() { d = std::make_unique<GameDriver>(dir, GameDriver::Folder::kept, 7, device, "Game", std::filesystem::path{}); }
  // Ends the run and starts the game again on the same store, the same day.
  void Restart() {
    // The old run must be gone before Start. Assigning a new driver directly would construct it
    // while the old one still had the same store in use.
    d.reset();
    Start();
    Settle();
  }

  tessera::UIControl& c() { return d->Control(); }
  tessera::DataGameUser& user() { return *tessera::DataGameUser::Instance(d->World()); }
  tessera::DataGameProgress& progress() { return *tessera::DataGameProgress::Instance(d->World()); }
  int Hints() { return user().GetDataGameUser().Hints; }
  int Diamonds() { return user().GetDataGameUser().Diamonds; }

  static Vec2 Center(const engine::SceneObject& o) {
    // The lower corner plus half the size is the middle wherever the object's origin lies: a
    // corner at -50,-20 and a size of 100,40 give 0,0. The point then goes from local to world to
    // canvas space.
    return GameDriver::ToCanvas(o.LocalToWorld(o.RectMin() + o.RectSize() * 0.5f));
  }
  // The tap is given as a place on the canvas and not to the object, so the widget has to be where
  // a finger could reach it.
  void Tap(const engine::SceneObject& o) {
    const Vec2 at = Center(o);
    d->Press(at);
    d->Release(at);
  }
  void TapButton(UIDialog& screen, const char* name) {
    engine::SceneObject* o = screen.Object().FindDeep(name);
    // A failed assertion in a helper returns from the helper only. The test itself goes on with
    // its next line.
    ASSERT_NE(o, nullptr) << name;
    Tap(*o);
  }
  // Gives opening and closing dialogs time to finish before the next check.
  void Settle() { d->Frames(45); }
  void Back() {
    d->World().Service<engine::Input>()->Back();
    // One frame lets the game take up the key. Tests that expect a dialog from it call Settle as
    // well.
    d->Frames(1);
  }
  std::string TextOf(UIDialog& screen, const char* name) {
    engine::SceneObject* o = screen.Object().FindDeep(name);
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    // A missing object or a missing text component gives a value that no expected text equals, so
    // the check fails with a readable message instead of following a null pointer.
    return text ? text->GetText() : "(none)";
  }
  bool Shown(UIDialog& screen, const char* name) {
    engine::SceneObject* o = screen.Object().FindDeep(name);
    // A widget that is itself active but sits under a hidden parent counts as not shown.
    return o && o->ActiveInHierarchy();
  }
  // The dialogs on screen, in draw order.
  std::vector<std::string> Open() {
    std::vector<std::string> names;
    // Without an argument the search passes over inactive dialogs. The layout test passes true to
    // get those too.
    for (UIDialog* dialog : c().canvas->GetComponentsInChildren<UIDialog>()) names.push_back(dialog->Object().Name());
    return names;
  }
  void Shot(const char* name) {
    // Pictures are saved only when the variable names a folder, so an ordinary run writes none.
    if (const char* shots = std::getenv("TESSERA_SHOTS"))
      engine::SaveScreenshot(d->World(), std::string(shots) + "/" + name);
  }
  void Finish(const char* chapter, int from, int to) {
    // Writes progress directly, without playing, and unlocks the level after the range: 3 to 59
    // leaves level 60 open but unsolved. With to at 60 there is no next level to unlock.
    for (int level = from; level <= to; ++level) progress().SetGameModeLevelState(chapter, level, LevelState::isFinish);
    if (to < 60) progress().SetGameModeLevelState(chapter, to + 1, LevelState::unLock);
  }
  // Wins the level on screen and answers the dialogs until the result (or, daily, the way back).
  void Win() {
    // The level must be open and still unsolved, since the win comes from placing its pieces.
    ASSERT_TRUE(SolveOpenLevel(*d));
    ASSERT_TRUE(FinishWin(*d));
    d->Frames(20);  // the result's opening animation
  }
  bool PiecesInTray() {
    for (const tessera::UIBlockContainer* p : d->Pieces()) {
      // Settled pieces are hidden, so a single placed piece makes this false. An empty list is
      // false too, which keeps a level that failed to load from passing.
      if (!p->Object().ActiveInHierarchy()) return false;
    }
    return !d->Pieces().empty();
  }
};

// One star is won per level, so the result's count, bar and remaining stars can all be worked out
// from the levels finished so far.
TEST_F(Screens, HomeToTheFirstLevelThenNextRetryAndMenuAfterTheLast) {
  TapButton(*c().uihome, "BtnPlay");
  Settle();
  Tap(c().uimenu->uiMenuItemList.front()->Object());  // Beginner
  Settle();
  Tap(c().uilevel->uiLevelItemList.front()->Object());
  Settle();
  ASSERT_EQ(Open(), std::vector<std::string>{"UIGame"});
  EXPECT_EQ(TextOf(*c().uigame, "Title"), "Beginner Level 1");
  Win();

  tessera::UITipScore& score = *c().uitipscore;
  ASSERT_EQ(Open(), (std::vector<std::string>{"UIGame", "UITipScore"}));
  EXPECT_EQ(score.mPresentStarNum->GetText(), "1");
  EXPECT_EQ(score.mPresentStarProgress->GetText(), "1/60");
  // The full bar is 240 wide for 60 stars, so one star is 240 / 60 = 4.
  EXPECT_FLOAT_EQ(score.mStarProgressBar->SizeDelta().x, 4);
  EXPECT_EQ(score.mReststarInfo->GetText(), "Collect more 59 stars to complete the Beginner levels!");
  EXPECT_EQ(score.mNextLevelBtn->GetText(), "Next");
  Shot("result.png");
  Back();  // ignored by the result and by the game under it
  Settle();
  EXPECT_EQ(Open(), (std::vector<std::string>{"UIGame", "UITipScore"}));

  TapButton(score, "BtnNext");
  Settle();
  ASSERT_EQ(Open(), std::vector<std::string>{"UIGame"});
  EXPECT_EQ(TextOf(*c().uigame, "Title"), "Beginner Level 2");
  EXPECT_TRUE(PiecesInTray());
  // The win was recorded for level 1 although level 2 is now on screen.
  EXPECT_EQ(progress().GetGameLevelData("Beginner", 1)->levelState, LevelState::isFinish);

  Win();
  EXPECT_EQ(score.mPresentStarProgress->GetText(), "2/60");
  TapButton(score, "BtnRetry");
  Settle();
  ASSERT_EQ(Open(), std::vector<std::string>{"UIGame"});
  // Retry stays on level 2, where Next would have gone on to 3.
  EXPECT_EQ(c().mPresentLevelId, 2);
  EXPECT_TRUE(PiecesInTray());
  Win();  // the replay is won again and counts no new star
  EXPECT_EQ(score.mPresentStarProgress->GetText(), "2/60");
  EXPECT_EQ(score.mReststarInfo->GetText(), "Collect more 58 stars to complete the Beginner levels!");

  // The chapter's last level: from the level selection, which opens on its page.
  Finish("Beginner", 3, 59);
  TapButton(score, "BtnNext");  // level 3, shown solved
  Settle();
  Back();
  Settle();
  ASSERT_EQ(Open(), std::vector<std::string>{"UILevel"});
  // Level 60 was unlocked but not finished by the call above, so it can be entered and still has
  // to be solved.
  Tap(c().uilevel->uiLevelItemList.back()->Object());
  Settle();
  ASSERT_EQ(c().mPresentLevelId, 60);
  Win();
  // There is no level 61, so the same button now leads back to the level selection.
  EXPECT_EQ(score.mNextLevelBtn->GetText(), "Menu");
  EXPECT_EQ(score.mReststarInfo->GetText(), "Beginner levels complete!");
  // All 60 stars at 4 each fill the bar.
  EXPECT_FLOAT_EQ(score.mStarProgressBar->SizeDelta().x, 240);
  Shot("result_last.png");
  // The 60th star opened Colorful; its notice lies over the result until it closes itself.
  EXPECT_TRUE(Visible(c().uiTipTop));
  // Waits 300 frames for the notice to go before the button under it is tapped.
  d->Frames(60 * 5);
  TapButton(score, "BtnNext");
  Settle();
  EXPECT_EQ(Open(), std::vector<std::string>{"UILevel"});
}

TEST_F(Screens, TheDailyEasyLevelPaysThreeHintsOnceADay) {
  // The reward is checked as a difference, so the number of hints a new player starts with does
  // not matter.
  const int hints = Hints();
  TapButton(*c().uihome, "BtnDaily");
  Settle();
  ASSERT_EQ(Open(), std::vector<std::string>{"UIDaily"});
  tessera::UIDaily& daily = *c().uiDaily;
  EXPECT_EQ(daily.mEasyLevelTxt->GetText(), "0/1");
  EXPECT_FALSE(daily.mEasyLevelChecked->ActiveSelf());
  EXPECT_TRUE(daily.mNormalLock->ActiveSelf());
  EXPECT_TRUE(daily.mHardLock->ActiveSelf());
  Shot("daily.png");
  TapButton(daily, "BtnNormal");  // 0 stars: locked
  Settle();
  // The list is unchanged, so the locked button opened neither a level nor a notice.
  ASSERT_EQ(Open(), std::vector<std::string>{"UIDaily"});

  TapButton(daily, "BtnEasy");
  Settle();
  ASSERT_EQ(Open(), std::vector<std::string>{"UIGame"});
  EXPECT_EQ(TextOf(*c().uigame, "Title"), "DailyEasy");
  Win();
  Settle();
  // A daily win ends on the daily screen, without the star result that a chapter level shows.
  ASSERT_EQ(Open(), std::vector<std::string>{"UIDaily"});
  EXPECT_EQ(Hints(), hints + 3);
  EXPECT_EQ(daily.mEasyLevelTxt->GetText(), "1/1");
  EXPECT_TRUE(daily.mEasyLevelChecked->ActiveSelf());
  EXPECT_EQ(daily.mNormalLevelTxt->GetText(), "0/1");
  Shot("daily_done.png");

  TapButton(daily, "BtnEasy");  // done today: it opens solved, and Restart plays it again
  Settle();
  // A level finished today counts as finished from the moment it opens, so there is nothing to
  // solve until Restart.
  EXPECT_TRUE(c().uigame->mFinish);
  TapButton(*c().uigame, "BtnRestart");
  ASSERT_TRUE(SolveOpenLevel(*d));
  // Frames are run by hand because FinishWin would answer the gift dialog before it could be
  // examined.
  d->Frames(120);
  tessera::UITipGetGift& gift = *c().uiTipGetGift;
  ASSERT_TRUE(Visible(&gift));
  // The dialog still comes on the second win, but with nothing in it, so the bulb gives way to the
  // done picture.
  EXPECT_EQ(gift.tipsNum, 0);
  EXPECT_FALSE(gift.mGiftBulb->ActiveSelf());
  EXPECT_TRUE(gift.mGiftDone->ActiveSelf());  // no hole where the gift was
  EXPECT_EQ(gift.mTipsDesc->GetText(), "You have already solved it.\nCome back tomorrow!");
  Shot("gift_nothing.png");
  // Now the dialog is answered, and the hint count must still stand at the 3 from the first win.
  ASSERT_TRUE(FinishWin(*d));
  Settle();
  EXPECT_EQ(Hints(), hints + 3);
  EXPECT_EQ(daily.mEasyLevelTxt->GetText(), "1/1");
}

TEST_F(Screens, SoundAndMusicSwitchedOffStayOffAfterARestart) {
  TapButton(*c().uihome, "BtnOption");
  Settle();
  ASSERT_EQ(Open(), (std::vector<std::string>{"UIHome", "UIOption"}));
  tessera::UIOption& options = *c().uioption;
  ASSERT_TRUE(options.ToggleSound->IsOn());
  ASSERT_TRUE(options.ToggleMusic->IsOn());
  EXPECT_TRUE(c().mAudioMusicNormal->IsActiveAndEnabled());
  Tap(options.ToggleSound->Object());
  Tap(options.ToggleMusic->Object());
  // The toggles act on the tap itself, so no frames are needed before these checks.
  EXPECT_FALSE(options.ToggleSound->IsOn());
  EXPECT_FALSE(c().mAudioSound->Enabled());
  EXPECT_FALSE(c().mAudioMusicNormal->IsActiveAndEnabled());  // at once
  Shot("options_off.png");
  TapButton(options, "BtnClose");
  Settle();
  EXPECT_EQ(Open(), std::vector<std::string>{"UIHome"});

  Restart();
  ASSERT_EQ(Open(), std::vector<std::string>{"UIHome"});
  EXPECT_FALSE(c().mAudioSound->Enabled());
  EXPECT_FALSE(c().mAudioMusicNormal->Enabled());
  // The in-game music follows the same switch, even though no level was opened in this test.
  EXPECT_FALSE(c().mAudioMusicPlay->Enabled());
  EXPECT_FALSE(c().mAudioMusicNormal->IsActiveAndEnabled());
  TapButton(*c().uihome, "BtnOption");
  Settle();
  // The earlier reference belonged to the run that Restart ended, so the dialog is fetched from
  // the new one.
  tessera::UIOption& again = *c().uioption;
  EXPECT_FALSE(again.ToggleSound->IsOn());
  EXPECT_FALSE(again.ToggleMusic->IsOn());
  // Switches both back on, so that the second restart shows the on state is saved as well as the
  // off state.
  Tap(again.ToggleSound->Object());
  Tap(again.ToggleMusic->Object());
  EXPECT_TRUE(c().mAudioSound->Enabled());
  EXPECT_TRUE(c().mAudioMusicNormal->IsActiveAndEnabled());

  Restart();
  EXPECT_TRUE(tessera::DataSetting::Instance(d->World())->GetGameSound());
  EXPECT_TRUE(c().mAudioSound->Enabled());
  EXPECT_TRUE(c().mAudioMusicNormal->IsActiveAndEnabled());
}

TEST_F(Screens, AGrantedDiamondGiftShowsAtOnceOnTheVisibleCounters) {
  TapButton(*c().uihome, "BtnPlay");
  Settle();
  Tap(c().uimenu->uiMenuItemList.front()->Object());
  Settle();
  ASSERT_EQ(Open(), std::vector<std::string>{"UILevel"});
  const int diamonds = Diamonds();
  // The label is compared with the wallet first, so the later check proves a change and not a
  // label that was wrong from the start.
  ASSERT_EQ(c().uilevel->mDiamondNum->GetText(), std::to_string(diamonds));
  // As the reward check hands out the daily share's diamonds: in the wallet first, then the gift.
  const auto share = tessera::LevelRun(d->World()).GrantShareReward();
  ASSERT_TRUE(share);
  // The 5 diamonds are already in the wallet here. OfferGift is left to show the dialog and bring
  // the counters up to date.
  c().OfferGift(*share);
  Settle();
  EXPECT_EQ(Diamonds(), diamonds + 5);
  EXPECT_EQ(c().uilevel->mDiamondNum->GetText(), std::to_string(diamonds + 5));
  TapButton(*c().uiTipGetGift, "BtnOK");
  Settle();
  EXPECT_EQ(Diamonds(), diamonds + 5);  // the dialog only told of it
  EXPECT_EQ(c().uilevel->mDiamondNum->GetText(), std::to_string(diamonds + 5));
}

// The rotate mode opened by a recorded share, and a wallet of `diamonds`, on the rotate chapter menu.
struct Unlock : Screens {
  void OpenRotateMenu(int diamonds) {
    // Without a recorded share the rotate button leads to the share dialog instead of the chapter
    // menu.
    user().SetUserShareTime();
    // Adds the difference to reach an exact balance: a wallet of 10 gets 40 for a target of 50,
    // and a fuller one gets a negative amount.
    user().AddUserDiamonds(diamonds - Diamonds());
    TapButton(*c().uihome, "BtnRotate");
    Settle();
    ASSERT_EQ(Open(), std::vector<std::string>{"UIMenu_Rotate"});
    // The second chapter is the first one that has to be bought. The pointer belongs to this run's
    // menu and is not used after a restart.
    steady = c().uimenurotate->uiMenuItemList[1];
    ASSERT_EQ(steady->mTextTitleMode->GetText(), "R Steady");
    Tap(steady->Object());
    Settle();
    ASSERT_EQ(Open(), (std::vector<std::string>{"UIMenu_Rotate", "UITipUnlock"}));
    EXPECT_EQ(c().uiTipUnlock->mPrice->GetText(), "50");
    EXPECT_EQ(c().uiTipUnlock->mChapterName->GetText(), "R Steady");
  }
  tessera::UIMenuItem* steady = nullptr;
};

TEST_F(Unlock, FiftyDiamondsBuyRSteadyOnceAndTheRestartKeepsIt) {
  OpenRotateMenu(50);
  Shot("unlock_offer.png");
  TapButton(*c().uiTipUnlock, "BtnUnlock");
  TapButton(*c().uiTipUnlock, "BtnUnlock");  // during the animation: still one purchase
  // Lets the unlocking animation finish, since the boxes are checked in their final state.
  d->Frames(60);
  EXPECT_EQ(Diamonds(), 0);
  EXPECT_FALSE(progress().GetGameModeData("R Steady")->isLock);
  EXPECT_TRUE(Shown(*c().uiTipUnlock, "UnlockBox"));
  EXPECT_FALSE(Shown(*c().uiTipUnlock, "LockBox"));
  // The menu under the dialog has to show the purchase as well, on both the chapter's lock and its
  // diamond counter.
  EXPECT_FALSE(steady->mLock->ActiveSelf());
  EXPECT_EQ(c().uimenurotate->mDiamondNum->GetText(), "0");
  Shot("unlock_done.png");
  TapButton(*c().uiTipUnlock, "BtnOK");
  Settle();
  EXPECT_EQ(Open(), std::vector<std::string>{"UIMenu_Rotate"});

  Restart();
  EXPECT_EQ(Diamonds(), 0);
  EXPECT_FALSE(progress().GetGameModeData("R Steady")->isLock);
  // The purchase opens one chapter, and the next in line stays locked.
  EXPECT_TRUE(progress().GetGameModeData("R Colorful")->isLock);
}

TEST_F(Unlock, TooFewDiamondsShowTheNoDiamondNoticeAndSpendNothing) {
  // One diamond short of the price of 50, the closest case that must be refused.
  OpenRotateMenu(49);
  TapButton(*c().uiTipUnlock, "BtnUnlock");
  Settle();
  // The notice takes the place of the unlock offer instead of lying over it.
  EXPECT_EQ(Open(), (std::vector<std::string>{"UIMenu_Rotate", "UITipNoDiamond"}));
  EXPECT_EQ(Diamonds(), 49);
  EXPECT_TRUE(progress().GetGameModeData("R Steady")->isLock);
  // Today's share reward was given (the share that opened the mode): no share button.
  EXPECT_FALSE(c().uiTipNoDiamond->mBtn->ActiveSelf());
  Shot("no_diamond.png");
}

TEST_F(Screens, FiveStarsOpenTheStorePageGiveTwoHintsAndThePromptNeverReturns) {
  // Must exist before the star is tapped, since the log line checked below is written then.
  engine::testing::LogCapture log;
  auto& stats = *tessera::DataStatistics::Instance(d->World());
  // Four wins are counted without playing, so the level solved below is the fifth.
  for (int i = 0; i < 4; ++i) stats.WinBattle("Beginner");
  const int hints = Hints();
  ASSERT_TRUE(d->Open("normal", 1, 1));
  ASSERT_TRUE(SolveOpenLevel(*d));
  // Goes one frame at a time and stops when the prompt appears, leaving it unanswered. The limit
  // of 200 frames ends the wait if it never comes.
  for (int i = 0; i < 200 && !Visible(c().uiTipRate); ++i) d->Frames(1);
  ASSERT_TRUE(Visible(c().uiTipRate));  // the 5th win
  d->Frames(20);
  Shot("rate.png");
  Back();  // ignored
  EXPECT_TRUE(Visible(c().uiTipRate));
  TapButton(*c().uiTipRate, "Star5");
  Settle();
  ASSERT_TRUE(Visible(c().uiTipGetGift));
  EXPECT_EQ(c().uiTipGetGift->tipsNum, 2);
  const auto* links = d->World().Service<engine::LinkOpener>();
  // Comparing the whole list shows that the page was opened exactly once.
  EXPECT_EQ(links->Opened(), std::vector<std::string>{"market://details?id=com.tessera.puzzle"});
  EXPECT_TRUE(log.Has("info", "market://details?id=com.tessera.puzzle"));
  TapButton(*c().uiTipGetGift, "BtnOK");
  Settle();
  EXPECT_EQ(Hints(), hints + 2);
  EXPECT_TRUE(Visible(c().uitipscore));  // the result follows
  EXPECT_TRUE(stats.isRated());

  // Four more counted wins and the one played below bring the total from 5 to 10.
  for (int i = 0; i < 4; ++i) stats.WinBattle("Beginner");
  ASSERT_TRUE(d->Open("normal", 1, 2));
  ASSERT_TRUE(SolveOpenLevel(*d));  // the 10th win
  bool prompted = false;
  for (int i = 0; i < 200 && !Visible(c().uitipscore); ++i) {
    d->Frames(1);
    // Looks at every frame, because a prompt that came and went would be missed by one check at
    // the end.
    prompted = prompted || Visible(c().uiTipRate);
  }
  EXPECT_TRUE(Visible(c().uitipscore));
  EXPECT_FALSE(prompted);
  // Confirms that the tenth win was really reached, so the missing prompt is not just a miscount.
  EXPECT_EQ(stats.winTimes(), 10);
}

// The same player on a simulated phone without ads.
struct ScreensOnPhone : Screens {
  void SetUp() override {
    // The file lies beside the test's folder and not in it, because the base SetUp deletes that
    // folder. It also has to be named before that call, which passes it to the driver.
    device = dir.string() + "-device.json";
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // game reads it.
    std::ofstream(*device) << "{}";
    Screens::SetUp();
  }
  void TearDown() override {
    // Ends the run first, so the phone's file is no longer in use when it is removed.
    Screens::TearDown();
    std::filesystem::remove(*device);
  }
};

TEST_F(ScreensOnPhone, FiveStarsOpenTheStorePageOnThePhoneNotTheDesktop) {
  // Opens the prompt directly, without the five wins that normally lead to it.
  c().ShowTipRate(true, nullptr, nullptr);
  Settle();
  TapButton(*c().uiTipRate, "Star5");
  Settle();
  ASSERT_TRUE(Visible(c().uiTipGetGift));
  std::vector<nlohmann::json> opened;
  // The journal holds one JSON object per line. Calls to other services are skipped, so only
  // opened links are counted.
  std::ifstream in(d->DataDir() / "device-journal.jsonl");
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j["service"] == "activity" && j["call"] == "openLink") opened.push_back(j);
  }
  // Stops the test on a wrong count, since the lines below read the first entry.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["url"], tessera::RateController::StoreLink());
  EXPECT_EQ(opened[0]["opened"], true);
}

TEST_F(Screens, TheQuitWindowStaysOrLeavesWithNothingLost) {
  Back();
  Settle();
  ASSERT_EQ(Open(), (std::vector<std::string>{"UIHome", "UIQuitWindow"}));
  Shot("quit_window.png");
  TapButton(*c().uiQuitWindow, "BtnClose");
  Settle();
  EXPECT_EQ(Open(), std::vector<std::string>{"UIHome"});
  const auto* task = d->World().Service<engine::AppTask>();
  EXPECT_FALSE(task->QuitRequested());
  // The frame counter shows whether the game still runs: it has to advance by the 5 frames asked
  // for here, and by none after leaving.
  const auto frame = d->World().Clock().FrameCount();
  d->Frames(5);
  EXPECT_EQ(d->World().Clock().FrameCount(), frame + 5);

  const int diamonds = Diamonds();
  Back();
  Settle();
  ASSERT_TRUE(Visible(c().uiQuitWindow));
  TapButton(*c().uiQuitWindow, "BtnExit");
  // The request is visible right after the tap, and the driver's player has stopped by then too.
  EXPECT_TRUE(task->QuitRequested());
  EXPECT_TRUE(d->Player().Quit());
  const auto left = d->World().Clock().FrameCount();
  d->Frames(5);
  EXPECT_EQ(d->World().Clock().FrameCount(), left);  // nothing runs after leaving

  Restart();
  EXPECT_EQ(Diamonds(), diamonds);
  EXPECT_EQ(Open(), std::vector<std::string>{"UIHome"});  // the same day: no second login reward
}

// Every screen and dialog of the scene has its layout: the widgets its code needs are there, and no
// text on it is a placeholder.
TEST_F(Screens, EveryDialogHasItsRealLayout) {
  tessera::UIControl& ctl = c();
  // True takes in the dialogs that are hidden, which at this point is nearly all of them.
  for (UIDialog* dialog : ctl.canvas->GetComponentsInChildren<UIDialog>(true)) {
    for (const engine::Text* t : dialog->Object().GetComponentsInChildren<engine::Text>(true)) {
      EXPECT_EQ(t->GetText().find("work in progress"), std::string::npos) << dialog->Object().Name();
    }
  }
  // Pairs a dialog with the names that must be found somewhere below it.
  struct Widgets {
    UIDialog* dialog;
    std::vector<const char*> names;
  };
  const Widgets table[] = {
      {ctl.uitipscore,
       {"PresentStarNum", "PresentStarProgress", "StarProgressBar", "RestStarInfo", "BtnRetry", "BtnNext", "CanShare",
        "CannotShare", "BtnShare"}},
      {ctl.uitipscorerotate,
       {"Diamond", "GetAllDiamond", "NotGetAllDiamond", "ProgressDiamondNum", "PresentDiamondNum", "DiamondProgressBar",
        "RewardInfo", "BtnRetry", "BtnNext"}},
      {ctl.uiDaily,
       {"BtnEasy", "BtnNormal", "BtnHard", "NormalLock", "HardLock", "EasyLevelTxt", "HardLevelChecked", "BtnClose"}},
      {ctl.uioption, {"ToggleSound", "ToggleMusic", "CanShare", "CannotShare", "BtnClose"}},
      {ctl.uiQuitWindow, {"BtnClose", "BtnExit"}},
      {ctl.uitipquit, {"BtnClose", "BtnQuit"}},
      {ctl.uiLogin, {"BtnClose"}},
      {ctl.uiTipLock, {"Desc", "BtnClose"}},
      {ctl.uiTipUnlock, {"UnlockAni", "LockBox", "UnlockBox", "Price", "BtnUnlock", "BtnOK", "BtnClose"}},
      {ctl.uiTipNoDiamond, {"Share", "BtnShare", "BtnClose"}},
      {ctl.uiTipVideoOpen, {"BtnClose"}},
      {ctl.uiTipVideoUnavailable, {"BtnClose"}},
      {ctl.uiTipVideoAddHints, {"BtnWatch", "BtnClose"}},
      {ctl.uiTipShareUnlock, {"BtnShare", "BtnClose"}},
      {ctl.uiTipRotateGuide, {"BtnNext"}},
      {ctl.uiTipDragGuide, {"BtnNext"}},
      {ctl.uiTipRate, {"Star1", "Star5", "BtnLater"}},
      {ctl.uiTipGetGift, {"GiftBulb", "GiftDone", "BtnOK"}},
  };
  for (const Widgets& w : table) {
    // The dialog is followed in the loop below, so a null one has to stop the test here.
    ASSERT_NE(w.dialog, nullptr);
    for (const char* name : w.names) {
      // A missing widget does not stop the loop, so a single run reports all that are absent.
      EXPECT_NE(w.dialog->Object().FindDeep(name), nullptr) << w.dialog->Object().Name() << " has no " << name;
    }
  }
  // The table names only the first and the last star. The count covers the three between them.
  EXPECT_EQ(ctl.uiTipRate->mStars.size(), 5u);
  EXPECT_TRUE(ctl.uiTipRate->init);
}

// The notices a player meets around videos, sharing, the rotate guides and leaving a level.
TEST_F(Screens, NoticesAndGuidesLeadWhereTheirButtonsSay) {
  // Without ads the home video button and the hint offer both end at the no-video notice.
  TapButton(*c().uihome, "BtnVideo");
  Settle();
  ASSERT_EQ(Open(), (std::vector<std::string>{"UIHome", "UITipVideoUnavailable"}));
  Shot("video_unavailable.png");
  TapButton(*c().uiTipVideoUnavailable, "BtnClose");
  Settle();
  TapButton(*c().uihome, "BtnRotate");  // never shared
  Settle();
  ASSERT_EQ(Open(), (std::vector<std::string>{"UIHome", "UITipShareUnlock"}));
  Shot("share_unlock.png");
  TapButton(*c().uiTipShareUnlock, "BtnShare");  // no Facebook SDK here: nothing is shared
  Settle();
  // The tap on the share button must not be taken for a share that succeeded.
  EXPECT_FALSE(tessera::FBSdk::Instance(d->World())->TodayShareSuccess());
  TapButton(*c().uiTipShareUnlock, "BtnClose");
  Settle();

  // Takes away as many hints as the player has, leaving 0, because the hint button makes its video
  // offer when there is none to spend.
  user().AddUserTipGifts(-Hints());
  ASSERT_TRUE(d->Open("normal", 1, 1));
  TapButton(*c().uigame, "BtnHint");
  Settle();
  ASSERT_EQ(Open(), (std::vector<std::string>{"UIGame", "UITipVideoAddHints"}));
  Shot("video_add_hints.png");
  TapButton(*c().uiTipVideoAddHints, "BtnWatch");
  Settle();
  // The offer closes as the notice opens, so only the level remains beneath it.
  EXPECT_EQ(Open(), (std::vector<std::string>{"UIGame", "UITipVideoUnavailable"}));
  TapButton(*c().uiTipVideoUnavailable, "BtnClose");
  Settle();

  // The in-game quit confirmation: stay, then quit back to the home screen the level came from.
  c().ShowTipQuit(true, nullptr, nullptr);
  Settle();
  Shot("tip_quit.png");
  TapButton(*c().uitipquit, "BtnClose");
  Settle();
  // Staying leaves the level open with nothing over it.
  EXPECT_EQ(Open(), std::vector<std::string>{"UIGame"});
  c().ShowTipQuit(true, nullptr, nullptr);
  Settle();
  TapButton(*c().uitipquit, "BtnQuit");
  Settle();
  EXPECT_EQ(Open(), std::vector<std::string>{"UIHome"});

  // The first rotate level: the turning guide, then the dragging guide.
  user().SetUserShareTime();
  TapButton(*c().uihome, "BtnRotate");
  Settle();
  Tap(c().uimenurotate->uiMenuItemList.front()->Object());
  Settle();
  Tap(c().uilevelrotate->uiLevelItemList.front()->Object());
  Settle();
  // The guide lies over the level on its first visit, and the level is playable only after both
  // guides are answered.
  ASSERT_EQ(Open(), (std::vector<std::string>{"UIGame", "UITipRotateGuide"}));
  Shot("rotate_guide.png");
  TapButton(*c().uiTipRotateGuide, "BtnNext");
  Settle();
  ASSERT_EQ(Open(), (std::vector<std::string>{"UIGame", "UITipDragGuide"}));
  Shot("drag_guide.png");
  TapButton(*c().uiTipDragGuide, "BtnNext");
  Settle();
  EXPECT_EQ(Open(), std::vector<std::string>{"UIGame"});
  // Read after the guides and just before the win, so the difference is the level's reward alone.
  const int diamonds = Diamonds();
  Win();
  ASSERT_TRUE(Visible(c().uitipscorerotate));
  EXPECT_EQ(Diamonds(), diamonds + 1);  // the first win of a rotate level
  EXPECT_EQ(c().uitipscorerotate->mProgressDiamondNum->GetText(), "1");
  // This bar is 190 wide for 60 diamonds, so one diamond gives 190 / 60, about 3.17.
  EXPECT_FLOAT_EQ(c().uitipscorerotate->mDiamondProgressBar->SizeDelta().x, 190.0f / 60);
  Shot("result_rotate.png");

  // Shown by no flow of the game, but whole: the lock notice and the login screen.
  TapButton(*c().uitipscorerotate, "BtnNext");
  Settle();
  // Clears the level away by hand, since the screens that follow are opened directly and not
  // reached from it.
  c().uigame->Close(false, false, nullptr);
  c().ShowTipLock(false, nullptr, nullptr);
  // The text is in place as soon as the call returns, before a frame has run.
  EXPECT_EQ(c().uiTipLock->mDesc->GetText(), "You need 30 stars more to unlock Rotate Mode!");
  d->Frames(2);
  Shot("tip_lock.png");
  c().uiTipLock->Close(false, false, nullptr);
  c().ShowTipVideoOpen(false, nullptr, nullptr);  // needs a video network to be reached
  d->Frames(2);
  Shot("video_open.png");
  TapButton(*c().uiTipVideoOpen, "BtnClose");
  Settle();
  EXPECT_FALSE(Visible(c().uiTipVideoOpen));
  c().uiLogin->Show(false, nullptr, nullptr);
  d->Frames(2);
  Shot("login.png");
}

// The program itself: leaving from the quit window ends a headless run with exit code 0, before the
// rest of the script, and the save store holds what the run earned.
TEST(Program, LeavingThroughTheQuitWindowExitsWithZeroAndKeepsTheStore) {
  const std::filesystem::path dir = GameDriver::TempDir();
  std::filesystem::remove_all(dir);
  // The script is written before the program starts, so the folder has to exist already.
  std::filesystem::create_directories(dir);
  const std::filesystem::path script = dir / "leave.txt";
  // The script's last command would write this picture after the tap on Leave, so its absence
  // shows that the script was cut short.
  const std::filesystem::path after = dir / "after.png";
  // The stream is temporary and closes at the semicolon, so the whole script is on disk before the
  // program is started.
  std::ofstream(script) << "wait 1\n"
                           "tap 360 930   # OK on the login dialog\n"
                           "wait 1\n"
                           "back\n"
                           "wait 1\n"
                           "tap 490 800   # Leave\n"
                           "wait 1\n"
                           "screenshot "
                        << after.string() << "\n";
  const std::string program = std::string(TESSERA_BINARY_DIR) + "/app/tessera";
  // Named strings keep the text alive for the pointers in argv. Calling c_str() on a temporary
  // would leave them dangling before the spawn.
  const std::string dataDir = dir.string(), scriptPath = script.string();
  // The list has to end with a null pointer, which is how the new process finds its end.
  std::vector<const char*> argv = {program.c_str(), "--headless", "--data-dir",       dataDir.c_str(), "--date",
                                   "2026-12-23",    "--script",   scriptPath.c_str(), nullptr};
  pid_t pid = 0;
  // posix_spawn returns 0 or an error number. The child gets this process's environment and, with
  // no file actions given, its open streams.
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char* const*>(argv.data()), environ), 0);
  int status = 0;
  // Waits for the program to end. The status can be read only if the call returns this same
  // process id.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The exit code has a meaning only after a normal exit, so a run ended by a signal stops here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(std::filesystem::exists(after));
  // Opened only once the program has ended, so this reads what it left on disk. A store that
  // cannot be opened gives no record and fails the next assertion.
  auto store = engine::KeyValueStore::Open(dir / "save.db");
  const std::optional<std::string> record = store ? store->Get("DataGameUserSave") : std::nullopt;
  ASSERT_TRUE(record.has_value());
  // The default of -1 makes a missing entry differ from an empty wallet.
  EXPECT_EQ(nlohmann::json::parse(*record).value("Diamonds", -1), 10) << *record;  // the first day's login reward
  // Closes the store before its folder is deleted.
  store.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
