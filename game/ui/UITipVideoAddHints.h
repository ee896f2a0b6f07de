#pragma once

#include "game/flow/UIDialog.h"

namespace tessera {

// Out of hints: offers one for a rewarded video, or says that none is available.
class UITipVideoAddHints : public UIDialog {
  ENGINE_COMPONENT(UITipVideoAddHints)

 public:
  void Awake() override;
  void WatchAds();
};

}  // namespace tessera
