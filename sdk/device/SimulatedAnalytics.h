/*
 * Declares the journal-backed Analytics, whose only state is a reference to the shared device.
 */
#pragma once

#include "sdk/analytics/Analytics.h"

namespace sdk {

// A forward declaration is enough here, as only a reference is stored.
class SimulatedDevice;

// Analytics on the simulated device: every report becomes a journal line.
class SimulatedAnalytics final : public Analytics {
 public:
  explicit SimulatedAnalytics(SimulatedDevice& device) : device_(device) {}

  bool Available() const override { return true; }
  void Init() override;
  void SetDebugMode(bool on) override;
  void OnPause() override;
  void OnResume() override;
  void StartLevel(const std::string& level) override;
  void FinishLevel(const std::string& level) override;
  void FailLevel(const std::string& level) override;
  void OnEvent(const std::string& eventId, const std::string& label) override;
  void OnPlainEvent(const std::string& eventId) override;

 private:
  // Not owned; the device must outlive this object, because each report writes through it.
  SimulatedDevice& device_;
};

}  // namespace sdk
