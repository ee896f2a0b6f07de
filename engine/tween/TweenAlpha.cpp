/*
 * Turns the eased factor into an opacity and overwrites the alpha of its targets, leaving their
 * other colour channels alone.
 */
#include "engine/tween/TweenAlpha.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void TweenAlpha::Apply(float value) {
  // Not clamped: a curve that returns 1.2 on a fade from 0 to 1 writes 1.2.
  const float alpha = from + (to - from) * value;
  if (auto* group = Object().GetComponent<CanvasGroup>()) {
    group->alpha = alpha;
    return;
  }
  if (includeChildren) {
    for (Graphic* g : Object().GetComponentsInChildren<Graphic>(true)) g->color.a = alpha;
    return;
  }
  for (const auto& c : Object().Components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get())) g->color.a = alpha;
  }
}

}  // namespace engine
