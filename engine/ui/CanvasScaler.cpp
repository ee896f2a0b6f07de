/*
 * Copies the camera's current canvas size and pivot into the object's rect, and leaves the rect
 * alone while the world provides no Camera.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void CanvasScaler::Apply() {
  const Camera* camera = GetWorld().Service<Camera>();
  if (!camera) return;
  RectLayout rect = Object().Rect();
  rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
  rect.pivot = camera->CanvasPivot();
  rect.anchoredPosition = {};
  rect.sizeDelta = camera->CanvasSize();
  Object().SetRect(rect);
}

}  // namespace engine
