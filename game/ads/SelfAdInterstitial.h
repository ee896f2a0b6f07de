#pragma once

#include "game/ads/SelfAdDialog.h"

namespace tessera {

// The own full-screen interstitial: a promotion picture with a tag (hot, new or free) and a close
// button; the back key closes it too.
class SelfAdInterstitial : public SelfAdDialog {
  ENGINE_COMPONENT(SelfAdInterstitial)

 public:
  // Opens the dialog; closeCb runs once it has closed. A call while it is open only replaces closeCb.
  void ShowAdInterstitial(Callback cb);

 protected:
  void Update() override;

 private:
  engine::Routine PictureRoutine();
};

}  // namespace tessera
