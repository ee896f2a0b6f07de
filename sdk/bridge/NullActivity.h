#pragma once

#include <spdlog/spdlog.h>

#include "sdk/bridge/Activity.h"

namespace sdk {

// No activity on this platform: nothing is installed, nothing moves, links are not opened.
class NullActivity final : public Activity {
 public:
  bool Available() const override { return false; }
  void MoveTaskToBack() override {}
  bool IsPackageInstalled(const std::string&) override { return false; }
  bool OpenLink(const std::string& url) override {
    spdlog::info("No link opener on this platform; not opening {}", url);
    return false;
  }
};

}  // namespace sdk
