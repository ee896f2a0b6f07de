// The game on phones of every portrait shape, with and without a banner: each screen fills the window,
// its controls stay on it and clear of the banner, and restart and hint answer taps at their centres.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "../LevelBot.h"
#include "engine/driver/Runtime.h"
#include "engine/render/RectMask.h"
#include "engine/ui/Button.h"
#include "engine/ui/FillScreen.h"
#include "game/progress/DataGameUser.h"
#include "game/ui/UIHome.h"
#include "game/ui/UILevel.h"
#include "game/ui/UILevelItem.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIMenuItem.h"
#include "game/ui/UITipDailyLogin.h"
#include "sdk/device/DeviceOverlay.h"

namespace {

using engine::Vec2;
using tessera::UIDialog;
using tessera::e2e::FinishWin;
using tessera::e2e::GameDriver;
using tessera::e2e::SolveOpenLevel;
using tessera::e2e::Visible;

// A rectangle held as two corners; it is empty once max fails to exceed min on either axis, so a
// box of zero width or height is empty too.
struct Box {
  Vec2 min, max;  // script coordinates: top-left origin, y down
  bool Empty() const { return !(min.x < max.x && min.y < max.y); }
  // Boxes that do not overlap give an inverted result, which Empty() then reports: x from 0 to 10
  // cut with x from 20 to 30 gives min 20 and max 10. Test a cut with Empty() before using its
  // corners or centre.
  Box Cut(const Box& o) const {
    return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
  }
  Vec2 Centre() const { return (min + max) * 0.5f; }
};

// Where an object's rectangle lies on the screen.
Box OnScreen(const engine::SceneObject& o) {
  const Vec2 a = GameDriver::ToCanvas(o.LocalToWorld(o.RectMin()));
  const Vec2 b = GameDriver::ToCanvas(o.LocalToWorld(o.RectMin() + o.RectSize()));
  // The conversion to the canvas can turn the lower corner into the upper one, so the corners are
  // sorted again on each axis. Without this a visible object could count as empty. Two opposite
  // corners describe an unrotated rectangle only.
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// The part of an object a player sees: its rectangle less what the scroll views around it hide.
Box Seen(const engine::SceneObject& o) {
  Box box = OnScreen(o);
  // The walk starts at the parent, so a mask on the object itself does not count, and goes up to
  // the root, so nested masks cut one after another. A disabled mask hides nothing.
  for (const engine::SceneObject* p = o.Parent(); p; p = p->Parent()) {
    if (const auto* mask = p->GetComponent<engine::RectMask>(); mask && mask->Enabled() && p->HasRect()) {
      box = box.Cut(OnScreen(*p));
    }
  }
  return box;
}

struct Shape {
  const char* name;
  int width, height;
  bool banner;
};

// Builds a new game in an emptied folder for each shape, already past the daily login and, where
// the shape asks for it, with the banner up. The game is destroyed before its folder is removed.
class Shapes : public ::testing::TestWithParam<Shape> {
 protected:
  std::filesystem::path dir = GameDriver::TempDir();
  std::filesystem::path deviceFile = dir / "phone.json";
  std::unique_ptr<GameDriver> d;

  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const Shape& shape = GetParam();
    // Stays unset for a shape without a banner, so the game then runs with no phone description
    // and ExpectLaidOut demands that no banner is there.
    std::optional<std::filesystem::path> device;
    if (shape.banner) {
      // A phone whose AdMob banner fills at once.
      std::ofstream(deviceFile) << nlohmann::json{
          {"online",
           {{"params", {{"ad_provider", "admob=1"}, {"ad_opts", "banner_on=1"}, {"banner_opts", "admob_b=1"}}}}},
          {"networks",
           {{"admob",
             {{"fills", true},
              {"loadDelay", 0}}}}}}.dump();
      device = deviceFile;
    }
    d = std::make_unique<GameDriver>(dir, GameDriver::Folder::kept, 7, device, "Game", std::filesystem::path{},
                                     GameDriver::kToday, tessera::e2e::ScreenSize{shape.width, shape.height});
    d->Frames(40);
    // The daily login stands open after start and has to be closed before home is measured and
    // tapped. A fatal failure here makes gtest skip the test body.
    ASSERT_TRUE(Visible(c().uiTipDailyLogin));
    Tap(*c().uiTipDailyLogin->Object().FindDeep("BtnClose"));
    Settle();
    if (shape.banner) {
      // Steps one frame at a time and stops as soon as the banner is active, giving up after 360
      // frames.
      for (int i = 0; i < 6 * 60 && !Banner(); ++i) d->Frames(1);
      ASSERT_NE(Banner(), nullptr) << "the banner never showed";
    }
  }
  void TearDown() override {
    d.reset();
    std::filesystem::remove_all(dir);
  }

  tessera::UIControl& c() { return d->Control(); }
  void Settle() { d->Frames(45); }
  void Tap(const engine::SceneObject& o) {
    // The press and the release land on one point with no frame between them, so callers must run
    // frames before they look at the outcome.
    const Vec2 at = OnScreen(o).Centre();
    d->Press(at);
    d->Release(at);
  }
  // Looked up afresh on each call; null stands for no overlay, no banner object or an inactive one
  // alike.
  const engine::SceneObject* Banner() {
    sdk::DeviceOverlay* overlay = sdk::DeviceOverlay::Find(d->World());
    const engine::SceneObject* banner = overlay ? overlay->Object().FindDeep("DeviceBanner") : nullptr;
    return banner && banner->ActiveInHierarchy() ? banner : nullptr;
  }
  // The canvas is 720 units wide whatever the window, and its height follows the window's
  // proportions: 720 by 1560 pixels gives 1560 units, and so would 1080 by 2340.
  Box Screen() const {
    const Shape& s = GetParam();
    return {{0, 0}, {720, 720.0f * float(s.height) / float(s.width)}};
  }
  std::string Name(const char* screen) const {
    const Shape& s = GetParam();
    return std::string(s.name) + (s.banner ? "_banner_" : "_") + screen + ".png";
  }
  void Shot(const char* screen) {
    // Without this variable no picture is taken and the test checks just the same.
    if (const char* shots = std::getenv("TESSERA_SHOTS"))
      engine::SaveScreenshot(d->World(), std::string(shots) + "/" + Name(screen));
  }

  // The backdrop reaches every edge; every control a player can see lies on the screen and off the banner.
  void ExpectLaidOut(const UIDialog& screen) {
    SCOPED_TRACE(screen.Object().Name());
    const Box whole = Screen();
    const engine::SceneObject* backdrop = screen.Object().Find("Background");
    if (!backdrop) backdrop = screen.Object().Find("Shade");  // a dialog's
    ASSERT_NE(backdrop, nullptr);
    const Box back = OnScreen(*backdrop);
    // Half a unit of slack on each side absorbs rounding in the conversion.
    EXPECT_LE(back.min.x, 0.5f);
    EXPECT_LE(back.min.y, 0.5f);
    EXPECT_GE(back.max.x, whole.max.x - 0.5f);
    EXPECT_GE(back.max.y, whole.max.y - 0.5f);
    const engine::SceneObject* banner = Banner();
    // Checked both ways: a missing banner would make the overlap test below pass for nothing, and
    // an unexpected one is an error too.
    EXPECT_EQ(banner != nullptr, GetParam().banner);
    int controls = 0;
    for (const engine::Button* button : screen.Object().GetComponentsInChildren<engine::Button>()) {
      const Box seen = Seen(button->Object());
      if (seen.Empty()) continue;                                         // scrolled out of its list
      if (button->Object().GetComponent<engine::FillScreen>()) continue;  // a shade, under everything
      // Counted after both skips, so that a screen whose buttons are all hidden or shades fails
      // below instead of passing unchecked.
      ++controls;
      SCOPED_TRACE(button->Object().Path());
      EXPECT_GE(seen.min.x, -0.5f);
      EXPECT_GE(seen.min.y, -0.5f);
      EXPECT_LE(seen.max.x, whole.max.x + 0.5f);
      EXPECT_LE(seen.max.y, whole.max.y + 0.5f);
      if (banner) {
        // Touching is allowed: a button that ends at y 1180 where the banner starts at 1180 leaves
        // a cut of zero height, which is empty.
        EXPECT_TRUE(seen.Cut(OnScreen(*banner)).Empty()) << "under the banner";
      }
    }
    EXPECT_GT(controls, 0);
  }
};

// One walk from home to the result dialog. Each screen is reached by tapping the one before, so
// the visibility checks are fatal: past a failed step the later measurements would mean nothing.
TEST_P(Shapes, EveryScreenFillsTheWindowAndTheGameAnswersItsButtons) {
  ExpectLaidOut(*c().uihome);
  Shot("home");

  Tap(*c().uihome->Object().FindDeep("BtnPlay"));
  Settle();
  ASSERT_TRUE(Visible(c().uimenu));
  ExpectLaidOut(*c().uimenu);
  Shot("menu");

  // Calling front() on an empty list is undefined, hence the fatal check first.
  ASSERT_FALSE(c().uimenu->uiMenuItemList.empty());
  Tap(c().uimenu->uiMenuItemList.front()->Object());
  Settle();
  ASSERT_TRUE(Visible(c().uilevel));
  ExpectLaidOut(*c().uilevel);
  Shot("levels");

  ASSERT_FALSE(c().uilevel->uiLevelItemList.empty());
  Tap(c().uilevel->uiLevelItemList.front()->Object());
  Settle();
  ASSERT_TRUE(Visible(c().uigame));
  ExpectLaidOut(*c().uigame);
  // The board and the tray lie between the header and the bottom buttons.
  tessera::UIGame& game = d->Game();
  const Box board = OnScreen(*game.Object().FindDeep("Frame"));
  const Box tray = OnScreen(*game.Object().FindDeep("TrayBg"));
  const Box restart = OnScreen(*game.Object().FindDeep("BtnRestart"));
  const Box back = OnScreen(*game.Object().FindDeep("BtnBack"));
  EXPECT_GT(board.min.y, back.max.y);
  // One unit of overlap is tolerated: with the board ending at 1000, the tray may start just below
  // 999.
  EXPECT_GT(tray.min.y, board.max.y - 1);
  EXPECT_LT(tray.max.y, restart.min.y);
  Shot("game");

  // Restart, tapped at its centre, sends a placed piece back to the tray.
  tessera::UIBlockContainer& first = *d->Pieces().front();
  const auto home = d->HomeCells(first);
  ASSERT_FALSE(home.empty());
  ASSERT_TRUE(d->Place(first.id, home.front()->columnIndex, home.front()->rowIndex));
  // A piece on the board has its own object switched off. This must hold first, or the check after
  // restart would pass even if the tap did nothing.
  ASSERT_FALSE(first.Object().ActiveSelf()) << "the piece did not settle on the board";
  Tap(*game.Object().FindDeep("BtnRestart"));  // deals the pieces afresh
  d->Frames(5);
  // The pieces are asked for again rather than reached through first, because restart has dealt
  // them anew.
  for (const tessera::UIBlockContainer* piece : d->Pieces()) {
    EXPECT_TRUE(piece->Object().ActiveSelf()) << "restart did not answer a tap at its centre";
  }

  // Hint, tapped at its centre, spends a hint.
  tessera::DataGameUser& user = *tessera::DataGameUser::Instance(d->World());
  const int hints = user.GetDataGameUser().Hints;
  // With no hint in stock there would be none to spend and the count could not show that the tap
  // arrived.
  ASSERT_GT(hints, 0);
  Tap(*game.Object().FindDeep("BtnHint"));
  d->Frames(5);
  EXPECT_EQ(user.GetDataGameUser().Hints, hints - 1) << "hint did not answer a tap at its centre";
  Shot("game_hint");

  ASSERT_TRUE(SolveOpenLevel(*d));
  d->Frames(50);  // the cells tumble off the board
  Shot("win");
  ASSERT_TRUE(FinishWin(*d));
  d->Frames(20);
  ASSERT_TRUE(Visible(c().uitipscore));
  ExpectLaidOut(*c().uitipscore);
  Shot("result");
}

INSTANTIATE_TEST_SUITE_P(, Shapes,
                         ::testing::Values(Shape{"9x16", 720, 1280, false}, Shape{"9x16", 720, 1280, true},
                                           Shape{"9x19_5", 720, 1560, false}, Shape{"9x19_5", 720, 1560, true},
                                           Shape{"9x21", 720, 1680, false}, Shape{"9x21", 720, 1680, true}),
                         [](const auto& shape) {
                           // The suffix keeps the two runs of a shape apart, since gtest wants
                           // unique names of letters, digits and underscores; that is also why
                           // 19.5 is spelt 19_5.
                           return std::string(shape.param.name) + (shape.param.banner ? "_banner" : "");
                         });

}  // namespace
