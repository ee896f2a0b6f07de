/*
 * Rebuilds the rect from scratch, stretched to the parent and enlarged by the insets of the
 * parent's SafeArea, if any.
 */
#include "engine/ui/FillScreen.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/SafeArea.h"

namespace engine {

void FillScreen::Apply() {
  const SceneObject* parent = Object().Parent();
  const SafeArea* safe = parent ? parent->GetComponent<SafeArea>() : nullptr;
  const Insets in = safe ? safe->Current() : Insets{};
  RectLayout rect;
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 0.5f};
  rect.sizeDelta = {in.left + in.right, in.top + in.bottom};
  // With left 40 and right 0 the width grows by 40 and the centre moves by -20, so only the left
  // edge shifts.
  rect.anchoredPosition = {(in.right - in.left) * 0.5f, (in.top - in.bottom) * 0.5f};
  Object().SetRect(rect);
}

}  // namespace engine
