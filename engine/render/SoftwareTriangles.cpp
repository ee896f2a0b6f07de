#include "engine/render/SoftwareTriangles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/SdlBlend.h"

namespace engine {

namespace {

struct Point {
  int x, y;
};

// AB x AC
int Cross(Point a, Point b, int cx, int cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

bool TopLeft(Point a, Point b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// A whole number divided by a positive one: the quotient rounded down and what remains (0 <= r < by). Inside a
// triangle the numerators are never below zero, so this is SDL's division there.
struct Step {
  std::int64_t q, r;
  void Add(const Step& step, std::int64_t by) {
    q += step.q;
    r += step.r;
    if (r >= by) {
      r -= by;
      ++q;
    }
  }
};
Step Split(std::int64_t n, std::int64_t by) {
  std::int64_t q = n / by, r = n % by;
  if (r < 0) {
    r += by;
    --q;
  }
  return {q, r};
}

// Divides by one number many times: a multiplication by its reciprocal, then one step either way to the exact
// quotient (for numerators below 2^50 the estimate is never off by more than one).
struct Divider {
  std::int64_t by;
  double inverse;
  explicit Divider(std::int64_t d) : by(d), inverse(1.0 / static_cast<double>(d)) {}
  Step Split(std::int64_t n) const {
    std::int64_t q = static_cast<std::int64_t>(static_cast<double>(n) * inverse);
    std::int64_t r = n - q * by;
    if (r < 0) {
      --q;
      r += by;
    } else if (r >= by) {
      ++q;
      r -= by;
    }
    return {q, r};
  }
};

// One edge of a triangle: its value moves by `step` from one pixel to the next along a row.
struct Edge {
  int step;
  double inverse;  // of |step|
  explicit Edge(int s) : step(s), inverse(s == 0 ? 0.0 : 1.0 / std::abs(static_cast<double>(s))) {}
};

// Narrows [lo, hi) to the x where v + x * step >= 0: one edge's side of a row.
void Inside(int v, const Edge& e, int& lo, int& hi) {
  const std::int64_t step = e.step, value = v;
  if (step == 0) {
    if (v < 0) hi = lo;
  } else if (step > 0) {
    if (v >= 0) return;
    // The first x with x * step >= -v.
    std::int64_t x = static_cast<std::int64_t>(static_cast<double>(-value) * e.inverse);
    if (x * step < -value) {
      ++x;
    } else if ((x - 1) * step >= -value) {
      --x;
    }
    lo = static_cast<int>(std::max<std::int64_t>(lo, x));
  } else if (v < 0) {
    hi = lo;
  } else {
    // The last x with x * -step <= v.
    std::int64_t x = static_cast<std::int64_t>(static_cast<double>(value) * e.inverse);
    if (x * -step > value) {
      --x;
    } else if ((x + 1) * -step <= value) {
      ++x;
    }
    hi = static_cast<int>(std::min<std::int64_t>(hi, x + 1));
  }
}

// A texture's pixels, RGBA32.
struct Texels {
  const std::uint8_t* pixels;
  int pitch, w, h;
};

using sdlblend::Div255;

// Where a row's walk through the texels is: the byte offset of its texel, and the remainders of its two quotients,
// each kept less the divisor, in [-area, 0), so that a sign bit says whether a step carried (area < 2^31, so a
// remainder plus a step's stays inside an int).
struct Walk {
  std::int32_t ur, vr;
  std::ptrdiff_t at;
};

// How a walk moves: by one pixel along the row, and by four.
struct Stride {
  std::int32_t area, pitch;
  std::int32_t ur, vr, ur4, vr4;  // remainders
  std::ptrdiff_t at, at4;         // the offset before carries
};

void Advance(Walk& w, const Stride& s) {
  w.ur += s.ur;
  w.vr += s.vr;
  const std::int32_t carryU = ~(w.ur >> 31), carryV = ~(w.vr >> 31);  // all ones where the step carried
  w.ur -= s.area & carryU;
  w.vr -= s.area & carryV;
  w.at += s.at + (4 & carryU) + (s.pitch & carryV);
}

// A texel (its bytes r, g, b, a) blended onto a frame pixel as SDL blends it: tinted and faded by `c` first, and at
// full alpha the arithmetic comes to the texel itself, at none to the pixel as it was.
template <bool kTint, bool kFade>
std::uint32_t BlendPixel(const std::uint8_t* texel, std::uint32_t p, SDL_Color c) {
  unsigned sr = texel[0], sg = texel[1], sb = texel[2], sa = texel[3];
  if constexpr (kTint) {
    sr = Div255(sr * c.r);
    sg = Div255(sg * c.g);
    sb = Div255(sb * c.b);
  }
  if constexpr (kFade) sa = Div255(sa * c.a);
  if (sa == 255) return sr << 16 | sg << 8 | sb;
  if (sa == 0) return p & 0xffffff;
  const unsigned keep = 255 - sa;
  return (Div255(sr * sa) + Div255(keep * ((p >> 16) & 255))) << 16 |
         (Div255(sg * sa) + Div255(keep * ((p >> 8) & 255))) << 8 | (Div255(sb * sa) + Div255(keep * (p & 255)));
}

#if defined(__SSE2__)
using sdlblend::BlendTwo;

// Four texels (bytes r, g, b, a) blended onto four frame pixels, as BlendPixel would one by one.
template <bool kTint, bool kFade>
__m128i Blend4(__m128i t, __m128i p, SDL_Color c) {
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
  // None shows, whatever the tint and fade: the pixels as they were.
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(t, alpha), _mm_setzero_si128())) == 0xffff)
    return _mm_and_si128(p, _mm_set1_epi32(0xffffff));
  if constexpr (!kTint && !kFade) {
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(t, alpha), alpha)) == 0xffff) {
      // All opaque: the texels themselves, red and blue swapped.
      const __m128i low = _mm_set1_epi32(0xff);
      return _mm_or_si128(
          _mm_or_si128(_mm_slli_epi32(_mm_and_si128(t, low), 16), _mm_and_si128(t, _mm_set1_epi32(0xff00))),
          _mm_and_si128(_mm_srli_epi32(t, 16), low));
    }
  }
  const __m128i zero = _mm_setzero_si128();
  constexpr int kBgra = _MM_SHUFFLE(3, 0, 1, 2);
  __m128i lo = _mm_unpacklo_epi8(t, zero), hi = _mm_unpackhi_epi8(t, zero);
  lo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, kBgra), kBgra);
  hi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, kBgra), kBgra);
  if constexpr (kTint || kFade) {
    const __m128i by = _mm_set_epi16(c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b);
    lo = Div255(_mm_mullo_epi16(lo, by));
    hi = Div255(_mm_mullo_epi16(hi, by));
  }
  lo = BlendTwo(lo, _mm_unpacklo_epi8(p, zero));
  hi = BlendTwo(hi, _mm_unpackhi_epi8(p, zero));
  return _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0xffffff));
}
#endif

