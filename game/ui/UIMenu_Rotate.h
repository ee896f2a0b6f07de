#pragma once

#include "game/ui/UIMenu.h"

namespace tessera {

// The chapters of the rotate mode. They never open by stars: a locked one is bought with diamonds.
class UIMenu_Rotate : public UIMenu {
  ENGINE_COMPONENT(UIMenu_Rotate)

 public:
  void BeforeShow() override;
  void OnStoreChanged(StoreEvent event) override {
    UIMenu::OnStoreChanged(event);
    if (event == StoreEvent::progress) UpdateMenuItemState();
  }
  // Refreshes every item; the unlock dialog calls it after a purchase.
  void UpdateMenuItemState();

 protected:
  const char* ModeName() const override { return "rotate"; }
  UIMenuItem* CreatItem(const DataGameModeSave& chapter) override;
  void ShowLevelScreen(Navigator& nav) override;
};

}  // namespace tessera
