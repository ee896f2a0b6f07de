#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/World.h"

namespace engine {

namespace {

// Float steps summed over a tween rarely land exactly on its end.
constexpr double kEndSlack = 1e-6;

}  // namespace

Tweener::Tweener(const Tweener& o)
    : Component(o),
      duration(o.duration),
      delay(o.delay),
      style(o.style),
      ease(o.ease),
      curve(o.curve),
      factor_(o.factor_),
      direction_(o.direction_) {}

float Tweener::Evaluate(Ease e, float t) {
  constexpr float kPi = std::numbers::pi_v<float>;
  if (e == Ease::Swing) return t <= 0 || t >= 1 ? 0 : std::sin(2 * kPi * t);
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::EaseIn:
      return 1 - std::cos(t * kPi / 2);
    case Ease::EaseOut:
      return std::sin(t * kPi / 2);
    case Ease::EaseInOut:
      return 0.5f - 0.5f * std::cos(t * kPi);
    case Ease::Swing:
      break;
  }
  return t;
}

void Tweener::Arm() {
  armed_ = true;
  delayLeft_ = std::max(0.0f, delay);
  World& world = GetWorld();
  startedInFrame_ = world.InFrame() ? world.Clock().FrameCount() : -1;
}

void Tweener::Play(bool forward) {
  direction_ = forward ? 1 : -1;
  Arm();
  // Shown from this frame on, not only from the first step: a fade-in must not flash at full opacity.
  Write();
  SetEnabled(true);
}

void Tweener::ResetToBeginning() {
  factor_ = direction_ > 0 ? 0 : 1;
  Arm();
  Write();
}

void Tweener::Sample(float factor) {
  factor_ = std::clamp(factor, 0.0f, 1.0f);
  Write();
}

void Tweener::OnEnable() {
  // Switched on directly (not through Play): it plays on from where it is, from this moment.
  if (!armed_) Arm();
  World& world = GetWorld();
  if (world.InFrame()) startedInFrame_ = world.Clock().FrameCount();
}

void Tweener::Write() {
  const float t = static_cast<float>(factor_);
  Apply(curve ? curve(t) : Evaluate(ease, t));
}

void Tweener::Update() {
  const World& world = GetWorld();
  double dt = world.Clock().DeltaTime();
  if (startedInFrame_ == world.Clock().FrameCount()) dt = 0;
  if (delayLeft_ > 0) {
    if (dt < delayLeft_ - kEndSlack * std::max(1.0, delayLeft_)) {
      delayLeft_ -= dt;
      return;
    }
    dt = std::max(0.0, dt - delayLeft_);
    delayLeft_ = 0;
  }
  Advance(dt);
  // Re-armed on the next switch-on that does not come through Play.
  if (!Enabled()) armed_ = false;
}

void Tweener::Advance(double dt) {
  if (!(duration > 0)) {
    factor_ = direction_ > 0 ? 1 : 0;
    Write();
    if (style == TweenStyle::Once) Finish();
    return;
  }
  double f = factor_ + direction_ * dt / duration;
  switch (style) {
    case TweenStyle::Once:
      if (direction_ > 0 ? f >= 1 - kEndSlack : f <= kEndSlack) {
        factor_ = direction_ > 0 ? 1 : 0;
        Write();
        Finish();
        return;
      }
      break;
    case TweenStyle::Loop:
      if (f > 1 + kEndSlack || f < -kEndSlack) f -= std::floor(f);
      break;
    case TweenStyle::PingPong:
      // One reflection per end crossed; a huge step may cross both ends several times.
      for (int guard = 0; guard < 64 && (f > 1 || f < 0); ++guard) {
        f = f > 1 ? 2 - f : -f;
        direction_ = -direction_;
      }
      f = std::clamp(f, 0.0, 1.0);
      break;
  }
  factor_ = std::clamp(f, 0.0, 1.0);
  Write();
}

void Tweener::Finish() {
  SetEnabled(false);
  // A callback may play this tween again or change the list.
  const std::vector<std::function<void()>> callbacks = onFinished;
  for (const auto& cb : callbacks) {
    if (cb) cb();
  }
}

}  // namespace engine
