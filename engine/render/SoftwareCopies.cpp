#include "engine/render/SoftwareCopies.h"

#include <algorithm>

#include "engine/render/SdlBlend.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace engine {

namespace {

using sdlblend::Div255;

#ifdef __SSE2__
// Two pixels, four 16-bit channels each (b, g, r, a), tinted and faded, then blended: the arithmetic of the loop
// below.
inline __m128i TintAndBlendTwo(__m128i s, __m128i d, __m128i tint) {
  return sdlblend::BlendTwo(Div255(_mm_mullo_epi16(s, tint)), d);
}
#endif

// One row: SDL's tint, fade, premultiplication and blend. A white tint or a full alpha changes nothing in this
// arithmetic, and a texel of alpha 0 leaves the pixel as it was, so one branch-free loop serves every copy.
void BlendRow(std::uint32_t* out, const std::uint32_t* in, int n, std::uint32_t tr, std::uint32_t tg, std::uint32_t tb,
              std::uint32_t ta) {
  int x = 0;
#ifdef __SSE2__
  const __m128i tint =
      _mm_setr_epi16(static_cast<short>(tb), static_cast<short>(tg), static_cast<short>(tr), static_cast<short>(ta),
                     static_cast<short>(tb), static_cast<short>(tg), static_cast<short>(tr), static_cast<short>(ta));
  const __m128i zero = _mm_setzero_si128(), rgb = _mm_set1_epi32(0x00ffffff);
  for (; x + 4 <= n; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
    __m128i r = d;
    // Four clear texels leave the pixels as they were (SDL still writes them, without the unused byte).
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) != 0xffff) {
      const __m128i lo = TintAndBlendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint);
      const __m128i hi = TintAndBlendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint);
      r = _mm_packus_epi16(lo, hi);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(r, rgb));
  }
#endif
  for (; x < n; ++x) {
    const std::uint32_t s = in[x], d = out[x];
    const std::uint32_t a = Div255((s >> 24) * ta);
    const std::uint32_t r = Div255(Div255(((s >> 16) & 255) * tr) * a);
    const std::uint32_t g = Div255(Div255(((s >> 8) & 255) * tg) * a);
    const std::uint32_t b = Div255(Div255((s & 255) * tb) * a);
    const std::uint32_t k = 255 - a;
    out[x] = (r + Div255(k * ((d >> 16) & 255))) << 16 | (g + Div255(k * ((d >> 8) & 255))) << 8 |
             (b + Div255(k * (d & 255)));
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TESSERA_AVX2_BLIT 1
// Two pixels' worth of BlitRow's arithmetic in each half: channels in 16-bit lanes, alpha last.
__attribute__((target("avx2"))) inline __m256i BlitTwoAvx2(__m256i s, __m256i d) {
  const __m256i alphaLane = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  const __m256i p = _mm256_srli_epi16(_mm256_mullo_epi16(s, _mm256_or_si256(a, alphaLane)), 8);
  return _mm256_add_epi16(p, _mm256_srli_epi16(_mm256_mullo_epi16(d, _mm256_xor_si256(a, _mm256_set1_epi16(255))), 8));
}

// BlitRow's arithmetic eight pixels at a time, for processors that have AVX2; returns the pixels it did.
__attribute__((target("avx2"))) int BlitRowAvx2(std::uint32_t* out, const std::uint32_t* in, int n) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
    const __m256i alpha = _mm256_and_si256(s, full);
    const __m256i clear = _mm256_cmpeq_epi32(alpha, zero), opaque = _mm256_cmpeq_epi32(alpha, full);
    if (_mm256_movemask_epi8(clear) == -1) continue;
    if (_mm256_movemask_epi8(opaque) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), s);
      continue;
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + x));
    // Unpacking works within each half, and packing puts the halves back where they were.
    const __m256i blended =
        _mm256_packus_epi16(BlitTwoAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                            BlitTwoAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
    const __m256i r = _mm256_blendv_epi8(blended, s, opaque);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_blendv_epi8(r, d, clear));
  }
  return x;
}

bool HasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}
#endif

// One row of an untinted blit: SDL's MMX blitter's arithmetic, which its own alpha byte goes through too.
void BlitRow(std::uint32_t* out, const std::uint32_t* in, int n) {
  int x = 0;
#ifdef TESSERA_AVX2_BLIT
  if (n >= 8 && HasAvx2()) x = BlitRowAvx2(out, in, n);
#endif
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255), all = _mm_set1_epi16(255);
  auto blendTwo = [&](__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i p = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_or_si128(a, alphaLane)), 8);
    return _mm_add_epi16(p, _mm_srli_epi16(_mm_mullo_epi16(d, _mm_xor_si128(a, all)), 8));
  };
  for (; x + 4 <= n; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i alpha = _mm_and_si128(s, full);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, full);
    const int clearMask = _mm_movemask_epi8(clear);
    if (clearMask == 0xffff) continue;
    if (_mm_movemask_epi8(opaque) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
    const __m128i blended = _mm_packus_epi16(blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                             blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    const __m128i r = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r)));
  }
