/*
 * Draws each sprite of the atlas in code, as a stack of fills on a transparent canvas. A builder
 * combines signed distance functions into outlines and fills them from back to front, so the order
 * of its Fill calls is the order of the layers. The shape helpers return only an outline, which
 * Icon turns into a white picture with a shadow. MakeUiSprites runs the builders and gathers the
 * results in index order, while MakeTag serves its caller directly. The builders share no state,
 * and y grows downwards throughout.
 */
#include "tools/atlasgen/Art.h"

#include <cmath>

namespace atlasgen {

namespace {

constexpr float kPi = 3.14159265f;
const RGBA kWhite{1, 1, 1, 1};

RGBA Shade(float a) { return {0, 0, 0, a}; }
RGBA Shine(float a) { return {1, 1, 1, a}; }
// Weighs the stored channels as they are, with no gamma step. Tile compares the result with 0.55:
// pink gives about 0.57 and gets dark ink, blue gives about 0.50 and gets white.
float Luminance(RGBA c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The small mark inside each colour tile, so that tiles differ by more than hue.
Sdf Mark(int kind, V2 c) {
  switch (kind) {
    case 0:
      return Circle(c, 5);
    case 1:
      return Ring(Circle(c, 6), 3);
    case 2:
      return Polygon({{c.x, c.y - 7}, {c.x + 7, c.y}, {c.x, c.y + 7}, {c.x - 7, c.y}});
    case 3:
      return Union(Segment({c.x - 7, c.y}, {c.x + 7, c.y}, 3.5f), Segment({c.x, c.y - 7}, {c.x, c.y + 7}, 3.5f));
    case 4:
      return RoundRect(c, {5, 5}, 1.5f);
    case 5:
      return Grow(Polygon({{c.x, c.y - 6}, {c.x + 6, c.y + 5}, {c.x - 6, c.y + 5}}), 1);
    case 6:
      return Union(Segment({c.x - 5, c.y - 5}, {c.x + 5, c.y + 5}, 3.5f),
                   Segment({c.x + 5, c.y - 5}, {c.x - 5, c.y + 5}, 3.5f));
    case 7:
      return Union(Circle({c.x - 6, c.y}, 3.5f), Circle({c.x + 6, c.y}, 3.5f));
    case 8:
      return Union(Segment({c.x - 7, c.y - 3.5f}, {c.x + 7, c.y - 3.5f}, 3),
                   Segment({c.x - 7, c.y + 3.5f}, {c.x + 7, c.y + 3.5f}, 3));
    case 9:
      return Star(c, 8, 3.6f, 5, 0.8f);
    case 10:
      return Grow(Polygon({{c.x - 6, c.y - 5}, {c.x + 6, c.y - 5}, {c.x, c.y + 6}}), 1);
    // Takes kind 11, the last tile colour, and any other value without a case of its own.
    default:
      return Union(Segment({c.x - 3.5f, c.y - 7}, {c.x - 3.5f, c.y + 7}, 3),
                   Segment({c.x + 3.5f, c.y - 7}, {c.x + 3.5f, c.y + 7}, 3));
  }
}

// A glossy rounded tile: soft shadow, darker rim, lit body, gloss on the upper half, a glint.
Canvas Tile(RGBA base, int mark) {
  Canvas c(64, 64);
  const V2 mid{32, 32};
  c.Fill(Moved(RoundRect(mid, {29, 29}, 11), {0, 1.5f}), Shade(0.35f), 3);
  c.Fill(RoundRect(mid, {29, 29}, 11), Vertical(3, Darker(base, 0.3f), 61, Darker(base, 0.55f)));
  // The body is 3 px smaller on each side than the rim shape, 6 to 58 against 3 to 61. The
  // gradient stops repeat these edges, so they have to move along with the sizes.
  const Sdf body = RoundRect(mid, {26, 26}, 9);
  c.Fill(body, Vertical(6, Lighter(base, 0.3f), 58, Darker(base, 0.12f)));
  c.Fill(Intersect(body, Ring(RoundRect({32, 33.5f}, {25, 24.5f}, 8.5f), 2)), Shade(0.12f));
  c.Fill(Intersect(body, RoundRect({32, 18}, {22, 11}, 8)), Vertical(7, Shine(0.55f), 29, Shine(0.05f)));
  // A negative mark leaves the middle empty, which LockTile uses for its padlock.
  if (mark >= 0) {
    const RGBA ink = Luminance(base) > 0.55f ? WithA(Darker(base, 0.55f), 0.45f) : Shine(0.28f);
    c.Fill(Mark(mark, {32, 36}), ink);
  }
  c.Fill(Ellipse({16, 13}, 4, 2.6f), Shine(0.75f), 1.5f);
  return c;
}

Canvas LockTile() {
  const RGBA slate = Rgb(88, 96, 118);
  Canvas c = Tile(slate, -1);
  // Hatching tells a locked cell from any colour at a glance.
  const Sdf body = RoundRect({32, 32}, {24, 24}, 8);
  // Seven diagonal stripes, 12 px apart along x, cross the body: the first runs from (-28, 56) to
  // (20, 8), the last from (44, 56) to (92, 8). The intersection cuts off what lies outside.
  for (int i = -3; i <= 3; ++i) {
    const float o = i * 12.0f;
    c.Fill(Intersect(body, Segment({8 + o, 56}, {56 + o, 8}, 3)), Shade(0.16f));
  }
  // A small padlock.
  c.Fill(Intersect(Ring(Circle({32, 29}, 6.5f), 3), Box(0, 0, 64, 30)), Shine(0.55f));
  c.Fill(Union(Segment({25.5f, 29}, {25.5f, 32}, 3), Segment({38.5f, 29}, {38.5f, 32}, 3)), Shine(0.55f));
  c.Fill(Cut(Box(22, 31, 42, 45, 3), Circle({32, 37.5f}, 2.2f)), Shine(0.6f));
  return c;
}

Canvas CellBorder() {
  Canvas c(64, 64);
  const Sdf shape = RoundRect({32, 32}, {28.5f, 28.5f}, 10);
  c.Fill(shape, Shine(0.16f));
  c.Fill(Ring(shape, 3), kWhite);
  return c;
}

Canvas BoardCell(RGBA base) {
  Canvas c(64, 64);
  const Sdf shape = RoundRect({32, 32}, {30, 30}, 8);
  c.Fill(shape, Vertical(2, Darker(base, 0.12f), 62, base));
  c.Fill(Intersect(shape, Ring(RoundRect({32, 31}, {29, 29}, 7.5f), 2)), Shade(0.18f));
  return c;
}

// Each fill has one flat colour, and the corners end within the 34 px border that MakeUiSprites
// gives: the rim starts at x = 9 and its corner ends at 9 + 22 = 31. A nine-slice stretch
// therefore leaves the corners round. A larger radius needs a larger border.
Canvas Panel(RGBA face, RGBA rim) {
  Canvas c(96, 96);
  c.Fill(Moved(RoundRect({48, 47}, {39, 39}, 22), {0, 4}), Shade(0.35f), 8);
  c.Fill(RoundRect({48, 47}, {39, 39}, 22), rim);
  c.Fill(RoundRect({48, 47}, {36, 36}, 19.5f), face);
  c.Fill(Intersect(RoundRect({48, 47}, {36, 36}, 19.5f), Ring(RoundRect({48, 45.5f}, {35, 35}, 19), 2)), Shine(0.35f));
  return c;
}

Canvas Button(RGBA base) {
  Canvas c(96, 96);
  c.Fill(Moved(RoundRect({48, 48}, {40, 38}, 22), {0, 5}), Shade(0.35f), 5);
  // The plate reaches down to 88 and the face only to 82, so a 6 px lip stays visible below the
  // face.
  c.Fill(RoundRect({48, 50}, {40, 38}, 22), Darker(base, 0.35f));
  const Sdf face = RoundRect({48, 45}, {40, 37}, 22);
  c.Fill(face, Vertical(8, Lighter(base, 0.22f), 82, Darker(base, 0.05f)));
  c.Fill(Intersect(face, RoundRect({48, 26}, {34, 13}, 12)), Vertical(10, Shine(0.45f), 38, Shine(0.06f)));
  c.Fill(Intersect(face, Ring(face, 2.5f)), WithA(Lighter(base, 0.5f), 0.5f));
  return c;
}

Canvas RoundButton() {
  Canvas c(96, 96);
  c.Fill(Moved(Circle({48, 48}, 40), {0, 5}), Shade(0.35f), 5);
  c.Fill(Circle({48, 50}, 40), Rgb(190, 196, 210));
  const Sdf face = Circle({48, 45}, 40);
  c.Fill(face, Vertical(6, kWhite, 86, Rgb(228, 232, 242)));
  c.Fill(Intersect(face, Ellipse({48, 27}, 29, 16)), Vertical(12, Shine(0.8f), 42, Shine(0.0f)));
  return c;
}

Canvas Badge() {
  Canvas c(40, 40);
  c.Fill(Moved(Circle({20, 20}, 17), {0, 1.5f}), Shade(0.4f), 3);
  c.Fill(Circle({20, 20}, 17), kWhite);
  c.Fill(Circle({20, 20}, 14), Vertical(6, Rgb(255, 92, 92), 34, Rgb(214, 28, 40)));
  c.Fill(Ellipse({20, 13}, 9, 5), Shine(0.35f), 2);
  return c;
}

// Sizes are written for a 64 px sprite and scaled by s, the softness included. At 80 px s is 1.25,
// so the outer radius 29 becomes 36.25.
Canvas StarSprite(int size, bool filled) {
  Canvas c(size, size);
  const float s = size / 64.0f;
  // The centre sits 2 px low because a five-pointed star reaches less far down than up: the top
  // tip is at 34 - 29 = 5, the lower points end near 58.
  const V2 mid{32 * s, 34 * s};
  const Sdf star = Star(mid, 29 * s, 13.5f * s, 5, 3 * s);
  if (filled) {
    c.Fill(Moved(star, {0, 2 * s}), Shade(0.35f), 3 * s);
    c.Fill(star, Rgb(214, 128, 10));
    const Sdf inner = Star(mid, 25 * s, 11.5f * s, 5, 2.5f * s);
    c.Fill(inner, Vertical(8 * s, Rgb(255, 236, 110), 58 * s, Rgb(252, 168, 24)));
    c.Fill(Intersect(inner, Box(0, 0, 64 * s, 30 * s)), Shine(0.3f));
  } else {
    c.Fill(star, Shade(0.28f));
    // Shrinking by 1.5 and then ringing with width 3 puts the whole line between 0 and 3 px inside
    // the edge, so the empty star is no larger than the filled one.
    c.Fill(Ring(Grow(star, -1.5f * s), 3 * s), Rgb(150, 160, 188));
  }
  return c;
}

Canvas Diamond() {
  Canvas c(64, 64);
  const std::vector<V2> outline{{18, 10}, {46, 10}, {58, 24}, {32, 56}, {6, 24}};
  c.Fill(Moved(Polygon(outline), {0, 2}), Shade(0.3f), 3);
  c.Fill(Grow(Polygon(outline), 1.5f), Rgb(18, 92, 170));
  // Lies under the facets because their antialiased edges do not quite close: two edges of half
  // coverage leave a quarter of what is below, which is then this blue and not the dark outline.
  c.Fill(Polygon(outline), Rgb(60, 180, 246));
  c.Fill(Polygon({{18, 10}, {46, 10}, {40, 24}, {24, 24}}), Rgb(170, 236, 255));
  c.Fill(Polygon({{6, 24}, {24, 24}, {32, 56}}), Rgb(40, 140, 222));
  c.Fill(Polygon({{40, 24}, {58, 24}, {32, 56}}), Rgb(90, 206, 255));
  c.Fill(Polygon({{24, 24}, {40, 24}, {32, 56}}), Rgb(110, 214, 255));
  c.Fill(Polygon({{6, 24}, {18, 10}, {24, 24}}), Rgb(120, 222, 255));
  c.Fill(Polygon({{46, 10}, {58, 24}, {40, 24}}), Rgb(70, 194, 250));
  c.Fill(Ellipse({24, 15}, 4, 2), Shine(0.9f), 1.5f);
  return c;
}

Canvas Bulb() {
  Canvas c(64, 64);
  c.Fill(Circle({32, 25}, 24), Rgb(255, 230, 90, 0.35f), 10);
  const Sdf glass = Union(Circle({32, 25}, 16), Polygon({{22, 34}, {42, 34}, {38, 45}, {26, 45}}));
  c.Fill(Grow(glass, 1.5f), Rgb(210, 140, 10));
  c.Fill(glass, Vertical(9, Rgb(255, 246, 150), 45, Rgb(255, 192, 30)));
  c.Fill(Intersect(Ring(Circle({32, 25}, 11), 3), Box(0, 0, 30, 26)), Shine(0.8f));
  for (int i = 0; i < 3; ++i)
    c.Fill(Box(25, 46 + i * 4.0f, 39, 49 + i * 4.0f, 1.5f), i % 2 ? Rgb(150, 156, 172) : Rgb(196, 202, 216));
  c.Fill(Box(28, 58, 36, 61, 1.5f), Rgb(120, 126, 142));
  return c;
}

Canvas Gift() {
  Canvas c(80, 80);
  const RGBA red = Rgb(232, 56, 72), gold = Rgb(255, 206, 60);
  c.Fill(Moved(Box(13, 32, 67, 72, 5), {0, 3}), Shade(0.3f), 4);
  c.Fill(Box(14, 36, 66, 72, 4), Vertical(36, red, 72, Darker(red, 0.25f)));
  c.Fill(Box(10, 27, 70, 40, 4), Vertical(27, Lighter(red, 0.2f), 40, red));
  c.Fill(Box(14, 40, 66, 43), Shade(0.2f));
  c.Fill(Box(35, 27, 45, 72), Vertical(27, Lighter(gold, 0.2f), 72, Darker(gold, 0.15f)));
  for (float dx : {-11.0f, 11.0f}) {
    const Sdf loop = Ring(Ellipse({40 + dx, 19}, 10, 7), 4.5f);
    // Each loop needs its dark outline first, or the outline would cover the gold. The knot
    // afterwards hides the ends where the loops meet.
    c.Fill(Grow(loop, 1), Darker(gold, 0.3f));
    c.Fill(loop, gold);
  }
  c.Fill(Circle({40, 23}, 5.5f), Darker(gold, 0.1f));
  c.Fill(Ellipse({20, 31}, 6, 2), Shine(0.45f), 1.5f);
  return c;
}

Canvas Padlock() {
  Canvas c(64, 64);
  const RGBA metal = Rgb(196, 202, 218);
  // Arc and legs become one shape before filling, so the grown outline below has no seam at y =
  // 24, where they join.
  const Sdf shackle = Union(Intersect(Ring(Circle({32, 24}, 12), 5.5f), Box(0, 0, 64, 24)),
                            Union(Segment({20, 24}, {20, 32}, 5.5f), Segment({44, 24}, {44, 32}, 5.5f)));
  c.Fill(Grow(shackle, 1.2f), Rgb(110, 116, 134));
  c.Fill(shackle, metal);
  const Sdf body = Box(11, 29, 53, 58, 7);
  c.Fill(Moved(body, {0, 2}), Shade(0.3f), 3);
  c.Fill(body, Rgb(196, 126, 18));
  c.Fill(Box(12.5f, 30.5f, 51.5f, 56.5f, 6), Vertical(30, Rgb(255, 214, 86), 56, Rgb(238, 160, 28)));
  c.Fill(Union(Circle({32, 40}, 4.5f), Polygon({{29, 42}, {35, 42}, {33.5f, 50}, {30.5f, 50}})), Rgb(110, 62, 10));
  return c;
}

Canvas Toggle(bool on) {
  Canvas c(104, 56);
  const Sdf pill = RoundRect({52, 28}, {48, 24}, 24);
  c.Fill(pill, on ? Vertical(4, Rgb(92, 214, 108), 52, Rgb(48, 170, 70))
                  : Vertical(4, Rgb(150, 156, 172), 52, Rgb(176, 182, 198)));
  c.Fill(Intersect(pill, Ring(RoundRect({52, 29.5f}, {47, 23}, 23), 3)), Shade(0.18f));
  // Both places are centres of the pill's round ends, 4 + 24 = 28 and 100 - 24 = 76, so the knob
  // of radius 19 keeps 5 px around it.
  const V2 knob{on ? 76.0f : 28.0f, 28};
  c.Fill(Moved(Circle(knob, 19), {0, 2}), Shade(0.35f), 3);
  c.Fill(Circle(knob, 19), Vertical(9, kWhite, 47, Rgb(226, 230, 240)));
  return c;
}

Canvas Dot(bool on) {
  Canvas c(24, 24);
  if (on) {
    c.Fill(Moved(Circle({12, 12}, 8), {0, 1}), Shade(0.3f), 2);
    c.Fill(Circle({12, 12}, 8), kWhite);
  } else {
    c.Fill(Circle({12, 12}, 7), Shine(0.35f));
  }
  return c;
}

// White icons with a faint drop shadow, to be tinted or laid on buttons.
Canvas Icon(const Sdf& shape) {
  Canvas c(64, 64);
  c.Fill(Moved(shape, {0, 2}), Shade(0.28f), 2.5f);
  c.Fill(shape, kWhite);
  return c;
}

Sdf BackArrow() {
  return Union(Segment({18, 32}, {48, 32}, 8), Union(Segment({18, 32}, {32, 18}, 8), Segment({18, 32}, {32, 46}, 8)));
}

Sdf RestartArrow() {
  const V2 mid{32, 33};
  const float r = 16;
  const Sdf ring = Ring(Circle(mid, r), 7);
  // The arc leaves a gap at the upper right, where the arrowhead sits.
  const Sdf arc = [ring, mid](V2 p) {
    // With y pointing down, angles grow clockwise on the screen, so -80 to -20 degrees is the
    // upper right.
    const float a = std::atan2(p.y - mid.y, p.x - mid.x) * 180 / kPi;
    const bool gap = a > -80 && a < -20;
    // A huge distance means outside for any softness in use. It is no real distance, so Grow or
    // Ring on the result would not follow the cut.
    return gap ? 1e9f : ring(p);
  };
  const float end = -80 * kPi / 180;
  // Despite its name this is the end of the arc, about (34.8, 17.2); the arrow's point lies 11 px
  // further along the tangent, near (45.6, 19.2). The base of the head steps 2 px back so that it
  // overlaps the arc.
  const V2 tip{mid.x + std::cos(end) * r, mid.y + std::sin(end) * r};
  const V2 tangent{-std::sin(end), std::cos(end)}, normal{std::cos(end), std::sin(end)};
  const Sdf head = Polygon({tip + tangent * 11, tip - tangent * 2 + normal * 10, tip - tangent * 2 - normal * 10});
  return Union(arc, head);
}

Sdf Gear() {
  const V2 mid{32, 32};
  const Sdf tooth = RoundRect({0, 0}, {6, 5}, 2);
  const Sdf teeth = [tooth, mid](V2 p) {
    const V2 q = p - mid;
    const float step = 2 * kPi / 8;
    // Snaps the angle to the nearest of eight directions, so that one tooth lying on the x axis
    // serves for all of them. The point (32, 12) has q = (0, -20) and a = -90 degrees; turned back
    // by that it becomes (20, 0), the middle of the tooth.
    const float a = std::round(std::atan2(q.y, q.x) / step) * step;
    const V2 local = Rotate(q, -a);
    return tooth({local.x - 20, local.y});
  };
  return Cut(Union(Circle(mid, 17), teeth), Circle(mid, 7));
}

Sdf Video() {
  return Union(Cut(Box(8, 20, 42, 46, 6), Polygon({{20, 26}, {20, 40}, {32, 33}})),
               Polygon({{44, 33}, {57, 22}, {57, 44}}));
}

Sdf Play() { return Grow(Polygon({{24, 18}, {24, 46}, {47, 32}}), 3); }
Sdf Close() { return Union(Segment({19, 19}, {45, 45}, 9), Segment({45, 19}, {19, 45}, 9)); }
Sdf Check() { return Union(Segment({15, 33}, {27, 45}, 9), Segment({27, 45}, {50, 20}, 9)); }

Sdf Home() {
  // The door is cut down to y = 53, past the wall's end at 52, so no sill remains.
  return Union(Grow(Polygon({{32, 12}, {54, 31}, {10, 31}}), 1.5f),
               Cut(Box(16, 28, 48, 52, 2), Box(28, 38, 36, 53, 1)));
}

Sdf Sound() {
  const Sdf speaker = Grow(Polygon({{12, 26}, {21, 26}, {33, 16}, {33, 48}, {21, 38}, {12, 38}}), 1);
  const Sdf waves = Intersect(Union(Ring(Circle({33, 32}, 10), 4), Ring(Circle({33, 32}, 18), 4)), Box(38, 0, 64, 64));
  return Union(speaker, waves);
}

Sdf Music() {
  Sdf s = Union(Ellipse({22, 46}, 7, 5.5f), Ellipse({44, 42}, 7, 5.5f));
  s = Union(s, Union(Segment({28, 46}, {28, 16}, 4.5f), Segment({50, 42}, {50, 12}, 4.5f)));
  return Union(s, Polygon({{26, 13}, {52, 9}, {52, 18}, {26, 22}}));
}

Sdf Share() {
  Sdf s = Union(Circle({44, 18}, 7), Union(Circle({20, 32}, 7), Circle({44, 46}, 7)));
  return Union(s, Union(Segment({20, 32}, {44, 18}, 4), Segment({20, 32}, {44, 46}, 4)));
}

Canvas Plain(int w, int h, Sdf shape) {
  Canvas c(w, h);
  c.Fill(shape, kWhite);
  return c;
}

Canvas Glow() {
  Canvas c(96, 96);
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 96; ++x) {
      const float d = Len(V2{x + 0.5f, y + 0.5f} - V2{48, 48}) / 48;
      // The clamp matters in the corners: there d is about 1.4, and squaring the negative 1 - d
      // would give an alpha of 0.16 instead of 0.
      const float a = std::clamp(1 - d, 0.0f, 1.0f);
      c.Blend(x, y, Shine(a * a));
    }
  }
  return c;
}

}  // namespace

