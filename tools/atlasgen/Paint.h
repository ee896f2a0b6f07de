/*
 * Describes shapes and colours as functions of a point and turns them into pixels. The shape
 * helpers return closures that hold copies of their operands, so a nested expression keeps all it
 * needs. Nothing is computed until Canvas::Fill visits each pixel, asks the shape for a distance,
 * calls the paint only where there is coverage, and passes the colour on to Blend. Layers
 * therefore pile up in the order of the calls. Rows run downwards, so a larger y is lower in the
 * picture.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// A tiny vector painter for generated art: shapes are signed distance functions in pixels
// (negative inside), painted with one pixel of antialiasing onto a float RGBA canvas.
namespace atlasgen {

struct V2 {
  float x = 0, y = 0;
  V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
  V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
  V2 operator*(float s) const { return {x * s, y * s}; }
};
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(V2 a) { return std::sqrt(Dot(a, a)); }
inline V2 Rotate(V2 p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

struct RGBA {
  float r = 0, g = 0, b = 0, a = 1;
};
inline RGBA Rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
inline RGBA Mix(RGBA x, RGBA y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline RGBA Lighter(RGBA c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
inline RGBA Darker(RGBA c, float t) { return Mix(c, {0, 0, 0, c.a}, t); }
inline RGBA WithA(RGBA c, float a) { return {c.r, c.g, c.b, a}; }

using Sdf = std::function<float(V2)>;
using Paint = std::function<RGBA(V2)>;

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), RGBA{0, 0, 0, 0}) {}
  int W() const { return w_; }
  int H() const { return h_; }
  RGBA& At(int x, int y) { return px_[static_cast<std::size_t>(y * w_ + x)]; }
  const RGBA& At(int x, int y) const { return px_[static_cast<std::size_t>(y * w_ + x)]; }

  // Source-over with straight alpha.
  void Blend(int x, int y, RGBA c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a <= 0) return;
    RGBA& d = At(x, y);
    // Colours are stored unmultiplied, hence the division by the new alpha. Half-opaque white over
    // half-opaque black gives a = 0.5 + 0.5 * 0.5 = 0.75 and a grey of 0.5 / 0.75 = 0.67.
    const float a = c.a + d.a * (1 - c.a);
    if (a <= 0) return;
    d.r = (c.r * c.a + d.r * d.a * (1 - c.a)) / a;
    d.g = (c.g * c.a + d.g * d.a * (1 - c.a)) / a;
    d.b = (c.b * c.a + d.b * d.a * (1 - c.a)) / a;
    d.a = a;
  }

  // Paints the inside of `shape`; `softness` widens the edge into a blur (for shadows and glows).
  void Fill(const Sdf& shape, const Paint& paint, float softness = 1) {
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const V2 p{x + 0.5f, y + 0.5f};
        const float d = shape(p);
        // At softness 1 this falls from 1 to 0 while d goes from -0.5 to 0.5; at 3 the same fall
        // takes 3 px. Softness has to be above 0.
        const float coverage = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
        if (coverage <= 0) continue;
        RGBA c = paint(p);
        c.a *= softness > 1 ? coverage * coverage * (3 - 2 * coverage) : coverage;
        Blend(x, y, c);
      }
    }
  }
  void Fill(const Sdf& shape, RGBA color, float softness = 1) {
    Fill(
        shape, [color](V2) { return color; }, softness);
  }

  // Copies another canvas in at (ox, oy), blended.
  void Draw(const Canvas& other, int ox, int oy) {
    for (int y = 0; y < other.H(); ++y) {
      for (int x = 0; x < other.W(); ++x) Blend(ox + x, oy + y, other.At(x, y));
    }
  }

 private:
  int w_, h_;
  std::vector<RGBA> px_;
};

// --- shapes ---
inline Sdf Circle(V2 c, float r) {
  return [=](V2 p) { return Len(p - c) - r; };
}
inline Sdf Ellipse(V2 c, float rx, float ry) {
  // Not exact, close enough for soft highlights.
  return [=](V2 p) {
    const V2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
    return (Len(q) - 1) * std::min(rx, ry);
  };
}
inline Sdf RoundRect(V2 c, V2 half, float r) {
  return [=](V2 p) {
    const V2 q{std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r};
    const V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    // The first term measures beyond the corner centres, the second is negative only inside them.
    // r counts within half, so it must not exceed the smaller half size.
    return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
  };
}
inline Sdf Box(float x0, float y0, float x1, float y1, float r = 0) {
  return RoundRect({(x0 + x1) / 2, (y0 + y1) / 2}, {(x1 - x0) / 2, (y1 - y0) / 2}, r);
}
inline Sdf Segment(V2 a, V2 b, float thickness) {
  return [=](V2 p) {
    const V2 pa = p - a, ba = b - a;
    // Clamping to the two ends gives round caps; the floor of 1e-6 turns a segment of no length
    // into a dot instead of dividing by zero.
    const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return Len(pa - ba * h) - thickness / 2;
  };
}
inline Sdf Polygon(std::vector<V2> v) {
  return [v = std::move(v)](V2 p) {
    // Needs at least one point, and neighbouring points must differ, since Dot(e, e) is a divisor.
    // Distances stay squared until the single root at the end.
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const V2 e = v[j] - v[i], w = p - v[i];
      const V2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
      d = std::min(d, Dot(b, b));
      // Each edge crossed by a horizontal ray from p flips the sign, so either winding works. One
      // end of an edge counts and the other does not, so a shared corner is not counted twice.
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}
inline Sdf Union(Sdf a, Sdf b) {
  return [=](V2 p) { return std::min(a(p), b(p)); };
}
inline Sdf Cut(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), -b(p)); };
}
inline Sdf Intersect(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), b(p)); };
}
inline Sdf Grow(Sdf a, float by) {
  return [=](V2 p) { return a(p) - by; };
}
inline Sdf Ring(Sdf a, float width) {
  return [=](V2 p) { return std::abs(a(p)) - width / 2; };
}
inline Sdf Moved(Sdf a, V2 by) {
  return [=](V2 p) { return a(p - by); };
}
// A star with `points` tips, rounded by `round` pixels.
inline Sdf Star(V2 c, float outer, float inner, int points = 5, float round = 0) {
  std::vector<V2> v;
  for (int i = 0; i < points * 2; ++i) {
    // Pulling the points in by round makes up for the Grow below: with outer 8 and round 0.8 a tip
    // is placed at 7.2 and ends at 8 again.
    const float r = (i % 2 == 0 ? outer : inner) - round;
    const float a = -1.5707963f + i * 3.14159265f / points;
    v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return Grow(Polygon(std::move(v)), round);
}

// --- paints ---
inline Paint Vertical(float y0, RGBA top, float y1, RGBA bottom) {
  return [=](V2 p) { return Mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

}  // namespace atlasgen
