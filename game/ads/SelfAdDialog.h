#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "game/ads/SelfAdUnit.h"
#include "game/flow/Callback.h"

namespace engine {
class Button;
class Image;
class Tweener;
}  // namespace engine

namespace tessera {

// What the two cross-promotion dialogs share: a promotion picture that leads to the store when tapped,
// a tag, a close button, an opening tween, and the picture and close routines.
class SelfAdDialog : public engine::Component {
 public:
  engine::Tweener* aniDialog = nullptr;
  engine::Image* uiAdImage = nullptr;
  engine::Image* uiAdTag = nullptr;
  engine::Button* uiCloseBtn = nullptr;
  std::vector<std::string> appTagName{"ad_tip_hot", "ad_tip_new", "ad_tip_free"};
  Callback closeCb;
  std::shared_ptr<const SelfAdUnit> adUnit;

  void SetAd(std::shared_ptr<const SelfAdUnit> unit);
  // Opens the store link of the picture; the dialog stays open.
  void OnAdClick();
  void OnClose();
  bool IsShowing() const;

 protected:
  void Awake() override;
  // A close cut short by hiding the dialog from outside must not block the next one.
  void OnDisable() override { closing_ = false; }
  // Puts the cached picture into uiAdImage; false (logged) when it cannot be read.
  bool ShowPicture();
  // Plays the tween backwards, waits for it, calls closeCb and hides the dialog.
  engine::Routine CloseRoutine();
  // The scene object holding what the tween moves: the dialog's content.
  engine::SceneObject* Content();

 private:
  bool closing_ = false;
};

}  // namespace tessera
