/*
 * Plays a share by showing the overlay's sheet for kSheetSeconds and then reporting the outcome
 * the device config names; nothing is posted anywhere.
 */
#include "sdk/device/SimulatedShareService.h"

#include "sdk/device/DeviceOverlay.h"
#include "sdk/device/SimulatedDevice.h"

namespace sdk {

void SimulatedShareService::Init() {
  initialized_ = true;
  device_.Journal().Write("share", "init");
}

void SimulatedShareService::ShareLink(const std::string& url, const std::string& title, const std::string& description,
                                      const std::string& picture, std::function<void(const ShareResult&)> onResult) {
  device_.Journal().Write("share", "shareLink",
                          {{"url", url}, {"title", title}, {"description", description}, {"picture", picture}});
  const std::string outcome = device_.Config().share;
  device_.Overlay().ShowShareSheet(url);
  ++pending_;
  device_.After(kSheetSeconds, [this, outcome, onResult = std::move(onResult)] {
    // Overlapping shares keep the sheet up: with two waiting, the first answer takes pending_ from
    // 2 to 1, and only the second hides it.
    if (--pending_ == 0) {
      if (DeviceOverlay* overlay = device_.ExistingOverlay()) overlay->HideShareSheet();
    }
    ShareResult result;
    // "error" fills in the error text and "cancel" sets the cancelled flag; any other outcome does
    // neither.
    if (outcome == "error") result.error = "The share could not be posted";
    result.cancelled = outcome == "cancel";
    device_.Journal().Write("share", "result", {{"outcome", outcome}});
    if (onResult) onResult(result);
  });
}

}  // namespace sdk
