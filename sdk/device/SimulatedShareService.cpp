#include "sdk/device/SimulatedShareService.h"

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
  device_.After(0.5, [this, outcome, onResult = std::move(onResult)] {
    ShareResult result;
    if (outcome == "error") result.error = "The share could not be posted";
    result.cancelled = outcome == "cancel";
    device_.Journal().Write("share", "result", {{"outcome", outcome}});
    if (onResult) onResult(result);
  });
}

}  // namespace sdk
