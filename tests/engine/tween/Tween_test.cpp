/*
 * Drives tweens through a real World in fixed time steps and compares the object's position and
 * the number of finish callbacks with values worked out by hand. Most tests build a TweenWorld,
 * which slides one object from x 0 to 10, start it with PlayForward and then step game time. The
 * tests of single properties and of easing skip the clock and ask for a value at a chosen
 * fraction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/tween/TweenScale.h"

namespace {

using namespace engine;

// The smallest concrete Graphic: it draws nothing and is here to give the alpha tween a color to
// write to.
class Dot : public Graphic {
  ENGINE_COMPONENT(Dot)
 public:
  void Draw(RenderContext&) override {}
};

struct TweenWorld {
  World world{1};
  SceneObject* object = world.CreateObject("o");
  TweenPosition* tween = nullptr;
  int finished = 0;

  TweenPosition* MoveTween(float duration, float delay, TweenStyle style = TweenStyle::Once) {
    tween = object->AddComponent<TweenPosition>();
    // Switched off so that nothing moves until a test plays it; PlayForward has to get it going
    // again.
    tween->SetEnabled(false);
    tween->from = {0, 0};
    tween->to = {10, 0};
    tween->duration = duration;
    tween->delay = delay;
    tween->style = style;
    // The callback holds the address of this TweenWorld, so the struct must stay where it is while
    // the tween can still finish.
    tween->onFinished.push_back([this] { ++finished; });
    return tween;
  }
  // Steps until `seconds` of game time have passed.
  void Run(double seconds, double dt) {
    // Rounded, not truncated: a quotient such as 0.7 / 0.05 can land just below the whole number,
    // and a frame would be lost.
    const long frames = std::lround(seconds / dt);
    for (long i = 0; i < frames; ++i) world.Step(dt);
  }
  float X() const { return object->LocalPosition().x; }
};

TEST(Tween, ReachesItsEndExactlyAfterDelayPlusDuration) {
  struct Case {
    float duration, delay;
    double dt;
  };
  const std::vector<Case> cases = {
      {1, 0, 1.0 / 60}, {0.5f, 0.25f, 1.0 / 60}, {0.3f, 0.1f, 0.05}, {0.7f, 0.3f, 1.0 / 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "duration " << c.duration << " delay " << c.delay << " dt " << c.dt);
    TweenWorld w;
    w.MoveTween(c.duration, c.delay)->PlayForward();
    const long endFrame = std::lround((c.delay + c.duration) / c.dt);
    // Runs ten frames past the end to show that the finish callback is not repeated and the object
    // stays put.
    for (long k = 1; k <= endFrame + 10; ++k) {
      w.world.Step(c.dt);
      // During the delay the fraction is negative and clamps to 0. With delay 0.1, duration 0.3
      // and dt 0.05, frame 5 gives (0.25 - 0.1) / 0.3 = 0.5, so x is 5.
      const double t = std::clamp((k * c.dt - c.delay) / c.duration, 0.0, 1.0);
      ASSERT_NEAR(w.X(), 10 * t, 1e-3) << "frame " << k;
      ASSERT_EQ(w.finished, k >= endFrame ? 1 : 0) << "frame " << k;
    }
    EXPECT_FLOAT_EQ(w.X(), 10);
    EXPECT_FALSE(w.tween->IsPlaying());
  }
}

TEST(Tween, ReverseGoesFromToBackToFromWithTheDelayAgain) {
  TweenWorld w;
  w.MoveTween(0.5f, 0.25f)->PlayForward();
  w.Run(0.75, 0.05);
  ASSERT_FLOAT_EQ(w.X(), 10);
  w.tween->PlayReverse();
  // These 0.25 seconds are the delay, so x stays at 10; the next 0.25 are half of the duration and
  // bring it to 5. Each direction finishes once, hence the count of 2.
  w.Run(0.25, 0.05);
  EXPECT_FLOAT_EQ(w.X(), 10);
  w.Run(0.25, 0.05);
  EXPECT_NEAR(w.X(), 5, 1e-3);
  w.Run(0.25, 0.05);
  EXPECT_FLOAT_EQ(w.X(), 0);
  EXPECT_EQ(w.finished, 2);
}

TEST(Tween, RepeatingStylesNeverFinish) {
  struct Case {
    TweenStyle style;
    double at;
    float x;
  };
  // PingPong at 1.25 is a quarter of the way back, 10 - 2.5 = 7.5. Loop at 2.75 has dropped two
  // whole passes and is at 0.75 of the third, 7.5.
  const std::vector<Case> cases = {
      {TweenStyle::PingPong, 0.5, 5}, {TweenStyle::PingPong, 1.0, 10}, {TweenStyle::PingPong, 1.25, 7.5},
      {TweenStyle::PingPong, 2.0, 0}, {TweenStyle::PingPong, 2.5, 5},  {TweenStyle::Loop, 1.25, 2.5},
      {TweenStyle::Loop, 2.75, 7.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(c.style) << " at " << c.at);
    TweenWorld w;
    w.MoveTween(1, 0, c.style)->PlayForward();
    w.Run(c.at, 0.05);
    EXPECT_NEAR(w.X(), c.x, 1e-3);
    EXPECT_TRUE(w.tween->IsPlaying());
    EXPECT_EQ(w.finished, 0);
  }
}

TEST(Tween, ResetToBeginningRewindsAndWaitsTheDelayAgain) {
  TweenWorld w;
  w.MoveTween(1, 0.5f)->PlayForward();
  w.Run(1.0, 0.05);
  ASSERT_NEAR(w.X(), 5, 1e-3);
  // Takes effect at once, without a step, and leaves the tween playing: no second PlayForward
  // follows, yet x reaches 10 after the delay and the duration.
  w.tween->ResetToBeginning();
  EXPECT_FLOAT_EQ(w.X(), 0);
  w.Run(0.5, 0.05);
  EXPECT_FLOAT_EQ(w.X(), 0);
  w.Run(1.0, 0.05);
  EXPECT_FLOAT_EQ(w.X(), 10);
}

// Started by another component's Update, as a dialog does: the frame it starts in does not count.
TEST(Tween, PlayedDuringAFrameCountsFromThatFrame) {
  TweenWorld w;
  w.MoveTween(0.5f, 0.25f);
  struct Starter : Component {
    ENGINE_COMPONENT(Starter)
   public:
    Tweener* tween = nullptr;
    bool done = false;
    void Update() override {
      if (!done) tween->PlayForward();
      done = true;
    }
  };
  // On its own object, updated before the tween's object.
  SceneObject* starterObject = w.world.CreateObject("starter");
  starterObject->SetAsFirstSibling();
  starterObject->AddComponent<Starter>()->tween = w.tween;
  w.world.Step(0.05);  // the play happens in here
  // Delay plus duration is 15 frames of 0.05. This runs 14 of them, so x is still short of 10, and
  // the single step after it is the fifteenth.
  w.Run(0.75 - 0.05, 0.05);
  EXPECT_LT(w.X(), 10);
  w.world.Step(0.05);
  EXPECT_FLOAT_EQ(w.X(), 10);
}

TEST(Tween, PathPassesThroughItsPointsAndFollowsChanges) {
  TweenWorld w;
  auto* path = w.object->AddComponent<TweenPath>();
  path->points = {{0, 0}, {10, 10}, {20, 0}};
  path->duration = 1;
  path->Sample(0.5f);
  EXPECT_NEAR(w.object->LocalPosition().x, 10, 1e-4);
  EXPECT_NEAR(w.object->LocalPosition().y, 10, 1e-4);
  // Moving the start every frame, as a falling cell does, keeps the object travelling.
  path->PlayForward();
  for (int i = 0; i < 10; ++i) {
    const Vec2 at = w.object->LocalPosition();
    // Only the points are replaced, not the progress, so ten steps still cover half of the
    // one-second duration.
    path->points = {at, at + Vec2{5, 10}, {at.x + 10, -900}};
    w.world.Step(0.05);
  }
  EXPECT_LT(w.object->LocalPosition().y, -100);
  path->points.clear();
  w.world.Step(0.05);  // logged and stopped, not a crash
  EXPECT_FALSE(path->IsPlaying());
}

TEST(Tween, EachKindWritesItsProperty) {
  World world(1);
  SceneObject* o = world.CreateObject("o");
  auto* dot = o->AddComponent<Dot>();
  auto* scale = o->AddComponent<TweenScale>();
  scale->to = {3, 5};
  auto* rotation = o->AddComponent<TweenRotation>();
  rotation->to = 180;
  auto* alpha = o->AddComponent<TweenAlpha>();
  alpha->from = 0;
  alpha->to = 0.5f;
  auto* moveAnchored = o->AddComponent<TweenPosition>();
  moveAnchored->anchored = true;
  moveAnchored->to = {40, -20};
  // Halfway values: scale goes from 1 to {3, 5} and gives {2, 3}, rotation 90, alpha 0.25. With
  // `anchored` set, the position goes to the anchored position instead of the local one.
  for (Tweener* t : std::vector<Tweener*>{scale, rotation, alpha, moveAnchored}) t->Sample(0.5f);
  EXPECT_EQ(o->LocalScale(), (Vec2{2, 3}));
  EXPECT_FLOAT_EQ(o->LocalRotation(), 90);
  EXPECT_FLOAT_EQ(dot->color.a, 0.25f);
  EXPECT_EQ(o->AnchoredPosition(), (Vec2{20, -10}));

  // With a group on the object, the group fades and the graphic keeps its own alpha.
  auto* group = o->AddComponent<CanvasGroup>();
  // This tween has already written to the graphic, so the check also shows that it notices a group
  // added later.
  alpha->Sample(1);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FLOAT_EQ(dot->color.a, 0.25f);
}

TEST(Tween, EasingsKeepTheirEnds) {
  for (Ease e : {Ease::Linear, Ease::EaseIn, Ease::EaseOut, Ease::EaseInOut}) {
    // Compared exactly, with no tolerance: an easing that missed 1 by a rounding error would leave
    // a finished tween beside its target.
    EXPECT_EQ(Tweener::Evaluate(e, 0), 0);
    EXPECT_EQ(Tweener::Evaluate(e, 1), 1);
  }
  EXPECT_LT(Tweener::Evaluate(Ease::EaseIn, 0.5f), 0.5f);
  EXPECT_GT(Tweener::Evaluate(Ease::EaseOut, 0.5f), 0.5f);
  EXPECT_NEAR(Tweener::Evaluate(Ease::EaseInOut, 0.5f), 0.5f, 1e-6);
}

}  // namespace
