#pragma once

#include <string>

#include "game/progress/Singleton.h"

namespace tessera {

// The Facebook share wrapper. Without the Facebook SDK (anything but the Android build) it initialises
// nothing and a share never succeeds; the success flag is kept for the reward check.
class FBSdk : public Singleton<FBSdk> {
  ENGINE_COMPONENT(FBSdk)

 public:
  static constexpr const char* UNKNOWN_ERROR_MESSAGE = "unknown error message";
  bool enableSdk = true;
  bool shareSuccess = false;

  void Init();
  bool IsInitialized() const { return initialized_; }
  // Starts a link share; the result comes later. Without the SDK no share starts.
  void Share();
  bool TodayShareSuccess() const { return shareSuccess; }
  void FinishTodayShareTask() { shareSuccess = false; }
  void ShareOnSuccess(const std::string& msg);
  void ShareOnError(const std::string& msg);

 private:
  bool initialized_ = false;
};

}  // namespace tessera
