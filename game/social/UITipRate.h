#pragma once

#include "game/app/UIDialog.h"

namespace tessera {

// The rating prompt. For now it offers only to leave without rating; the star toggles come with the
// rating work. The back key is ignored while it is visible.
class UITipRate : public UIDialog {
  ENGINE_COMPONENT(UITipRate)

 public:
  Callback onClickCallback;

  void Awake() override;
  void SetClickCallback(Callback cb) { onClickCallback = std::move(cb); }
  // Leaves without rating, then goes on with what the caller asked for.
  void CloseDialog();
  void DoClose() override {}
};

}  // namespace tessera