// One row's run of `n` pixels, starting at walk `w`.
template <bool kTint, bool kFade>
void BlendRow(std::uint32_t* dst, int n, const Texels& texels, Walk w, const Stride& s, SDL_Color c) {
  int x = 0;
#if defined(__SSE2__)
  if (n >= 4) {
    // Four walks side by side, a pixel apart, each moving four pixels at a time.
    Walk lanes[4] = {w, w, w, w};
    for (int k = 1; k < 4; ++k) {
      lanes[k] = lanes[k - 1];
      Advance(lanes[k], s);
    }
    __m128i ur = _mm_set_epi32(lanes[3].ur, lanes[2].ur, lanes[1].ur, lanes[0].ur);
    __m128i vr = _mm_set_epi32(lanes[3].vr, lanes[2].vr, lanes[1].vr, lanes[0].vr);
    __m128i at = _mm_set_epi32(static_cast<int>(lanes[3].at), static_cast<int>(lanes[2].at),
                               static_cast<int>(lanes[1].at), static_cast<int>(lanes[0].at));
    const __m128i area = _mm_set1_epi32(s.area), pitch = _mm_set1_epi32(s.pitch), four = _mm_set1_epi32(4);
    const __m128i ur4 = _mm_set1_epi32(s.ur4), vr4 = _mm_set1_epi32(s.vr4);
    const __m128i at4 = _mm_set1_epi32(static_cast<int>(s.at4));
    for (; x + 4 <= n; x += 4) {
      auto texel = [&](int offset) {
        std::int32_t v;
        std::memcpy(&v, texels.pixels + offset, sizeof v);
        return _mm_cvtsi32_si128(v);
      };
      const __m128i t01 =
          _mm_unpacklo_epi32(texel(_mm_cvtsi128_si32(at)), texel(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 0x55))));
      const __m128i t23 = _mm_unpacklo_epi32(texel(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 0xaa))),
                                             texel(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 0xff))));
      auto* out = reinterpret_cast<__m128i*>(dst + x);
      _mm_storeu_si128(out, Blend4<kTint, kFade>(_mm_unpacklo_epi64(t01, t23), _mm_loadu_si128(out), c));
      ur = _mm_add_epi32(ur, ur4);
      vr = _mm_add_epi32(vr, vr4);
      const __m128i stillU = _mm_srai_epi32(ur, 31), stillV = _mm_srai_epi32(vr, 31);  // all ones: no carry
      ur = _mm_sub_epi32(ur, _mm_andnot_si128(stillU, area));
      vr = _mm_sub_epi32(vr, _mm_andnot_si128(stillV, area));
      at = _mm_add_epi32(
          at, _mm_add_epi32(at4, _mm_add_epi32(_mm_andnot_si128(stillU, four), _mm_andnot_si128(stillV, pitch))));
    }
    w = {_mm_cvtsi128_si32(ur), _mm_cvtsi128_si32(vr), _mm_cvtsi128_si32(at)};
  }
