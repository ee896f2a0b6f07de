#pragma once

#include <vector>

#include "game/flow/UIDialog.h"

namespace engine {
class Toggle;
}

namespace tessera {

// The rating prompt: five star toggles. A star rates the game, which is thanked with 2 hints through
// the gift dialog; four or five stars also open the store page. Later leaves without rating. The back
// key is ignored while it is visible.
class UITipRate : public UIDialog {
  ENGINE_COMPONENT(UITipRate)

 public:
  UITipRate() = default;
  // Settings only: the toggles and their handlers belong to the original.
  UITipRate(const UITipRate& o) : UIDialog(o) {}

  static constexpr int kThanksHints = 2;

  std::vector<engine::Toggle*> mStars;
  bool init = false;
  Callback onClickCallback;

  void Awake() override;
  void BeforeShow() override;
  void DoClose() override {}

  void StarOne(bool isOn) { StarToggled(1, isOn); }
  void StarTow(bool isOn) { StarToggled(2, isOn); }
  void StarThree(bool isOn) { StarToggled(3, isOn); }
  void StarFour(bool isOn) { StarToggled(4, isOn); }
  void StarFive(bool isOn) { StarToggled(5, isOn); }
  void StarMark(int num);
  void SetClickCallback(Callback cb) { onClickCallback = std::move(cb); }
  // Leaves without rating, then goes on with what the caller asked for.
  void CloseDialog();

 private:
  void AttachStars();
  void StarToggled(int num, bool isOn) {
    if (isOn) StarMark(num);
  }
};

}  // namespace tessera
