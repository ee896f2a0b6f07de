#pragma once

#include <cstdint>

namespace engine {

// Game time, advanced once per frame by whoever runs the loop (a real-time loop or a fixed test step).
class FrameClock {
 public:
  void Advance(double dt) {
    deltaTime_ = dt < 0 ? 0 : dt;
    time_ += deltaTime_;
    ++frameCount_;
  }
  double Time() const { return time_; }
  double DeltaTime() const { return deltaTime_; }
  std::int64_t FrameCount() const { return frameCount_; }

  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }
  double TargetFrameTime() const { return 1.0 / targetFrameRate_; }

 private:
  double time_ = 0;
  double deltaTime_ = 0;
  std::int64_t frameCount_ = 0;
  int targetFrameRate_ = 60;
};

}  // namespace engine