#endif
  for (; x < n; ++x) {
    dst[x] = BlendPixel<kTint, kFade>(texels.pixels + w.at, dst[x], c);
    Advance(w, s);
  }
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Two triangles sharing an edge that SDL takes for an upright rectangle, and copies instead.
bool Upright(const SDL_Vertex* v, const int* t) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (i != j && (v[t[i]].position.x == v[t[j]].position.x || v[t[i]].position.y == v[t[j]].position.y)) return true;
    }
  }
  return false;
}

// The triangles of one colour `c`, none of them an upright rectangle's, cut to `bounds`.
template <bool kTint, bool kFade>
void BlendTriangles(SDL_Surface* out, const SDL_Rect& bounds, const Texels& texels, const SDL_Vertex* vertices,
                    const int* indices, int indexCount, SDL_Color c) {
  const int texW = texels.w, texH = texels.h;
  for (int t = 0; t < indexCount; t += 3) {
    Point d[3], s[3];
    for (int k = 0; k < 3; ++k) {
      const SDL_Vertex& v = vertices[indices[t + k]];
      s[k] = {static_cast<int>(v.tex_coord.x * static_cast<float>(texW)),
              static_cast<int>(v.tex_coord.y * static_cast<float>(texH))};
      d[k] = {static_cast<int>(v.position.x) * 2, static_cast<int>(v.position.y) * 2};  // half-pixel units
    }
    int area = Cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) continue;
    const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    SDL_Rect rect{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
    // The texel reached at the far edge is the last one inside.
    {
      const int sMaxX = std::max({s[0].x, s[1].x, s[2].x}), sMinX = std::min({s[0].x, s[1].x, s[2].x});
      const int sMaxY = std::max({s[0].y, s[1].y, s[2].y}), sMinY = std::min({s[0].y, s[1].y, s[2].y});
      for (Point& p : s) {
        if (sMaxX > sMinX && p.x == sMaxX) --p.x;
        if (sMaxY > sMinY && p.y == sMaxY) --p.y;
      }
    }
    if (!SDL_IntersectRect(&rect, &bounds, &rect)) continue;
    const bool clockwise = area > 0;
    area = std::abs(area);
    int stepX0 = (d[1].y - d[2].y) * 2, stepX1 = (d[2].y - d[0].y) * 2, stepX2 = (d[0].y - d[1].y) * 2;
    int stepY0 = (d[2].x - d[1].x) * 2, stepY1 = (d[0].x - d[2].x) * 2, stepY2 = (d[1].x - d[0].x) * 2;
    const int s20x = s[0].x - s[2].x, s21x = s[1].x - s[2].x, s20y = s[0].y - s[2].y, s21y = s[1].y - s[2].y;
    // From the middle of the first pixel.
    const int px = rect.x * 2 + 1, py = rect.y * 2 + 1;
    int row0 = Cross(d[1], d[2], px, py), row1 = Cross(d[2], d[0], px, py), row2 = Cross(d[0], d[1], px, py);
    if (!clockwise) {
      stepX0 = -stepX0;
      stepX1 = -stepX1;
      stepX2 = -stepX2;
      stepY0 = -stepY0;
      stepY1 = -stepY1;
      stepY2 = -stepY2;
      row0 = -row0;
      row1 = -row1;
      row2 = -row2;
    }
    const int bias0 = TopLeft(d[1], d[2], clockwise) ? 0 : -1, bias1 = TopLeft(d[2], d[0], clockwise) ? 0 : -1,
              bias2 = TopLeft(d[0], d[1], clockwise) ? 0 : -1;
    const std::int64_t baseX = static_cast<std::int64_t>(s[2].x * area),
                       baseY = static_cast<std::int64_t>(s[2].y * area);
    // SDL tests every pixel of the box and divides for each texel; here each row's run of pixels inside is found
    // first, and along it the quotients move by fixed steps, carried with their remainders: the same numbers.
    const Step stepU = Split(std::int64_t(stepX0) * s20x + std::int64_t(stepX1) * s21x, area);
    const Step stepV = Split(std::int64_t(stepX0) * s20y + std::int64_t(stepX1) * s21y, area);
    const Edge edge0(stepX0), edge1(stepX1), edge2(stepX2);
    const Divider byArea(area);
    const Step stepU4 = Split(4 * (stepU.q * area + stepU.r), area),
               stepV4 = Split(4 * (stepV.q * area + stepV.r), area);
    const int pitch = texels.pitch;
    const Stride stride{area,
                        pitch,
                        static_cast<std::int32_t>(stepU.r),
                        static_cast<std::int32_t>(stepV.r),
                        static_cast<std::int32_t>(stepU4.r),
                        static_cast<std::int32_t>(stepV4.r),
                        static_cast<std::ptrdiff_t>(stepV.q) * pitch + static_cast<std::ptrdiff_t>(stepU.q) * 4,
                        static_cast<std::ptrdiff_t>(stepV4.q) * pitch + static_cast<std::ptrdiff_t>(stepU4.q) * 4};
    for (int y = 0; y < rect.h; ++y, row0 += stepY0, row1 += stepY1, row2 += stepY2) {
      int lo = 0, hi = rect.w;
      Inside(row0 + bias0, edge0, lo, hi);
      Inside(row1 + bias1, edge1, lo, hi);
      Inside(row2 + bias2, edge2, lo, hi);
      if (lo >= hi) continue;
      auto* dst =
          reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + (rect.y + y) * out->pitch) +
          rect.x + lo;
      const int w0 = row0 + lo * stepX0, w1 = row1 + lo * stepX1;
      const Step u = byArea.Split(std::int64_t(w0) * s20x + std::int64_t(w1) * s21x + baseX);
      const Step v = byArea.Split(std::int64_t(w0) * s20y + std::int64_t(w1) * s21y + baseY);
      const Walk walk{static_cast<std::int32_t>(u.r - area), static_cast<std::int32_t>(v.r - area),
                      static_cast<std::ptrdiff_t>(v.q) * pitch + static_cast<std::ptrdiff_t>(u.q) * 4};
      BlendRow<kTint, kFade>(dst, hi - lo, texels, walk, stride, c);
    }
  }
}

}  // namespace

