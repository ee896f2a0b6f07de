#include "game/social/FBSdk.h"

#include <spdlog/spdlog.h>

#include "game/ads/AdSdk.h"

namespace tessera {

void FBSdk::Init() {
  if (IsInitialized()) return;
  spdlog::info("FBSdk: no Facebook SDK on this platform; sharing is unavailable");
}

void FBSdk::Share() {
  spdlog::info("FBSdk: no Facebook SDK on this platform; nothing is shared");
  // Every press of a share button counts as an attempt, whatever its outcome.
  if (AdSdk* ads = AdSdk::Instance(GetWorld())) ads->UmengFaceBookShareEvent("FaceBookShare");
}

void FBSdk::ShareOnSuccess(const std::string& msg) {
  spdlog::info("ShareOnSuccess msg = {}", msg);
  shareSuccess = true;
  if (AdSdk* ads = AdSdk::Instance(GetWorld())) ads->UmengFaceBookShareSuccessEvent("FaceBookShareSuccess");
}

void FBSdk::ShareOnError(const std::string& msg) { spdlog::info("ShareOnError msg = {}", msg); }

}  // namespace tessera
