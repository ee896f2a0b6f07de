#pragma once

#include "engine/scene/Component.h"

namespace tessera {

// The cross-promotion quit dialog: held hidden by the scene until the ad mediator shows it. Its pictures and links come
// with the cross-promotion work.
class SelfAdQuitDialog : public engine::Component {
  ENGINE_COMPONENT(SelfAdQuitDialog)
};

}  // namespace tessera