bool BlendSoftwareTriangles(SDL_Surface* out, const SDL_Rect& clip, const SDL_Surface* texels,
                            const SDL_Vertex* vertices, const int* indices, int indexCount) {
  if (!out || !texels || out->format->format != SDL_PIXELFORMAT_RGB888 ||
      texels->format->format != SDL_PIXELFORMAT_RGBA32 || indexCount % 3 != 0 || indexCount <= 0)
    return false;
  const SDL_Color c = vertices[indices[0]].color;
  for (int i = 0; i < indexCount; ++i) {
    const SDL_Vertex& v = vertices[indices[i]];
    // SDL cuts a corner to a whole pixel towards zero, and takes a pair of triangles with an upright edge for a
    // possible rectangle: neither is worth following here.
    if (!SameColor(v.color, c) ||
        !(v.position.x >= 0 && v.position.y >= 0 && v.position.x < 16384 && v.position.y < 16384 &&
          v.tex_coord.x >= 0 && v.tex_coord.y >= 0 && v.tex_coord.x <= 1 && v.tex_coord.y <= 1))
      return false;
  }
  for (int t = 0; t < indexCount; t += 3) {
    if (Upright(vertices, indices + t)) return false;
  }
  SDL_Rect bounds{0, 0, out->w, out->h};
  if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
  const bool tint = c.r != 255 || c.g != 255 || c.b != 255, fade = c.a != 255;
  const Texels source{static_cast<const std::uint8_t*>(texels->pixels), texels->pitch, texels->w, texels->h};
  if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
  if (tint) {
    fade ? BlendTriangles<true, true>(out, bounds, source, vertices, indices, indexCount, c)
         : BlendTriangles<true, false>(out, bounds, source, vertices, indices, indexCount, c);
  } else {
    fade ? BlendTriangles<false, true>(out, bounds, source, vertices, indices, indexCount, c)
         : BlendTriangles<false, false>(out, bounds, source, vertices, indices, indexCount, c);
  }
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  return true;
}

}  // namespace engine
