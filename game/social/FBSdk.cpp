#include "game/social/FBSdk.h"

#include <spdlog/spdlog.h>

#include "game/ads/AdSdk.h"

namespace tessera {

void FBSdk::Init() {
  if (IsInitialized()) return;
  spdlog::info("FBSdk: no Facebook SDK on this platform; sharing is unavailable");
}

void FBSdk::ShareOnSuccess(const std::string& msg) {
  spdlog::info("ShareOnSuccess msg = {}", msg);
  shareSuccess = true;
  if (AdSdk* ads = AdSdk::Instance(GetWorld())) ads->UmengFaceBookShareSuccessEvent("FaceBookShareSuccess");
}

void FBSdk::ShareOnError(const std::string& msg) { spdlog::info("ShareOnError msg = {}", msg); }

}  // namespace tessera
