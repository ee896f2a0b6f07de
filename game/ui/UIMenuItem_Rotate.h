#pragma once

#include "game/ui/UIMenuItem.h"

namespace tessera {

// One chapter of the rotate mode: while locked it shows its price in diamonds, and a tap offers to
// buy it.
class UIMenuItem_Rotate : public UIMenuItem {
  ENGINE_COMPONENT(UIMenuItem_Rotate)

 public:
  engine::Text* mTextPrice = nullptr;

  static UIMenuItem_Rotate* Creat(engine::World& world, engine::SceneObject* parent, const DataGameModeSave* modedata,
                                  CallbackOf<const DataGameModeSave&> cbclick);

  void Awake() override;
  void ShowState() override;
  void OnClick() override;
};

}  // namespace tessera
