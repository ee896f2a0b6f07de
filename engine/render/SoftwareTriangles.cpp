#include "engine/render/SoftwareTriangles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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

// Narrows [lo, hi) to the x where v + x * step >= 0: one edge's side of a row.
void Inside(int v, int step, int& lo, int& hi) {
  if (step == 0) {
    if (v < 0) hi = lo;
  } else if (step > 0) {
    if (v < 0) lo = std::max<std::int64_t>(lo, (std::int64_t(-v) + step - 1) / step);
  } else if (v < 0) {
    hi = lo;
  } else {
    hi = std::min<std::int64_t>(hi, std::int64_t(v) / -step + 1);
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
  const int texW = texels->w, texH = texels->h;
  if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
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
    for (int y = 0; y < rect.h; ++y, row0 += stepY0, row1 += stepY1, row2 += stepY2) {
      int lo = 0, hi = rect.w;
      Inside(row0 + bias0, stepX0, lo, hi);
      Inside(row1 + bias1, stepX1, lo, hi);
      Inside(row2 + bias2, stepX2, lo, hi);
      if (lo >= hi) continue;
      auto* dst =
          reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + (rect.y + y) * out->pitch) +
          rect.x;
      const int w0 = row0 + lo * stepX0, w1 = row1 + lo * stepX1;
      Step u = Split(std::int64_t(w0) * s20x + std::int64_t(w1) * s21x + baseX, area);
      Step v = Split(std::int64_t(w0) * s20y + std::int64_t(w1) * s21y + baseY, area);
      for (int x = lo; x < hi; ++x, u.Add(stepU, area), v.Add(stepV, area)) {
        const int sx = static_cast<int>(u.q), sy = static_cast<int>(v.q);
        const auto* texel = static_cast<const std::uint8_t*>(texels->pixels) + sy * texels->pitch + sx * 4;
        unsigned sr = texel[0], sg = texel[1], sb = texel[2], sa = texel[3];
        if (tint) {
          sr = sr * c.r / 255;
          sg = sg * c.g / 255;
          sb = sb * c.b / 255;
        }
        if (fade) sa = sa * c.a / 255;
        const std::uint32_t p = dst[x];
        if (sa == 255) {  // the arithmetic below comes to the texel itself, and to the pixel as it was at 0
          dst[x] = sr << 16 | sg << 8 | sb;
          continue;
        }
        if (sa == 0) {
          dst[x] = p & 0xffffff;
          continue;
        }
        sr = sr * sa / 255;
        sg = sg * sa / 255;
        sb = sb * sa / 255;
        dst[x] = (sr + (255 - sa) * ((p >> 16) & 255) / 255) << 16 | (sg + (255 - sa) * ((p >> 8) & 255) / 255) << 8 |
                 (sb + (255 - sa) * (p & 255) / 255);
      }
    }
  }
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  return true;
}

}  // namespace engine
