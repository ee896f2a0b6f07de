/*
 * Runs the show and close sequences of UIDialog in a bare World and checks their order through one
 * shared string log. Recording writes a line for a hook as it is called, and Dialogs builds such
 * dialogs and steps the world in fixed 0.1 s frames. A test triggers a show, a close or the back
 * key, then compares the log or counts the frames until an entry turns up. Entries pile up across
 * calls, so tests clear the log before the part they want to judge.
 */
#include "game/flow/UIDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenScale.h"

namespace {

using engine::SceneObject;
using engine::World;
using tessera::UIDialog;

constexpr double kStep = 0.1;  // large steps keep the frame arithmetic readable

class Recording : public UIDialog {
  ENGINE_COMPONENT(Recording)
 public:
  // Must be set before a hook runs, because Note dereferences it unchecked; Make assigns it before
  // the component joins its object.
  std::vector<std::string>* log = nullptr;
  void BeforeShow() override { Note("BeforeShow"); }
  void AfterShow() override {
    Note("AfterShow");
    UIDialog::AfterShow();
  }
  void AfterClose() override {
    Note("AfterClose");
    UIDialog::AfterClose();
  }
  void DoClose() override {
    Note("DoClose");
    UIDialog::DoClose();
  }

 private:
  void Note(const char* what) { log->push_back(Object().Name() + ":" + what); }
};

struct Dialogs {
  World world{1};
  std::vector<std::string> log;
  engine::Input& input = engine::Input::Install(world);

