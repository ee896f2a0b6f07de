#pragma once

#include "sdk/analytics/Analytics.h"

namespace sdk {

// No analytics service on this platform: every report is dropped.
class NullAnalytics final : public Analytics {
 public:
  bool Available() const override { return false; }
  void Init() override {}
  void SetDebugMode(bool) override {}
  void OnPause() override {}
  void OnResume() override {}
  void StartLevel(const std::string&) override {}
  void FinishLevel(const std::string&) override {}
  void FailLevel(const std::string&) override {}
  void OnEvent(const std::string&, const std::string&) override {}
  void OnPlainEvent(const std::string&) override {}
};

}  // namespace sdk
