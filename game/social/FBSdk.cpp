/*
 * Starts link shares through the platform's share service and records how they end. Share hands
 * the service a callback, OnShareResult sorts the outcome into success or error, and success sets
 * the flag that TodayShareSuccess reports until FinishTodayShareTask clears it.
 */
#include "game/social/FBSdk.h"

#include <spdlog/spdlog.h>

#include "game/ads/AdSdk.h"
#include "sdk/share/ShareService.h"

namespace tessera {

// Looked up on first use and cached; while none is found, each call looks again.
sdk::ShareService* FBSdk::Service() {
  if (!service_) service_ = GetWorld().Service<sdk::ShareService>();
  return service_;
}

void FBSdk::Awake() {
  if (!enableSdk) return;
  sdk::ShareService* service = Service();
  if (service && service->Available()) {
    service->Init();
  } else {
    spdlog::info("FBSdk: no Facebook SDK on this platform; a share ends with an error");
  }
}

void FBSdk::Init() {
  if (IsInitialized()) return;
  sdk::ShareService* service = Service();
  if (service && service->Available()) service->Init();
}

// Reads only the cached pointer, so it is false until Awake, Init or Share has looked the service
// up.
bool FBSdk::IsInitialized() const { return service_ && service_->IsInitialized(); }

void FBSdk::Share() {
  AdSdk* ads = AdSdk::Instance(GetWorld());
  const std::string url = ads ? ads->GetFbShareUrl() : std::string(AdSdk::kDefaultShareUrl);
  if (sdk::ShareService* service = Service()) {
    service->ShareLink(url, "", "", "", [this](const sdk::ShareResult& result) { OnShareResult(result); });
  } else {
    OnShareResult({"no share service", false});
  }
  // Counts the attempt, whatever its outcome; success has its own event in ShareOnSuccess.
  if (ads) ads->UmengFaceBookShareEvent("FaceBookShare");
}

void FBSdk::OnShareResult(const sdk::ShareResult& result) {
  // The error is tested first, so a result with an error is never taken for a success.
  if (!result.error.empty()) {
    spdlog::info("FB.ShareLink result.Error: {}", result.error);
    ShareOnError("ShareLink error!");
  } else if (!result.cancelled) {
    spdlog::info("FB.ShareLink success!");
    ShareOnSuccess("ShareLink success!");
  } else {
    spdlog::info("FB.ShareLink result.Cancelled: {}", result.cancelled);
    ShareOnError("ShareLink cancelled!");
  }
}

void FBSdk::ShareOnSuccess(const std::string& msg) {
  spdlog::info("ShareOnSuccess msg = {}", msg);
  shareSuccess = true;
  if (AdSdk* ads = AdSdk::Instance(GetWorld())) ads->UmengFaceBookShareSuccessEvent("FaceBookShareSuccess");
}

void FBSdk::ShareOnError(const std::string& msg) { spdlog::info("ShareOnError msg = {}", msg); }

void FBSdk::SafeCall(const std::string& method, const std::vector<std::any>& args) {
  if (enableSdk && sdk) sdk->Call(method, args);
}

}  // namespace tessera
