/*
 * Checks when coroutines owned by a component run, resume and end. Host supplies small routines
 * that log their progress, and the tests step the world by a fixed 1/60 s and compare the log with
 * the number of frames run. A routine runs at once up to its first wait and then moves on only
 * inside Step. It ends by finishing, by throwing, or when its owner is hidden or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace {

using engine::Component;
using engine::NextFrame;
using engine::Routine;
using engine::SceneObject;
using engine::WaitForSeconds;
using engine::WaitUntil;
using engine::World;

class Host : public Component {
  ENGINE_COMPONENT(Host)
 public:
  std::vector<std::string> log;

  Routine Waits(double seconds) {
    log.push_back("begin");
    co_await WaitForSeconds{seconds};
    // The frame number in the text shows exactly which Step resumed the routine.
    log.push_back("after wait @" + std::to_string(GetWorld().Clock().FrameCount()));
  }
  Routine Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("tick " + std::to_string(i));
      // Waits after the last tick too, so a routine of n ticks needs one more frame to finish.
      co_await NextFrame{};
    }
  }
  Routine Child() {
    co_await WaitForSeconds{0.05};
    log.push_back("child done");
  }
  Routine Parent() {
    log.push_back("parent begin");
    co_await Child();
    log.push_back("parent done");
  }
  Routine Until(const bool* flag) {
    // The flag is read through the pointer at each check, so it has to outlive the routine's wait.
    co_await WaitUntil{[flag] { return *flag; }};
    log.push_back("flag seen");
  }
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

constexpr double kStep = 1.0 / 60.0;

TEST(Routines, ZeroSecondWaitResumesOnTheNextFrameNotInTheSameCall) {
  World world(1);
  Host* h = world.CreateObject("h")->AddComponent<Host>();
  // Uses up frame 1, so the resume is expected in frame 2.
  world.Step(kStep);
  h->StartCoroutine(h->Waits(0));
  EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
  world.Step(kStep);
  EXPECT_EQ(h->log.back(), "after wait @2");
}

TEST(Routines, StartedInsideAFrameWaitsForTheNextOne) {
  World world(1);
  SceneObject* o = world.CreateObject("h");
  // A routine started from Update must not resume in the same frame's routine pass.
  class Starter : public Component {
    ENGINE_COMPONENT(Starter)
   public:
    Host* host = nullptr;
    bool started = false;
    void Update() override {
      if (!started) host->StartCoroutine(host->Ticks(3));
      started = true;
    }
  };
  Host* h = o->AddComponent<Host>();
  o->AddComponent<Starter>()->host = h;
  world.Step(kStep);
  EXPECT_EQ(h->log, (std::vector<std::string>{"tick 0"}));
  world.Step(kStep);
  world.Step(kStep);
  // Ticks 1 and 2 came in the two steps before; this one lets the routine run off its end, so the
  // count drops to 0.
  world.Step(kStep);
  EXPECT_EQ(h->log, (std::vector<std::string>{"tick 0", "tick 1", "tick 2"}));
  EXPECT_EQ(world.Routines().CountFor(h), 0u);
}

TEST(Routines, SecondsWaitCountsGameTime) {
  World world(1);
  Host* h = world.CreateObject("h")->AddComponent<Host>();
  h->StartCoroutine(h->Waits(0.5));
  // 29 frames are about 0.483 s, still short of the half second.
  for (int i = 0; i < 29; ++i) world.Step(kStep);
  EXPECT_EQ(h->log.size(), 1u);
  world.Step(kStep);  // 30 frames = 0.5 s
  EXPECT_EQ(h->log.back(), "after wait @30");
}

TEST(Routines, StopForGoodWhenTheOwnerIsHidden) {
  World world(1);
  SceneObject* o = world.CreateObject("h");
  Host* h = o->AddComponent<Host>();
  h->StartCoroutine(h->Ticks(10));
  // Tick 0 was logged by the start itself and tick 1 by this step.
  world.Step(kStep);
  o->SetActive(false);
  world.Step(kStep);
  o->SetActive(true);
  // Showing the owner again does not revive the routine: five more frames add no tick.
  for (int i = 0; i < 5; ++i) world.Step(kStep);
  EXPECT_EQ(h->log, (std::vector<std::string>{"tick 0", "tick 1"}));
  // Hidden objects cannot start routines either.
  o->SetActive(false);
  // An id of 0 means that nothing was started.
  EXPECT_EQ(h->StartCoroutine(h->Ticks(1)), 0u);
}

TEST(Routines, ParentWaitsForChildAndConditions) {
  World world(1);
  Host* h = world.CreateObject("h")->AddComponent<Host>();
  bool flag = false;
  h->StartCoroutine(h->Parent());
  h->StartCoroutine(h->Until(&flag));
  // The child's 0.05 s is about three frames, so five leave room for the parent to finish, while
  // the flag is still false and holds the other routine back.
  for (int i = 0; i < 5; ++i) world.Step(kStep);
  EXPECT_EQ(h->log, (std::vector<std::string>{"parent begin", "child done", "parent done"}));
  flag = true;
  world.Step(kStep);
  EXPECT_EQ(h->log.back(), "flag seen");
}

TEST(Routines, AnErrorStopsOnlyThatRoutine) {
  World world(1);
  Host* h = world.CreateObject("h")->AddComponent<Host>();
  h->StartCoroutine(h->Throws());
  h->StartCoroutine(h->Ticks(3));
  // The error comes up in the first of these frames and must not escape from Step. Four frames are
  // what the three ticks need to finish.
  for (int i = 0; i < 4; ++i) world.Step(kStep);
  EXPECT_EQ(h->log.size(), 3u);
  EXPECT_EQ(world.Routines().CountFor(h), 0u);
}

TEST(Routines, DestroyedOwnerStopsItsRoutines) {
  World world(1);
  SceneObject* o = world.CreateObject("h");
  Host* h = o->AddComponent<Host>();
  h->StartCoroutine(h->Ticks(10));
  world.Destroy(o);
  // Destroy is carried out at the end of a frame, so a step has to pass before the count is
  // checked.
  world.Step(kStep);
  EXPECT_EQ(world.Routines().CountFor(h), 0u);
}

}  // namespace