Canvas MakeTag(int w, int h, TagStyle style) {
  Canvas c(w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // For 120 x 48 the right side runs from (116, 5) in to (106, 24) and out to (116, 41). Label
  // relies on the 10 px notch and on these top and bottom margins when it centres its text.
  const std::vector<V2> ribbon{{4, 5}, {fw - 4, 5}, {fw - 14, fh / 2}, {fw - 4, fh - 7}, {4, fh - 7}};
  c.Fill(Moved(Grow(Polygon(ribbon), 1), {0, 2}), Shade(0.35f), 3);
  c.Fill(Grow(Polygon(ribbon), 1.5f), Darker(style.bottom, 0.3f));
  c.Fill(Polygon(ribbon), Vertical(5, style.top, fh - 7, style.bottom));
  c.Fill(Intersect(Polygon(ribbon), Box(0, 0, fw, fh * 0.42f)), Shine(0.22f));
  return c;
}

std::vector<Art> MakeUiSprites() {
  std::vector<Art> out;
  auto add = [&out](std::string name, Canvas canvas, float border = 0) {
    out.push_back({std::move(name), std::move(canvas), {border, border, border, border}});
  };
  struct Colour {
    const char* name;
    RGBA rgb;
  };
  // Hue and lightness both vary, so neighbours stay apart for colour-blind players too.
  const Colour colours[] = {
      {"pink", Rgb(255, 110, 182)},       {"yellow", Rgb(255, 214, 36)},     {"darkblue", Rgb(36, 62, 170)},
      {"green", Rgb(36, 168, 72)},        {"brown", Rgb(142, 88, 46)},       {"blue", Rgb(40, 142, 246)},
      {"purple", Rgb(146, 58, 196)},      {"lightgreen", Rgb(160, 236, 92)}, {"orange", Rgb(255, 140, 26)},
      {"bluepurple", Rgb(112, 108, 236)}, {"red", Rgb(224, 36, 44)},         {"cyan", Rgb(44, 222, 228)},
  };
  add("g_block_lock_medium", LockTile());
  // The colour's position also picks its mark, from pink with 0 to cyan with 11. A new colour
  // needs a higher limit here and a new case in Mark, or it shares the mark of cyan.
  for (int i = 0; i < 12; ++i) add(std::string("g_block_") + colours[i].name + "_medium", Tile(colours[i].rgb, i));
  add("g_block_border_medium", CellBorder());
  add("board_cell_light", BoardCell(Rgb(62, 76, 124)));
  add("board_cell_dark", BoardCell(Rgb(48, 60, 102)));

  add("panel", Panel(Rgb(250, 251, 255), Rgb(214, 220, 236)), 34);
  add("panel_dark", Panel(Rgb(40, 50, 90), Rgb(78, 96, 156)), 34);
  add("btn_green", Button(Rgb(70, 196, 86)), 32);
  add("btn_blue", Button(Rgb(46, 140, 238)), 32);
  add("btn_orange", Button(Rgb(255, 150, 36)), 32);
  add("btn_grey", Button(Rgb(150, 158, 178)), 32);
  add("btn_red", Button(Rgb(236, 72, 72)), 32);
  add("btn_round", RoundButton());
  add("badge_red", Badge());
  add("star_on", StarSprite(64, true));
  add("star_off", StarSprite(64, false));
  add("rate_star_on", StarSprite(80, true));
  add("rate_star_off", StarSprite(80, false));
  add("diamond", Diamond());
  add("hint_bulb", Bulb());
  add("gift_box", Gift());
  add("padlock", Padlock());
  add("toggle_on", Toggle(true));
  add("toggle_off", Toggle(false));
  add("dot_on", Dot(true));
  add("dot_off", Dot(false));
  add("icon_back", Icon(BackArrow()));
  add("icon_restart", Icon(RestartArrow()));
  add("icon_gear", Icon(Gear()));
  add("icon_video", Icon(Video()));
  add("icon_play", Icon(Play()));
  add("icon_close", Icon(Close()));
  add("icon_check", Icon(Check()));
  add("icon_home", Icon(Home()));
  add("icon_sound", Icon(Sound()));
  add("icon_music", Icon(Music()));
  add("icon_share", Icon(Share()));
  add("white", Plain(8, 8, Box(-1, -1, 9, 9)));
  // The corner starts at 1 and ends at 15, inside the border of 20, and 8 px remain in the middle
  // to stretch.
  add("round_rect", Plain(48, 48, RoundRect({24, 24}, {23, 23}, 14)), 20);
  add("circle", Plain(64, 64, Circle({32, 32}, 31)));
  add("glow", Glow());
  return out;
}

}  // namespace atlasgen
