/*
 * Sets up the window's two buttons; both end in DoClose, but the exit button first asks the ad SDK
 * to send the app to the back.
 */
#include "game/ui/UIQuitWindow.h"

#include "engine/ui/Button.h"
#include "game/ads/AdSdk.h"

namespace tessera {

void UIQuitWindow::Awake() {
  // The base binds BtnClose, the stay button, to DoClose.
  UIDialog::Awake();
  engine::SceneObject* close = Object().FindDeep("BtnClose");
  uiCloseBtn = close ? close->GetComponent<engine::Button>() : nullptr;
  engine::SceneObject* exit = Object().FindDeep("BtnExit");
  uiExitBtn = exit ? exit->GetComponent<engine::Button>() : nullptr;
  if (uiExitBtn) uiExitBtn->onClick.push_back([this] { OnExitBtn(); });
}

void UIQuitWindow::OnExitBtn() {
  // Without an ad SDK the button only closes the window.
  if (AdSdk* ads = AdSdk::Instance(GetWorld())) ads->SentToBack();
  DoClose();
}

}  // namespace tessera
