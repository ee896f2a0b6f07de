#pragma once

#include "engine/platform/PlatformInfo.h"

namespace engine {

// Moving the app to the background. A phone keeps the app running behind the launcher. The desktop
// has no background: leaving asks the main loop to stop, and the program ends normally with exit
// code 0 once the world (and its save store) has been closed. A world service.
class AppTask {
 public:
  explicit AppTask(PlatformKind kind) : kind_(kind) {}

  void MoveToBack();
  // The main loop stops after the frame in which this became true.
  bool QuitRequested() const { return quitRequested_; }

 private:
  PlatformKind kind_;
  bool quitRequested_ = false;
};

}  // namespace engine
