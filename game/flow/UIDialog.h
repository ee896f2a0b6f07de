#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tweener.h"
#include "game/flow/Callback.h"
#include "game/progress/Singleton.h"
#include "game/progress/StoreEvents.h"

namespace tessera {

// Base of every screen and dialog: shown and hidden, never created at run time. Showing makes the
// object visible and plays the opening tweens forward; closing plays them backwards, runs the close
// callback, optionally reopens the previous dialog, and hides the object. The back key reaches every
// visible dialog in the frame it goes down.
class UIDialog : public engine::Component {
  ENGINE_COMPONENT(UIDialog)

 public:
  // The opening animation: the tweens found on the objects named in aniDialogPaths (relative to the
  // dialog; "" is the dialog itself), in that order. Set by the layout. Without paths the dialog has no
  // animation and completes at once; with an empty list it completes on the next frame.
  std::optional<std::vector<std::string>> aniDialogPaths;
  std::vector<engine::Tweener*> aniDialog;
  UIDialog* uiLastDialog = nullptr;
  bool ShowLast = false;
  Callback cbDialogShow;
  Callback cbDialogClose;

  void Awake() override;
  void Update() override;

  void Show(bool playAni, UIDialog* last, Callback callback);
  void Close(bool playAni, bool showlast, Callback callback);

  // Hooks, in slot order.
  virtual void BeforeShow() {}
  virtual void AfterShow();
  virtual void AfterClose();
  virtual void DoClose();
  // A store announced a change while the dialog is on show: screens that show counts refresh them.
  virtual void OnStoreChanged(StoreEvent event) { (void)event; }

  // A new instance from the template "Prefabs/" + prefabName (the class name of T when empty), under
  // `parent`, at the origin, filling its anchors. Null when the template is missing or has no T.
  template <class T>
  static T* Create(engine::World& world, engine::SceneObject* parent, std::string prefabName = {}) {
    if (prefabName.empty()) prefabName = std::string(SingletonName<T>());
    engine::SceneObject* copy = Instantiate(world, parent, prefabName);
    return copy ? copy->GetComponent<T>() : nullptr;
  }

 protected:
  // The per-frame back-key check; screens with their own per-frame step call it first.
  bool BackKeyWentDown() const;

 private:
  StoreEvents::Subscription walletChanged_;
  StoreEvents::Subscription progressChanged_;
  // A button named "BtnClose" anywhere under the dialog does what the back key does.
  void BindCloseButton();
  static engine::SceneObject* Instantiate(engine::World& world, engine::SceneObject* parent,
                                          const std::string& prefabName);
  engine::Routine ShowRoutine();
  engine::Routine CloseRoutine();
  bool HasAnimation() const { return aniDialogPaths.has_value(); }
};

// Layout settings of a dialog: {"type": "UIHome", "aniDialog": ["Panel", ""]}.
void ApplyDialogSettings(UIDialog& dialog, const engine::LayoutJson& settings);

}  // namespace tessera
