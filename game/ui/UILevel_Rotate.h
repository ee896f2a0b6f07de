#pragma once

#include "game/ui/UILevel.h"

namespace tessera {

// The level selection of the rotate mode; it behaves as the normal one.
class UILevel_Rotate : public UILevel {
  ENGINE_COMPONENT(UILevel_Rotate)

 protected:
  const char* ItemTemplate() const override { return "UILevelItem_Rotate"; }
};

}  // namespace tessera
