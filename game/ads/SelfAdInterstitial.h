#pragma once

#include "engine/scene/Component.h"

namespace tessera {

// The cross-promotion interstitial: held hidden by the scene until the ad mediator shows it. Its pictures and links
// come with the cross-promotion work.
class SelfAdInterstitial : public engine::Component {
  ENGINE_COMPONENT(SelfAdInterstitial)
};

}  // namespace tessera
