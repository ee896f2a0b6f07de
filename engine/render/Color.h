/*
 * A small colour value usable in constant expressions, opaque white unless set otherwise.
 */
#pragma once

#include <cstdint>

namespace engine {

// Linear colour with alpha, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr bool operator==(const Color&) const = default;
  // Replaces the alpha rather than multiplying it.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Rgba8(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8, std::uint8_t a8 = 255) {
    // Maps 0 to 0 and 255 to exactly 1.
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }
};

}  // namespace engine
