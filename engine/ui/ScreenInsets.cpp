/*
 * Adds up the bands to keep free at the screen's edges, from cut-outs converted to canvas units
 * and strips reserved by owners.
 */
#include "engine/ui/ScreenInsets.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace engine {

namespace {
// Negative, infinite and NaN lengths count as no inset.
float Length(float v) { return std::isfinite(v) && v > 0 ? v : 0; }
}  // namespace

Insets ScreenInsets::CutoutsInCanvasUnits(const Camera* camera) const {
  // Without a camera, a pixel counts as one unit.
  const float perUnit = camera ? camera->PixelsPerCanvasUnit() : 1;
  return {Length(cutouts_.left) / perUnit, Length(cutouts_.top) / perUnit, Length(cutouts_.right) / perUnit,
          Length(cutouts_.bottom) / perUnit};
}

void ScreenInsets::Reserve(const void* owner, Edge edge, float canvasUnits) {
  // The owner's old strip goes first, or InCanvasUnits would add both sizes.
  Release(owner);
  strips_.push_back({owner, edge, Length(canvasUnits)});
}

void ScreenInsets::Release(const void* owner) {
  std::erase_if(strips_, [owner](const Strip& s) { return s.owner == owner; });
}

Insets ScreenInsets::InCanvasUnits(const Camera* camera) const {
  Insets out = CutoutsInCanvasUnits(camera);
  for (const Strip& s : strips_) (s.edge == Edge::top ? out.top : out.bottom) += s.size;
  return out;
}

}  // namespace engine
