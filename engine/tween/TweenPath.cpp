/*
 * Places an object along a chain of points: Apply hands the eased factor to the static Evaluate,
 * which finds the leg holding that share of the summed straight-line length and interpolates
 * within it.
 */
#include "engine/tween/TweenPath.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace engine {

Vec2 TweenPath::Evaluate(const std::vector<Vec2>& points, Shape shape, float t) {
  if (points.empty()) return {};
  if (points.size() == 1) return points.front();
  float total = 0;
  for (std::size_t i = 1; i < points.size(); ++i) total += Vec2::Distance(points[i - 1], points[i]);
  // Written as a negation so that a NaN length also ends here, along with points that all
  // coincide.
  if (!(total > 0)) return points.front();
  if (t <= 0) return points.front();
  if (t >= 1) return points.back();

  float along = t * total;
  std::size_t seg = 0;
  float len = Vec2::Distance(points[0], points[1]);
  // With legs of 3 and 1, t = 0.875 gives along = 3.5; the first leg is taken off and u = 0.5 on
  // the second. The bound keeps seg + 1 a valid index.
  while (seg + 2 < points.size() && along > len) {
    along -= len;
    ++seg;
    len = Vec2::Distance(points[seg], points[seg + 1]);
  }
  const float u = len > 0 ? std::clamp(along / len, 0.0f, 1.0f) : 0.0f;
  const Vec2 p1 = points[seg];
  const Vec2 p2 = points[seg + 1];
  if (shape == Shape::Linear) return Vec2::Lerp(p1, p2, u);
  // The ends repeat themselves, so the curve starts and stops heading along its first and last legs.
  const Vec2 p0 = seg > 0 ? points[seg - 1] : p1;
  const Vec2 p3 = seg + 2 < points.size() ? points[seg + 2] : p2;
  const float u2 = u * u, u3 = u2 * u;
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

void TweenPath::Apply(float value) {
  if (points.empty()) {
    spdlog::warn("TweenPath on '{}' has no points; it stands still", Object().Path());
    SetEnabled(false);
    return;
  }
  const Vec2 p = Evaluate(points, shape, value);
  if (anchored) {
    Object().SetAnchoredPosition(p);
  } else {
    Object().SetLocalPosition(p);
  }
}

}  // namespace engine
