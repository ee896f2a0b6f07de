#pragma once

// The arithmetic of SDL's software blending (SDL 2.26), for the paths that blend onto the frame themselves and must
// give exactly its pixels.

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine::sdlblend {

// v / 255 rounded down, for v up to 255 * 255.
constexpr unsigned Div255(unsigned v) { return (v + 1 + (v >> 8)) >> 8; }

#ifdef __SSE2__
// Div255 in each 16-bit lane.
inline __m128i Div255(__m128i v) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)), 8);
}

// Two pixels' channels (b, g, r, a in 16-bit lanes), tinted and faded already, blended onto two frame pixels'
// (b, g, r, x): each channel s * a / 255 + p * (255 - a) / 255. The x lanes come out as anything.
inline __m128i BlendTwo(__m128i s, __m128i p) {
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(Div255(_mm_mullo_epi16(s, a)), Div255(_mm_mullo_epi16(p, keep)));
}
#endif

}  // namespace engine::sdlblend
