/*
 * Passes the start, movement and end of a drag to the closest ScrollView found above this object;
 * with none found, the handlers do nothing.
 */
#include "game/ui/UIScrollEventSystemControl.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ScrollView.h"

namespace tessera {

void UIScrollEventSystemControl::Awake() {
  if (mParentScrollRect) return;
  // The walk begins at the parent, so a ScrollView on this very object is not chosen.
  for (engine::SceneObject* o = Object().Parent(); o && !mParentScrollRect; o = o->Parent()) {
    mParentScrollRect = o->GetComponent<engine::ScrollView>();
  }
}

void UIScrollEventSystemControl::OnBeginDrag(const engine::PointerEventData& data) {
  if (mParentScrollRect) mParentScrollRect->OnBeginDrag(data);
}

void UIScrollEventSystemControl::OnDrag(const engine::PointerEventData& data) {
  if (mParentScrollRect) mParentScrollRect->OnDrag(data);
}

void UIScrollEventSystemControl::OnEndDrag(const engine::PointerEventData& data) {
  if (mParentScrollRect) mParentScrollRect->OnEndDrag(data);
}

}  // namespace tessera
