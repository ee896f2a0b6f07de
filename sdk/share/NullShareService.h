#pragma once

#include "sdk/share/ShareService.h"

namespace sdk {

// No share service on this platform: a share fails at once.
class NullShareService final : public ShareService {
 public:
  bool Available() const override { return false; }
  void Init() override {}
  bool IsInitialized() const override { return false; }
  void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                 std::function<void(const ShareResult&)> onResult) override {
    if (onResult) onResult({"no share service on this platform", false});
  }
};

}  // namespace sdk
