/*
 * Starts a share from the unlock notice, or writes the reason into the dialog when sharing is not
 * available. The dialog stays open in both cases, as FBShare never closes it.
 */
#include "game/ui/UITipShareUnlock.h"

#include "engine/scene/SceneObject.h"
#include "engine/uigfx/Text.h"
#include "game/social/FBSdk.h"
#include "game/ui/MenuScreens.h"
#include "game/ui/ResultDialogs.h"

namespace tessera {

void UITipShareUnlock::Awake() {
  UIDialog::Awake();
  menus::Bind(Object(), "BtnShare", [this] { FBShare(); });
}

void UITipShareUnlock::FBShare() {
  if (!results::ShareAvailable(GetWorld())) {
    // Nothing would happen: the player hears why instead.
    if (engine::SceneObject* note = Object().FindDeep("Note")) {
      if (auto* text = note->GetComponent<engine::Text>()) text->SetText(results::kShareUnavailable);
    }
    return;
  }
  if (FBSdk* fb = FBSdk::Instance(GetWorld())) fb->Share();
}

}  // namespace tessera