#endif
  for (; x < n; ++x) {
    const std::uint32_t s = in[x], d = out[x], a = s >> 24;
    if (a == 0) continue;
    if (a == 255) {
      out[x] = s;
      continue;
    }
    std::uint32_t p = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t by = shift == 24 ? 255 : a;
      p |= ((((s >> shift) & 255) * by >> 8) + (((d >> shift) & 255) * (255 - a) >> 8)) << shift;
    }
    out[x] = p;
  }
}

// SDL takes its MMX alpha blitter wherever the processor has MMX; elsewhere (ARM, WebAssembly) another, whose
// rounding differs.
bool SdlBlitsWithMmx() {
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
  static const bool mmx = SDL_HasMMX() == SDL_TRUE;
  return mmx;
#else
  return false;
#endif
}

}  // namespace

bool BlitSoftwareCopy(SDL_Surface* out, const SDL_Rect& clip, const Texels& texels, const SDL_Rect& src, int x, int y) {
  if (!out || !texels.pixels || out->format->format != SDL_PIXELFORMAT_RGB888 ||
      texels.format != SDL_PIXELFORMAT_ARGB8888 || !SdlBlitsWithMmx())
    return false;
  if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > texels.w || src.y + src.h > texels.h)
    return false;
  SDL_Rect area{0, 0, out->w, out->h};
  SDL_Rect shown{};
  const SDL_Rect dst{x, y, src.w, src.h};
  if (!SDL_IntersectRect(&area, &clip, &area) || !SDL_IntersectRect(&dst, &area, &shown)) return true;
  const auto* rows = static_cast<const std::uint8_t*>(texels.pixels);
  const int fromX = src.x + (shown.x - x), fromY = src.y + (shown.y - y);
  if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
  for (int row = 0; row < shown.h; ++row) {
    auto* to =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + (shown.y + row) * out->pitch) +
        shown.x;
    BlitRow(to, reinterpret_cast<const std::uint32_t*>(rows + (fromY + row) * texels.pitch) + fromX, shown.w);
  }
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  return true;
}

bool StretchLikeSdl(const Texels& texels, const SDL_Rect& src, int w, int h, std::vector<std::uint32_t>& into) {
  if (w <= 0 || h <= 0) return false;
  into.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(texels.pixels), texels.w, texels.h, 32,
                                                         texels.pitch, texels.format);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(into.data(), w, h, 32, w * 4, texels.format);
  SDL_Rect whole{0, 0, w, h};
  const bool ok = from && to && SDL_SoftStretchLinear(from, &src, to, &whole) == 0;
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  return ok;
}

bool BlendSoftwareCopy(SDL_Surface* out, const SDL_Rect& clip, const Texels& texels, const SDL_Rect& src,
                       const SDL_Rect& dst, SDL_Color tint, const Stretched& stretched) {
  if (!out || !texels.pixels || out->format->format != SDL_PIXELFORMAT_RGB888 ||
      texels.format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  // Untinted copies take SDL's own alpha blitter, whose rounding differs.
  if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) return false;
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
  if (src.x < 0 || src.y < 0 || src.x + src.w > texels.w || src.y + src.h > texels.h) return false;
  // SDL draws a copy that starts left of or above the output, or is larger than it, through a picture of its own.
  if (dst.x < 0 || dst.y < 0 || dst.w > out->w || dst.h > out->h) return false;
  SDL_Rect area{0, 0, out->w, out->h};
  if (!SDL_IntersectRect(&area, &clip, &area)) return true;
  SDL_Rect shown{};
  const bool stretch = dst.w != src.w || dst.h != src.h;
  if (!SDL_IntersectRect(&dst, &area, &shown)) return true;
  // SDL works out the source of a stretched copy cut by the clip in floating point: left to SDL.
  if (stretch && !SDL_RectEquals(&shown, &dst)) return false;

  const std::uint8_t* rows = static_cast<const std::uint8_t*>(texels.pixels);
  int pitch = texels.pitch;
  int fromX = src.x + (shown.x - dst.x), fromY = src.y + (shown.y - dst.y);
  if (stretch) {
    const std::uint32_t* pixels = stretched ? stretched(texels, src, dst.w, dst.h) : nullptr;
    if (!pixels) return false;
    rows = reinterpret_cast<const std::uint8_t*>(pixels);
    pitch = dst.w * 4;
    fromX = 0;
    fromY = 0;
  }
  if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
  for (int y = 0; y < shown.h; ++y) {
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + (shown.y + y) * out->pitch) +
               shown.x;
    const auto* in = reinterpret_cast<const std::uint32_t*>(rows + (fromY + y) * pitch) + fromX;
    BlendRow(to, in, shown.w, tint.r, tint.g, tint.b, tint.a);
  }
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  return true;
}

}  // namespace engine
