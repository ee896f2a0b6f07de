#pragma once

#include "sdk/video/VideoNetwork.h"

namespace sdk {

// No video network on this platform: unsupported, never ready.
class NullVideoNetwork final : public VideoNetwork {
 public:
  bool IsSupported() const override { return false; }
  bool IsInitialized() const override { return false; }
  void Initialize(const std::string&, bool) override {}
  bool IsReady(const std::string&) override { return false; }
  void Show(const std::string&, std::function<void(ShowResult)> resultCallback) override {
    if (resultCallback) resultCallback(ShowResult::Failed);
  }
};

}  // namespace sdk
