#pragma once

#include "sdk/ads/AudienceNetwork.h"

namespace sdk {

class SimulatedDevice;

// Audience Network on the simulated phone, as the device file's "fb" entry says.
class SimulatedAudienceNetwork final : public AudienceNetwork {
 public:
  explicit SimulatedAudienceNetwork(SimulatedDevice& device) : device_(device) {}

  std::shared_ptr<AudienceBannerView> CreateBannerView(const std::string& placementId, int height) override;
  std::shared_ptr<AudienceInterstitial> CreateInterstitial(const std::string& placementId) override;
  void AddTestDevice(const std::string& deviceId) override;

 private:
  SimulatedDevice& device_;
};

}  // namespace sdk
