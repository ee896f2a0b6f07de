#pragma once

#include "game/ui/UILevelItem.h"

namespace tessera {

// A level button of the rotate mode's level selection; it behaves as the normal one.
class UILevelItem_Rotate : public UILevelItem {
  ENGINE_COMPONENT(UILevelItem_Rotate)
};

}  // namespace tessera