  // A dialog with tweens of the given (duration, delay) on its own object.
  Recording* Make(const std::string& name, std::vector<std::pair<float, float>> tweens, bool animated = true) {
    SceneObject* o = world.CreateObject(name);
    for (auto [duration, delay] : tweens) {
      auto* t = o->AddComponent<engine::TweenScale>();
      t->duration = duration;
      t->delay = delay;
      t->SetEnabled(false);
    }
    auto d = std::make_unique<Recording>();
    d->log = &log;
    // Without animation the optional stays unset, which is a different case from a list that leads
    // to no tweens: the first completes at once, the second a frame later.
    if (animated) d->aniDialogPaths.emplace(std::vector<std::string>{""});
    auto* dialog = static_cast<Recording*>(o->AddComponent(std::move(d)));
    return dialog;
  }
  // Frames until `what` appears in the log; -1 if it never does within the limit.
  int FramesUntil(const std::string& what, int limit = 100) {
    // The log is searched before each step, so an entry that is already there gives 0 and the
    // result equals the number of steps taken.
    for (int frame = 0; frame <= limit; ++frame) {
      if (std::find(log.begin(), log.end(), what) != log.end()) return frame;
      world.Step(kStep);
    }
    return -1;
  }
};

// The tweens end at 0.5, 0.2 and 0.5 s; if their times were added up, the wait would be 12 frames
// instead of 5.
TEST(UIDialog, ShowWaitsForTheLongestTweenNotTheSum) {
  Dialogs d;
  Recording* a = d.Make("A", {{0.3f, 0.2f}, {0.2f, 0.0f}, {0.1f, 0.4f}});
  a->Show(true, nullptr, [&] { d.log.push_back("shown"); });
  EXPECT_EQ(d.log, (std::vector<std::string>{"A:BeforeShow"}));
  EXPECT_TRUE(a->Object().ActiveSelf());
  EXPECT_EQ(d.FramesUntil("A:AfterShow"), 5);  // max(0.5, 0.2, 0.5) at 0.1 s a frame
  EXPECT_EQ(d.log.back(), "shown");
}

TEST(UIDialog, WithoutAnimationEverythingHappensAtOnce) {
  Dialogs d;
  // Half a second of tween that must not matter: the world is never stepped in this test.
  Recording* a = d.Make("A", {{0.5f, 0}});
  bool closed = false;
  a->Show(false, nullptr, nullptr);
  a->Close(false, false, [&] {
    closed = true;
    EXPECT_TRUE(a->Object().ActiveSelf());  // the close callback runs before hiding
  });
  EXPECT_TRUE(closed);
  EXPECT_FALSE(a->Object().ActiveSelf());
  // Closing a hidden dialog just completes.
  a->Close(false, false, nullptr);
  EXPECT_FALSE(a->Object().ActiveSelf());
  // The second AfterClose comes from closing the hidden dialog, so the hook runs even when there
  // is nothing to hide.
  EXPECT_EQ(d.log, (std::vector<std::string>{"A:BeforeShow", "A:AfterShow", "A:AfterClose", "A:AfterClose"}));
}

TEST(UIDialog, EmptyTweenListCompletesOnTheNextFrame) {
  Dialogs d;
  Recording* a = d.Make("A", {});
  a->Show(true, nullptr, nullptr);
  EXPECT_EQ(d.log.size(), 1u);
  EXPECT_EQ(d.FramesUntil("A:AfterShow"), 1);
  // No animation list at all: at once.
  Recording* b = d.Make("B", {}, false);
  b->Show(true, nullptr, nullptr);
  EXPECT_EQ(d.log.back(), "B:AfterShow");
}

TEST(UIDialog, CloseReopensThePreviousDialogWithItsOwnPreviousAndNoCallback) {
  Dialogs d;
  Recording* home = d.Make("Home", {});
  Recording* menu = d.Make("Menu", {{0.2f, 0}});
  Recording* level = d.Make("Level", {{0.3f, 0.1f}});
  int menuShownCallbacks = 0;
  home->Show(false, nullptr, nullptr);
  menu->Show(false, home, [&] { ++menuShownCallbacks; });
  level->Show(false, menu, nullptr);
  // Hidden by hand, and the log emptied, so that what follows can only come from closing Level.
  menu->Object().SetActive(false);
  d.log.clear();

  level->Close(true, true, [&] { d.log.push_back("close callback"); });
  EXPECT_TRUE(level->Object().ActiveSelf());  // stays visible while it closes
  const int frames = d.FramesUntil("Level:AfterClose");
  // 0.3 s of tween after a 0.1 s delay makes 4 frames.
  EXPECT_EQ(frames, 4);
  EXPECT_FALSE(level->Object().ActiveSelf());
  // All three happen in the same frame: Menu starts to reopen as soon as the callback returns, but
  // its AfterShow still waits for its tween.
  EXPECT_EQ(d.log, (std::vector<std::string>{"Level:AfterClose", "close callback", "Menu:BeforeShow"}));
  EXPECT_EQ(menu->uiLastDialog, home);
  // Menu was first shown without animation, yet the reopening plays its 0.2 s tween.
  EXPECT_EQ(d.FramesUntil("Menu:AfterShow"), 2);
  EXPECT_EQ(menuShownCallbacks, 1);  // only from the first show
}

TEST(UIDialog, HidingDuringTheShowRoutineMeansAfterShowNeverComes) {
  Dialogs d;
  Recording* a = d.Make("A", {{0.3f, 0}});
  a->Show(true, nullptr, nullptr);
  // One step of the three needed, so the routine is under way when the object goes inactive.
  d.world.Step(kStep);
  a->Object().SetActive(false);
  EXPECT_EQ(d.FramesUntil("A:AfterShow", 10), -1);
}

TEST(UIDialog, BackKeyReachesEveryVisibleDialogInOneFrame) {
  Dialogs d;
  Recording* a = d.Make("A", {});
  Recording* b = d.Make("B", {});
  Recording* hidden = d.Make("C", {});
  a->Show(false, nullptr, nullptr);
  b->Show(false, nullptr, nullptr);
  hidden->Object().SetActive(false);
  d.world.Step(kStep);
  d.log.clear();
  d.input.Back();
  d.world.Step(kStep);
  EXPECT_EQ(d.log, (std::vector<std::string>{"A:DoClose", "B:DoClose"}));
  d.log.clear();
  // Searches for DoClose instead of expecting an empty log, since the closing begun a frame
  // earlier may still add entries.
  d.world.Step(kStep);  // went down only in that one frame
  EXPECT_TRUE(std::find(d.log.begin(), d.log.end(), "A:DoClose") == d.log.end());
}

}  // namespace
