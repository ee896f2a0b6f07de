#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

enum class TweenStyle { Once, Loop, PingPong };
// Swing goes out to `to`, through `from` to the far side and back to `from` in one play: a shake
// that rests at `from` at both ends.
enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, Swing };

// Base of the tweens: drives a factor from 0 to 1 (forward) or 1 to 0 (reverse) over `duration`
// seconds of the world clock, after `delay` seconds, and writes the eased value to a property.
//
// Enabled means playing: a tween that is enabled runs, a Once tween switches itself off when it gets
// to its end and then calls onFinished. Time counts from the moment it was played: a tween started
// during a frame first advances on the next one, so with a fixed step it sits at its end value
// exactly `delay + duration` seconds later.
class Tweener : public Component {
 public:
  float duration = 1;
  float delay = 0;
  TweenStyle style = TweenStyle::Once;
  Ease ease = Ease::Linear;
  // Replaces `ease` when set: maps the linear factor (0..1) to the value's factor.
  std::function<float(float)> curve;
  // Called when a Once tween reaches its end, after it has switched itself off. Not copied with the object.
  std::vector<std::function<void()>> onFinished;

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Plays on from the current factor in the given direction; the delay applies again.
  void Play(bool forward);
  // Back to the beginning of the current direction (0 forward, 1 reverse), written at once;
  // the delay applies again.
  void ResetToBeginning();
  // Sets the linear factor (clamped to 0..1) and writes its value, without playing.
  void Sample(float factor);

  float Factor() const { return static_cast<float>(factor_); }
  bool IsForward() const { return direction_ > 0; }
  bool IsPlaying() const { return IsActiveAndEnabled(); }

  static float Evaluate(Ease ease, float t);

 protected:
  Tweener() = default;
  Tweener(const Tweener& o);

  // Writes the property for an eased factor (0 = from, 1 = to; curves may go beyond).
  virtual void Apply(float value) = 0;

  void OnEnable() override;
  void Update() override;

 private:
  void Arm();
  void Advance(double dt);
  void Write();
  void Finish();

  double factor_ = 0;
  int direction_ = 1;
  double delayLeft_ = 0;
  bool armed_ = false;
  std::int64_t startedInFrame_ = -1;
};

}  // namespace engine
