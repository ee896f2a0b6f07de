#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/progress/DataGameLevelSave.h"
#include "game/flow/Callback.h"

namespace engine {
class Text;
}

namespace tessera {

// One level button of the level selection: its number, and whether it is locked, open or finished.
// Every tenth level shows a gift until it is finished. The item looks its level up by number in the
// chapter being browsed.
class UILevelItem : public engine::Component {
  ENGINE_COMPONENT(UILevelItem)

 public:
  engine::Text* mTextLevelNum = nullptr;
  engine::SceneObject* mLevelLock = nullptr;
  engine::SceneObject* mLevelComplete = nullptr;
  engine::SceneObject* mLevelGiftIcon = nullptr;
  engine::SceneObject* mLevelLockIcon = nullptr;
  const DataGameLevelSave* gameLevel = nullptr;  // never filled: the level is looked up by number
  int gameLevelId = 0;
  CallbackOf<int> callback;

  // A new item from the template "Prefabs/<templateName>" under `parent`, at its origin; null when
  // the template is missing or has no item.
  static UILevelItem* Creat(engine::World& world, engine::SceneObject* parent, int levelid, CallbackOf<int> cbclick,
                            const std::string& templateName = "UILevelItem");

  void Awake() override;
  void ShowState();
  void OnClick();
};

}  // namespace tessera
