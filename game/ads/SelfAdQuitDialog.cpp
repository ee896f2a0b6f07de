/*
 * Shows the quit dialog if its promotion picture loads and opens the plain quit window if not.
 * ShowQuitDialog activates the object with its content hidden, and PictureRoutine decides one
 * frame later. SetAd has to come first, since a missing unit counts as a failed picture.
 */
#include "game/ads/SelfAdQuitDialog.h"

#include <spdlog/spdlog.h>

#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "game/ads/AppBackground.h"
#include "game/flow/Navigator.h"

namespace tessera {

void SelfAdQuitDialog::Awake() {
  // Fills the shared widgets and hooks up the close button, which this override would otherwise
  // lose.
  SelfAdDialog::Awake();
  uiChild = Content();
  if (engine::SceneObject* exit = Object().FindDeep("BtnExit")) {
    uiExitBtn = exit->GetComponent<engine::Button>();
    if (uiExitBtn) uiExitBtn->onClick.push_back([this] { OnExitBtn(); });
  }
}

void SelfAdQuitDialog::ShowQuitDialog() {
  if (Object().ActiveSelf()) return;
  Object().SetActive(true);
  // Keeps the content out of sight until the picture is known to load, as the plain window may
  // take its place.
  if (uiChild) uiChild->SetActive(false);
  StartCoroutine(PictureRoutine());
}

engine::Routine SelfAdQuitDialog::PictureRoutine() {
  co_await engine::NextFrame{};
  if (!ShowPicture()) {
    // No promotion without its picture: the player gets the plain quit window instead.
    Object().SetActive(false);
    if (Navigator* nav = Navigator::Of(GetWorld())) nav->Open(ScreenId::quitWindow);
    co_return;
  }
  if (uiChild) uiChild->SetActive(true);
  if (aniDialog) aniDialog->PlayForward();
}

void SelfAdQuitDialog::OnExitBtn() {
  // Starts the closing routine without waiting for it, so the app is sent away before the tween
  // has ended.
  OnClose();
  SendAppToBack(GetWorld());
}

}  // namespace tessera
