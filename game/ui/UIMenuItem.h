#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/progress/DataGameModeSave.h"
#include "game/flow/Callback.h"

namespace engine {
class Text;
}

namespace tessera {

// One chapter of the normal mode in the chapter menu: its name, finished levels and, while locked,
// the star total that opens it.
class UIMenuItem : public engine::Component {
  ENGINE_COMPONENT(UIMenuItem)

 public:
  // Where the title goes once the chapter is open: the place of the lock.
  static constexpr engine::Vec2 kOpenTitlePosition{70, 3};

  engine::SceneObject* mLock = nullptr;
  engine::SceneObject* mLockTxt = nullptr;
  engine::Text* mTextTitleMode = nullptr;
  engine::Text* mTextNum = nullptr;
  engine::Text* mTextUnLock = nullptr;
  engine::Text* mTextChapter = nullptr;        // the chapter's number on its badge
  const DataGameModeSave* gameMode = nullptr;  // the progress store's record
  CallbackOf<const DataGameModeSave&> callback;

  // A new item from the template "Prefabs/<templateName>" under `parent`, at its origin. Null when the
  // template is missing or has no item.
  static UIMenuItem* Creat(engine::World& world, engine::SceneObject* parent, const DataGameModeSave* modedata,
                           CallbackOf<const DataGameModeSave&> cbclick, const std::string& templateName = "UIMenuItem");

  void Awake() override;
  virtual void ShowState();
  virtual void OnClick();

 protected:
  // The chapter as stored now, looked up by name; null (logged) when it no longer exists.
  const DataGameModeSave* Lookup() const;
  static std::string FinishedText(const DataGameModeSave& chapter);
};

}  // namespace tessera
