#pragma once

#include "sdk/video/Vungle.h"

namespace sdk {

// No Vungle on this platform: no advert is ever available.
class NullVungle final : public Vungle {
 public:
  void Init(const std::string&, const std::string&, const std::string&) override {}
  bool IsAdvertAvailable() override { return false; }
  void PlayAd(bool, const std::string&, int) override {}
  void PlayAdWithOptions(const std::map<std::string, bool>&) override {}
};

}  // namespace sdk
