#include "engine/scene/Vec2.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// Scripted drags move along Lerp and release at its end point: the last step must be that very point.
// These ends are ones where a + (b - a) * 1 rounds away from b.
TEST(Vec2Lerp, ExactAtBothEnds) {
  const Vec2 a{-0.3f, 93.3f}, b{0.9f, 412.77f};
  EXPECT_EQ(Vec2::Lerp(a, b, 0), a);
  EXPECT_EQ(Vec2::Lerp(a, b, 1), b);
  const Vec2 half = Vec2::Lerp(a, b, 0.5f);
  EXPECT_FLOAT_EQ(half.x, 0.3f);
  EXPECT_FLOAT_EQ(half.y, 253.035f);
}

}  // namespace
