/*
 * Drives the menus by simulated touches and the back key, then checks which dialogs are open and
 * what their widgets and the progress data say. Tests change progress first and show a screen
 * afterwards, then let frames run before judging the result. One fixture starts on the home
 * screen; a second builds on it, opens a chapter's levels and examines how the pager sorts
 * sideways swipes from vertical drags. The last test checks the pager's page positions directly,
 * without a touch.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../LevelBot.h"
#include "engine/driver/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "engine/uigfx/Text.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/DataGameUser.h"
#include "game/ui/UIHome.h"
#include "game/ui/UILevel.h"
#include "game/ui/UILevelItem.h"
#include "game/ui/UILevel_Rotate.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenuItem.h"
#include "game/ui/UIMenuItem_Rotate.h"
#include "game/ui/UIMenu_Rotate.h"
#include "game/ui/UIOption.h"
#include "game/ui/UIScrollControl.h"
#include "game/ui/UITipDailyLogin.h"
#include "game/ui/UITipUnlock.h"

namespace {

using engine::Vec2;
using tessera::LevelState;
using tessera::UIScrollControl;
using tessera::e2e::GameDriver;
using tessera::e2e::Visible;

// A player on the home screen of a fresh install, the login dialog of the first day dismissed.
struct Menus : ::testing::Test {
  // Declared first because the control and progress references are initialised from it.
  GameDriver d;
  tessera::UIControl& c = d.Control();
  tessera::DataGameProgress& progress = *tessera::DataGameProgress::Instance(d.World());

  void SetUp() override {
    d.Frames(40);
    ASSERT_TRUE(Visible(c.uiTipDailyLogin));
    Tap(*c.uiTipDailyLogin->Object().FindDeep("BtnClose"));
    Settle();
    // Any other dialog still open here would receive touches meant for the home screen, so setup
    // stops unless home is alone.
    ASSERT_EQ(Screens(), std::vector<std::string>{"UIHome"});
  }

  // The middle of an object's rectangle, on the canvas.
  static Vec2 Center(const engine::SceneObject& o) {
    return GameDriver::ToCanvas(o.LocalToWorld(o.RectMin() + o.RectSize() * 0.5f));
  }
  // Press and release happen at the same point, so there is no movement that could count as a
  // drag. Whatever the tap starts still needs Settle before it can be checked.
  void Tap(const engine::SceneObject& o) {
    const Vec2 at = Center(o);
    d.Press(at);
    d.Release(at);
  }
  void TapButton(tessera::UIDialog& screen, const char* name) { Tap(*screen.Object().FindDeep(name)); }
  void Settle() { d.Frames(45); }  // closing and opening animations, and the pager's easing
  void Back() {
    d.World().Service<engine::Input>()->Back();
    d.Frames(1);
  }
  // Collects the names of the dialogs found under the canvas. Tests compare the whole list, so an
  // unexpected extra dialog fails them just as a missing one does.
  std::vector<std::string> Screens() {
    std::vector<std::string> names;
    for (tessera::UIDialog* dialog : c.canvas->GetComponentsInChildren<tessera::UIDialog>()) {
      names.push_back(dialog->Object().Name());
    }
    return names;
  }
  // Marks the range finished and opens the level after it, as play would: 1 to 9 leaves level 10
  // open. Level 60 is the last of a chapter, so a range ending there opens nothing. This changes
  // only the progress data; a screen already open has to be shown again before tests look at it.
  void Finish(const char* chapter, int from, int to) {
    for (int level = from; level <= to; ++level) progress.SetGameModeLevelState(chapter, level, LevelState::isFinish);
    if (to < 60) progress.SetGameModeLevelState(chapter, to + 1, LevelState::unLock);
  }
  // Goes straight to a chapter's levels without the menu. Mode and chapter are set before
  // ShowLevel because its arguments do not name a chapter.
  void OpenLevels(const char* chapter) {
    c.gameMode = tessera::GameMode::normal;
    c.mPresentMode = progress.GetGameModeData(chapter);
    c.uihome->Close(false, false, nullptr);
    c.ShowLevel(false, c.uimenu, nullptr);
    Settle();
  }
  // The screen must have a child named Pager that carries the component; the result is
  // dereferenced without a check.
  UIScrollControl& Pager(tessera::UIDialog& screen) {
    return *screen.Object().Find("Pager")->GetComponent<UIScrollControl>();
  }
  void Shot(const char* name) {
    if (const char* dir = std::getenv("TESSERA_SHOTS"))
      engine::SaveScreenshot(d.World(), std::string(dir) + "/" + name);
  }
};

TEST_F(Menus, HomeToMenuToLevelsToTheGameAndBackByTheBackKey) {
  TapButton(*c.uihome, "BtnPlay");
  Settle();
  ASSERT_EQ(Screens(), std::vector<std::string>{"UIMenu"});
  EXPECT_EQ(c.gameMode, tessera::GameMode::normal);
  tessera::UIMenu& menu = *c.uimenu;
  ASSERT_EQ(menu.uiMenuItemList.size(), 11u);
  Tap(menu.uiMenuItemList[1]->Object());  // Steady
  Settle();
  ASSERT_EQ(Screens(), std::vector<std::string>{"UILevel"});
  EXPECT_EQ(c.mPresentMode->gameModeName, "Steady");
  EXPECT_EQ(c.uilevel->uiLevelTitle->GetText(), "Steady");
  EXPECT_EQ(d.LastSound(), "se_btnclick");
  Tap(c.uilevel->uiLevelItemList[0]->Object());
  Settle();
  ASSERT_EQ(Screens(), std::vector<std::string>{"UIGame"});
  EXPECT_EQ(c.mPresentLevelId, 1);
  EXPECT_FALSE(d.Pieces().empty());

  // Each press of the back key should undo one step, so the list of screens is checked after every
  // one, down to home.
  Back();  // quits the level
  Settle();
  EXPECT_EQ(Screens(), std::vector<std::string>{"UILevel"});
  Back();
  Settle();
  EXPECT_EQ(Screens(), std::vector<std::string>{"UIMenu"});
  Back();
  Settle();
  EXPECT_EQ(Screens(), std::vector<std::string>{"UIHome"});
}

TEST_F(Menus, PlayDoesNothingDuringTheNewDayPause) {
  // A new day in the same run: the next home show rolls over.
  c.uihome->Close(false, false, nullptr);
  // Moves the clock on by 86400 seconds, one full day. The cast to a reference throws if the world
  // runs on another kind of clock, so the test cannot go on with a day that never changed.
  dynamic_cast<engine::FixedLocalClock&>(*d.World().Service<engine::LocalClock>()).Advance(24 * 3600);
  c.uihome->Show(false, nullptr, nullptr);
  // Makes sure the pause is really in force; otherwise the tap below would prove nothing about it.
  ASSERT_FALSE(c.uihome->mCanClick);
  TapButton(*c.uihome, "BtnPlay");
  EXPECT_FALSE(Visible(c.uimenu));
  Settle();
  EXPECT_TRUE(Visible(c.uiTipDailyLogin));
  EXPECT_FALSE(Visible(c.uimenu));
}

TEST_F(Menus, NormalChaptersOpenByStarsAndShowTheirProgress) {
  // Leaves the player at 59 stars, one short of the 60 that Colorful asks for, so the next
  // finished level is exactly the one that opens it.
  Finish("Beginner", 1, 59);
  c.uihome->Close(false, false, nullptr);
  c.ShowMenu(false, c.uihome, nullptr);
  Settle();
  tessera::UIMenu& menu = *c.uimenu;
  tessera::UIMenuItem& colorful = *menu.uiMenuItemList[3];
  ASSERT_EQ(colorful.mTextTitleMode->GetText(), "Colorful");
  EXPECT_TRUE(colorful.mLock->ActiveSelf());
  EXPECT_EQ(colorful.mTextUnLock->GetText(), "60 to unlock");
  const Vec2 lockedTitleAt = colorful.mTextTitleMode->Object().AnchoredPosition();
  EXPECT_NE(lockedTitleAt, tessera::UIMenuItem::kOpenTitlePosition);
  EXPECT_EQ(menu.mStarNum->GetText(), "59");
  EXPECT_EQ(menu.uiMenuItemList[0]->mTextNum->GetText(), "59/60");

  Tap(colorful.Object());  // locked: nothing happens
  Settle();
  EXPECT_EQ(Screens(), std::vector<std::string>{"UIMenu"});

  // Adds the sixtieth star. The menu is then closed and shown again, since that is when the
  // chapter locks and their labels are brought up to date.
  Finish("Beginner", 60, 60);
  menu.Close(false, false, nullptr);
  c.ShowMenu(false, c.uihome, nullptr);
  EXPECT_FALSE(progress.GetGameModeData("Colorful")->isLock);
  // Shows that 60 stars open Colorful alone and not the chapters that ask for more.
  EXPECT_TRUE(progress.GetGameModeData("Proficient")->isLock);
  EXPECT_FALSE(colorful.mLock->ActiveSelf());
  EXPECT_FALSE(colorful.mLockTxt->ActiveSelf());
  EXPECT_EQ(colorful.mTextTitleMode->Object().AnchoredPosition(), tessera::UIMenuItem::kOpenTitlePosition);
  EXPECT_EQ(menu.mStarNum->GetText(), "60");
  Shot("menu_60_stars.png");
}

TEST_F(Menus, ALockedRotateChapterOffersItsPriceAndAnOpenOneLeadsToItsLevels) {
  tessera::DataGameUser::Instance(d.World())->SetUserShareTime();
  c.uihome->Show(false, nullptr, nullptr);  // the lock badge goes
  TapButton(*c.uihome, "BtnRotate");
  Settle();
  ASSERT_EQ(Screens(), std::vector<std::string>{"UIMenu_Rotate"});
  EXPECT_EQ(c.gameMode, tessera::GameMode::rotate);
  // The list holds the general item type; the cast reaches the price text and throws if the entry
  // is not a rotate item.
  auto& second = dynamic_cast<tessera::UIMenuItem_Rotate&>(*c.uimenurotate->uiMenuItemList[1]);
  EXPECT_TRUE(second.mLock->ActiveSelf());
  EXPECT_EQ(second.mTextPrice->GetText(), std::to_string(second.gameMode->gameToUnLock));  // beside a diamond
  // A locked rotate chapter answers a tap with the unlock dialog, whereas a locked normal chapter
  // ignores it. The dialog is closed again with the back key before the open chapter is tapped.
  Tap(second.Object());
  Settle();
  EXPECT_TRUE(Visible(c.uiTipUnlock));
  Back();
  Settle();
  Shot("menu_rotate.png");

  Tap(c.uimenurotate->uiMenuItemList[0]->Object());
  Settle();
  ASSERT_EQ(Screens(), std::vector<std::string>{"UILevel_Rotate"});
  EXPECT_EQ(c.mPresentMode->gameModeName, "R Novice");
  Tap(c.uilevelrotate->uiLevelItemList[0]->Object());
  Settle();
  EXPECT_TRUE(Visible(c.uigame));
  EXPECT_EQ(c.mPresentLevelId, 1);
}

TEST_F(Menus, WithOptionsOpenTheBackKeyClosesOnlyTheOptions) {
  c.ShowMenu(false, c.uihome, nullptr);
  c.uihome->Close(false, false, nullptr);
  // The casts give both screens one common pointer type, which the braced list needs.
  for (tessera::UIDialog* screen :
       {static_cast<tessera::UIDialog*>(c.uimenu), static_cast<tessera::UIDialog*>(c.uilevel)}) {
    // The first round leaves the menu open, so the second closes it before opening the levels;
    // otherwise both screens would be up.
    if (screen == c.uilevel) {
      c.uimenu->Close(false, false, nullptr);
      OpenLevels("Beginner");
    }
    Settle();
    TapButton(*screen, "BtnOption");
    Settle();
    ASSERT_TRUE(Visible(c.uioption));
    Back();
    Settle();
    EXPECT_FALSE(Visible(c.uioption));
    EXPECT_TRUE(Visible(screen)) << screen->Object().Name();
  }
}

TEST_F(Menus, TheLevelSelectionOpensOnThePageOfTheFirstOpenLevel) {
  struct Case {
    int finished;  // levels 1..finished are done, the next one is open
    int page;
  };
  // Sixty levels fill three pages of 20. With 19 finished, level 20 is open and still on page 1;
  // with 24 it is level 25 on page 2; with 40 it is level 41 on page 3. With all 60 finished no
  // level is open and page 1 is shown. The counts must rise from case to case, because Finish adds
  // to the progress left by the case before and never takes any back.
  for (const Case k : {Case{0, 1}, Case{19, 1}, Case{24, 2}, Case{40, 3}, Case{60, 1}}) {
    if (k.finished) Finish("Proceed", 1, k.finished);
    OpenLevels("Proceed");
    EXPECT_EQ(Pager(*c.uilevel).currentPageIndex(), k.page) << k.finished;
    EXPECT_EQ(c.uilevel->index, k.page);
    EXPECT_TRUE(c.uilevel->toggleArray[std::size_t(k.page - 1)]->IsOn());
    c.uilevel->Close(false, false, nullptr);
  }
}

TEST_F(Menus, LevelButtonsShowLockedOpenFinishedAndTheGiftOfEveryTenthLevel) {
  Finish("Proceed", 1, 9);  // level 10 is open
  OpenLevels("Proceed");
  Shot("levels_page1.png");
  // A reference to the screen's own list, so the checks after reopening read the current items.
  const auto& items = c.uilevel->uiLevelItemList;
  ASSERT_EQ(items.size(), 60u);
  const tessera::UILevelItem& finished = *items[0];
  EXPECT_TRUE(finished.mLevelComplete->ActiveSelf());
  EXPECT_FALSE(finished.mLevelLock->ActiveSelf());
  EXPECT_EQ(finished.mTextLevelNum->GetText(), "1");
  // Item 9 is level 10, open but not finished: the gift takes the place of the number, and no lock
  // is shown.
  const tessera::UILevelItem& openGift = *items[9];
  EXPECT_TRUE(openGift.mLevelGiftIcon->ActiveSelf());
  EXPECT_EQ(openGift.mTextLevelNum->GetText(), "");
  EXPECT_FALSE(openGift.mLevelLock->ActiveSelf());
  const tessera::UILevelItem& locked = *items[10];
  EXPECT_TRUE(locked.mLevelLock->ActiveSelf());
  EXPECT_TRUE(locked.mLevelLockIcon->ActiveSelf());
  EXPECT_FALSE(locked.mLevelGiftIcon->ActiveSelf());
  // Later tenth levels are locked, yet the gift replaces the lock icon; only the lock state itself
  // remains visible.
  for (int tenth : {20, 30, 40, 50, 60}) {
    const tessera::UILevelItem& item = *items[std::size_t(tenth - 1)];
    EXPECT_TRUE(item.mLevelLock->ActiveSelf()) << tenth;
    EXPECT_TRUE(item.mLevelGiftIcon->ActiveSelf()) << tenth;
    EXPECT_FALSE(item.mLevelLockIcon->ActiveSelf()) << tenth;
  }

  c.uilevel->Close(false, false, nullptr);
  // Once a tenth level is finished its gift is gone, so no item may show one and all must show as
  // complete.
  Finish("Proceed", 1, 60);
  OpenLevels("Proceed");
  for (const tessera::UILevelItem* item : items) {
    EXPECT_FALSE(item->mLevelGiftIcon->ActiveSelf()) << item->gameLevelId;
    EXPECT_TRUE(item->mLevelComplete->ActiveSelf()) << item->gameLevelId;
  }
}

TEST_F(Menus, ALockedLevelIgnoresTheTapAndAFinishedOneIsPlayedAgain) {
  Finish("Beginner", 1, 3);
  OpenLevels("Beginner");
  // Remembers the last sound, whatever it was, so that a click sound from the locked level would
  // be noticed.
  const std::string before = d.LastSound();
  // Finishing levels 1 to 3 opens level 4, so index 5, level 6, is still locked.
  Tap(c.uilevel->uiLevelItemList[5]->Object());
  Settle();
  EXPECT_EQ(Screens(), std::vector<std::string>{"UILevel"});
  EXPECT_EQ(d.LastSound(), before);
  Tap(c.uilevel->uiLevelItemList[1]->Object());
  Settle();
  EXPECT_EQ(Screens(), std::vector<std::string>{"UIGame"});
  EXPECT_EQ(c.mPresentLevelId, 2);
}

// Swipes across the level pager; the finger moves in the middle of a page.
struct Paging : Menus {
  void SetUp() override {
    Menus::SetUp();
    OpenLevels("Beginner");
  }
  UIScrollControl& pager() { return Pager(*c.uilevel); }
  // Pages count from 1 and the array from 0; each page has its own vertical list.
  engine::ScrollView& list(int page) { return *pager().mVerticalChildrenScrollRect[std::size_t(page - 1)]; }
  // Spreads the movement over several frames, as a real finger would, then waits for the pager to
  // ease to its page.
  void Swipe(Vec2 from, Vec2 by, int frames = 8) {
    d.Press(from);
    d.Move(from, from + by, frames);
    d.Release(from + by);
    Settle();
  }
  static constexpr Vec2 kMiddle{360, 700};    // between two columns of buttons
  static constexpr Vec2 kOnButton{280, 660};  // on level 10
};

TEST_F(Paging, ASwipeMovesOnePageAtMostAndStopsAtTheEnds) {
  struct Case {
    float dx;
    int from, to;
  };
  // Each case starts on the page where the one before ended, so their order matters. A finger
  // moving left leads to the next page. The 600-unit swipe still turns one page, and swipes beyond
  // page 3 or before page 1 stay put.
  const Case cases[] = {{-400, 1, 2}, {-600, 2, 3}, {-400, 3, 3}, {300, 3, 2}, {200, 2, 1}, {400, 1, 1}};
  for (const Case& k : cases) {
    ASSERT_EQ(pager().currentPageIndex(), k.from);
    Swipe(kMiddle, {k.dx, 0});
    EXPECT_EQ(pager().currentPageIndex(), k.to) << k.dx << " from page " << k.from;
    EXPECT_EQ(c.uilevel->index, k.to);
    // Three pages lie at 0, 0.5 and 1, so page 2 gives (2 - 1) / 2 = 0.5. The tolerance allows for
    // easing that ends a little short.
    EXPECT_NEAR(pager().mHorizontalParentScrollRect->HorizontalNormalizedPosition(), (k.to - 1) / 2.0f, 0.01f);
    EXPECT_TRUE(c.uilevel->toggleArray[std::size_t(k.to - 1)]->IsOn());
  }
}

TEST_F(Paging, ThePagerFollowsASidewaysFingerThatBeganOnALevelButton) {
  c.uilevel->Close(false, false, nullptr);
  Finish("Beginner", 1, 9);  // the button is open: a tap would start it
  OpenLevels("Beginner");
  d.Press(kOnButton);
  d.Move(kOnButton, kOnButton + Vec2{-200, 0}, 8);
  // Checked while the finger is still down: the pager must move along with it, not jump after
  // release. The page's vertical list is switched off meanwhile so that it does not scroll too.
  EXPECT_GT(pager().mHorizontalParentScrollRect->HorizontalNormalizedPosition(), 0.05f);
  EXPECT_FALSE(list(1).Enabled());
  d.Release(kOnButton + Vec2{-200, 0});
  Settle();
  EXPECT_EQ(pager().currentPageIndex(), 2);
  EXPECT_FALSE(Visible(c.uigame));  // the swipe did not tap the button it began on
}

TEST_F(Paging, ATouchCutOffByHidingTheScreenIsForgotten) {
  d.Press(kMiddle);
  d.Move(kMiddle, kMiddle + Vec2{-200, 0}, 4);
  ASSERT_EQ(pager().scrollMode, UIScrollControl::Direction::horizontal);
  // The screen closes while the finger is down, so the release comes when the pager is hidden and
  // cannot end its touch in the usual way.
  c.uilevel->Close(false, false, nullptr);
  d.Release(kMiddle + Vec2{-200, 0});
  c.ShowLevel(false, c.uimenu, nullptr);
  Settle();
  // The sideways drag had switched this list off. If the touch were not forgotten, the list would
  // stay off and the page could not scroll.
  EXPECT_TRUE(list(1).Enabled());
  // A short drag later decides nothing on its own and changes no page.
  d.Drag(kMiddle, kMiddle + Vec2{-4, 0}, 2);
  Settle();
  // The abandoned drag went 200 units left, enough to turn a page when completed, so staying on
  // page 1 shows that it no longer counts.
  EXPECT_EQ(pager().currentPageIndex(), 1);
}

TEST_F(Paging, NineUnitsDecideNothingAndChangeNoPage) {
  const Vec2 px = d.ScreenPoint(kMiddle);
  d.PressPixel(px);
  // The finger has moved nine along each axis, about 12.7 in a straight line, and no direction is
  // chosen: each axis is measured by itself against the limit of ten. The touch is already being
  // tracked, though.
  d.MovePixel(px + Vec2{-9, 9});
  EXPECT_TRUE(pager().scrollFlag);
  EXPECT_EQ(pager().scrollMode, UIScrollControl::Direction::none);
  // Twelve sideways passes the limit while nine upwards does not, so the direction becomes
  // horizontal.
  d.MovePixel(px + Vec2{-12, 9});
  EXPECT_EQ(pager().scrollMode, UIScrollControl::Direction::horizontal);
  d.MovePixel(px + Vec2{-9, 9});  // back within ten units: the decision stands
  EXPECT_EQ(pager().scrollMode, UIScrollControl::Direction::horizontal);
  d.ReleasePixel(px + Vec2{-9, 9});
  Settle();
  EXPECT_EQ(pager().currentPageIndex(), 2);  // ended left of where it began

  // The same small distance without ever passing the limit: no direction is chosen, so the release
  // leaves page 2 in place.
  d.PressPixel(px);
  d.MovePixel(px + Vec2{9, -9});
  d.ReleasePixel(px + Vec2{9, -9});
  Settle();
  EXPECT_EQ(pager().currentPageIndex(), 2);
  EXPECT_EQ(pager().scrollMode, UIScrollControl::Direction::none);
}

TEST_F(Paging, AVerticalDragNeverPagesEvenWhenItDriftsSideways) {
  d.Press(kMiddle);
  d.Move(kMiddle, kMiddle + Vec2{0, -60}, 4);
  EXPECT_EQ(pager().scrollMode, UIScrollControl::Direction::vertical);
  // Choosing vertical switches the outer pager off for the rest of the touch. The 400 units
  // sideways that follow would turn a page on their own, but here they must not.
  EXPECT_FALSE(pager().mHorizontalParentScrollRect->Enabled());
  EXPECT_TRUE(list(1).Enabled());
  d.Move(kMiddle + Vec2{0, -60}, kMiddle + Vec2{-400, -60}, 8);
  d.Release(kMiddle + Vec2{-400, -60});
  Settle();
  EXPECT_EQ(pager().currentPageIndex(), 1);
  EXPECT_NEAR(pager().mHorizontalParentScrollRect->HorizontalNormalizedPosition(), 0, 0.01f);
}

TEST_F(Paging, ChoosingAPageBringsTheListsBackToTheirTop) {
  // The level pages fit on the screen; the chapter list is the one that scrolls.
  c.uilevel->Close(false, false, nullptr);
  c.ShowMenu(false, c.uihome, nullptr);
  Settle();
  engine::ScrollView& chapters = *Pager(*c.uimenu).mVerticalChildrenScrollRect[0];
  Swipe(kMiddle, {0, -300});
  // Proves that the list really left its top, where the position is 1; without this the final
  // check could pass with nothing having moved.
  ASSERT_LT(chapters.VerticalNormalizedPosition(), 0.9f);
  // The menu has a single page and it is already showing, so this also covers choosing the current
  // page again.
  c.uimenu->MoveToPage1(true);
  EXPECT_NEAR(chapters.VerticalNormalizedPosition(), 1, 0.01f);
}

TEST_F(Paging, TappingAPageDotMovesThere) {
  Tap(*c.uilevel->Object().Find("Toggles/Page3"));
  Settle();
  EXPECT_EQ(pager().currentPageIndex(), 3);
  c.uilevel->MoveToPage4(true);  // more than there are: the last page
  EXPECT_EQ(pager().currentPageIndex(), 3);
}

TEST_F(Paging, WithOnePageNothingMovesSideways) {
  c.uilevel->Close(false, false, nullptr);
  c.ShowMenu(false, c.uihome, nullptr);
  Settle();
  UIScrollControl& one = Pager(*c.uimenu);
  engine::ScrollView& outer = *one.mHorizontalParentScrollRect;
  const float at = outer.HorizontalNormalizedPosition();
  Swipe(kMiddle, {-400, 0});
  EXPECT_EQ(one.currentPageIndex(), 1);
  // Compared exactly, not within a tolerance, because the outer view should not have moved even
  // slightly.
  EXPECT_EQ(outer.HorizontalNormalizedPosition(), at);
  Swipe(kMiddle, {0, -300});  // the chapter list scrolls
  EXPECT_LT(one.mVerticalChildrenScrollRect[0]->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(Paging, ASwipeOverADialogOnTopDoesNotPageTheScreenUnderIt) {
  c.uilevel->Option();
  Settle();
  ASSERT_TRUE(Visible(c.uioption));
  Swipe(kMiddle, {-400, 0});
  // The same swipe turns a page when nothing covers the screen, so page 1 here means that the
  // options dialog kept the touch from the pager.
  EXPECT_EQ(pager().currentPageIndex(), 1);
}

// Needs no open screen, so it uses a driver of its own and calls the pager directly. Page i of n
// lies at (i - 1) / (n - 1): the second of five is at 1 / 4 = 0.25. These fractions are exact in
// binary, so plain equality works.
TEST(PagePositions, EvenlySpreadFromZeroToOne) {
  GameDriver d;
  UIScrollControl& pager = *d.Control().uilevel->Object().Find("Pager")->GetComponent<UIScrollControl>();
  pager.setPageArray(3);
  EXPECT_EQ(pager.horizontalPageArray, (std::vector<float>{0, 0.5f, 1}));
  pager.setPageArray(5);
  EXPECT_EQ(pager.horizontalPageArray, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  pager.setPageArray(0);  // logged, one page instead
  EXPECT_EQ(pager.pageNum, 1);
  // Asking for page 7 when only one exists is held to the last page, which is 1.
  pager.MoveToPageIndex(7);
  EXPECT_EQ(pager.currentPageIndex(), 1);
}

}  // namespace
