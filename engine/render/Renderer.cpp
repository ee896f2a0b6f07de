#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "engine/render/AppLifecycle.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/Picture.h"
#include "engine/render/RectMask.h"
#include "engine/render/SoftwareCopies.h"
#include "engine/render/SoftwareTriangles.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Clamps first, so a channel above 1 saturates instead of wrapping round: 1.5 gives 255. The rest
// is rounded to nearest: 0.5 gives 127.5, which becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
std::int64_t Area(const SDL_Rect& r) { return std::int64_t(r.w) * r.h; }
bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Floats are compared exactly, so even a sub-pixel move counts as a change and gets drawn.
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && SameColor(a.color, b.color) &&
         a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// The clip rectangle counts only when both draws are clipped; in an unclipped draw it has no
// effect and may hold anything.
bool SameDraw(const RecordedDraw& a, const RecordedDraw& b) {
  return a.texture == b.texture && a.copy == b.copy && SameRect(a.src, b.src) && a.dst.x == b.dst.x &&
         a.dst.y == b.dst.y && a.dst.w == b.dst.w && a.dst.h == b.dst.h && SameColor(a.color, b.color) &&
         a.clipped == b.clipped && (!a.clipped || SameRect(a.clip, b.clip)) && a.indices == b.indices &&
         std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), b.vertices.end(), SameVertex);
}

// The pixels a draw can touch: its rectangle (or its triangles' bounds) rounded out by a pixel, cut to its
// clip. Empty when nothing of it can show.
SDL_Rect Bounds(const RecordedDraw& d) {
  float x0 = d.dst.x, y0 = d.dst.y, x1 = d.dst.x + d.dst.w, y1 = d.dst.y + d.dst.h;
  // Triangles are placed by their vertices, so their bounds replace the ones taken from dst.
  if (!d.copy && !d.vertices.empty()) {
    x0 = y0 = 1e9f;
    x1 = y1 = -1e9f;
    for (const SDL_Vertex& v : d.vertices) {
      x0 = std::min(x0, v.position.x);
      y0 = std::min(y0, v.position.y);
      x1 = std::max(x1, v.position.x);
      y1 = std::max(y1, v.position.y);
    }
  }
  constexpr float kFar = 1e6f;  // keeps the casts defined for any coordinate
  x0 = std::clamp(x0, -kFar, kFar);
  y0 = std::clamp(y0, -kFar, kFar);
  x1 = std::clamp(x1, -kFar, kFar);
  y1 = std::clamp(y1, -kFar, kFar);
  // Example: a rectangle from x 10.4 to 15.4 gives a left edge of 10 - 1 = 9 and a right edge of
  // 16 + 1 = 17, so r.w is 8. The spare pixel on each side leaves room for edge rounding and
  // smoothing.
  SDL_Rect r{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
  r.w = static_cast<int>(std::ceil(x1)) + 1 - r.x;
  r.h = static_cast<int>(std::ceil(y1)) + 1 - r.y;
  SDL_Rect cut{};
  if (r.w <= 0 || r.h <= 0) return {};
  if (d.clipped) return SDL_IntersectRect(&r, &d.clip, &cut) ? cut : SDL_Rect{};
  return r;
}

// The product is computed as int, so it can't overflow a byte, and the division rounds down: 200
// by 128 is 25600 / 255 = 100. A `by` of 255 leaves v unchanged.
std::uint8_t Modulate(std::uint8_t v, std::uint8_t by) { return static_cast<std::uint8_t>(v * by / 255); }

// The pixels `d` paints in one colour, cut to its clip, and that colour; nothing for any other draw.
std::optional<std::pair<SDL_Rect, SDL_Color>> OneColourRect(const RecordedDraw& d) {
  SDL_Rect r = CopyRect(d);
  SDL_Color c = d.color;
  if (d.copy && d.solid) {
    c = {Modulate(d.solidColor.r, d.color.r), Modulate(d.solidColor.g, d.color.g), Modulate(d.solidColor.b, d.color.b),
         Modulate(d.solidColor.a, d.color.a)};
  } else if (d.copy || !d.vertices.empty()) {
    return std::nullopt;
  } else if (float(r.x) != d.dst.x || float(r.y) != d.dst.y || float(r.w) != d.dst.w || float(r.h) != d.dst.h) {
    return std::nullopt;  // a fractional rectangle lands on pixels by SDL's rounding: only whole ones are sure
  }
  if (d.clipped && !SDL_IntersectRect(&r, &d.clip, &r)) r = {};
  return std::pair{r, c};
}

// The opaque fill the last of draws [begin, end) that covers all of `region`: what lies under it never shows,
// so drawing the region may start there. `end` when there is none.
std::size_t CoveringFill(const std::vector<RecordedDraw>& draws, std::size_t begin, std::size_t end,
                         const SDL_Rect& region) {
  for (std::size_t i = end; i-- > begin;) {
    const auto fill = OneColourRect(draws[i]);
    if (!fill || fill->second.a != 255) continue;
    const SDL_Rect& r = fill->first;
    if (r.x <= region.x && r.y <= region.y && r.x + r.w >= region.x + region.w && r.y + r.h >= region.y + region.h)
      return i;
  }
  return end;
}

}  // namespace

int Renderer::ExecuteDraws(const std::vector<RecordedDraw>& draws, const std::vector<PrescaledCopy>& prescaled,
                           const SDL_Rect* region, std::size_t begin, std::size_t end) {
  SDL_Renderer* renderer = renderer_;
  end = std::min(end, draws.size());
  int calls = 0;
  bool clipped = false;
  SDL_Rect clip{};
  std::vector<SDL_Vertex>& vertices = batchVertices_;
  std::vector<int>& indices = batchIndices_;
  // The clip a draw is cut to: its own, narrowed to the region being drawn again.
  auto clipOf = [region](const RecordedDraw& d, SDL_Rect& out) {
    if (!region) {
      out = d.clip;
      return d.clipped;
    }
    if (!d.clipped) {
      out = *region;
    } else if (!SDL_IntersectRect(&d.clip, region, &out)) {
      out = {};
    }
    return true;
  };
  SDL_RenderSetClipRect(renderer, nullptr);
  for (std::size_t i = begin; i < end; ++i) {
    const RecordedDraw& d = draws[i];
    if (region) {
      SDL_Rect bounds{0, 0, -1, -1};
      if (&draws == drawBounds_.of && i < drawBounds_.rects.size()) {
        SDL_Rect& known = drawBounds_.rects[i];
        if (known.w < 0) known = Bounds(d);
        bounds = known;
      } else {
        bounds = Bounds(d);
      }
      if (!SDL_HasIntersection(&bounds, region)) continue;
    }
    SDL_Rect want{};
    const bool wantClip = clipOf(d, want);
    if (wantClip && SDL_RectEmpty(&want)) continue;
    if (wantClip != clipped || (wantClip && !SameRect(want, clip))) {
      SDL_RenderSetClipRect(renderer, wantClip ? &want : nullptr);
      clipped = wantClip;
      clip = want;
    }
    ++calls;
    if (d.copy && d.solid) {
      // One colour throughout: a fill draws the same pixels, and an opaque one needs no blending.
      const SDL_Color c{Modulate(d.solidColor.r, d.color.r), Modulate(d.solidColor.g, d.color.g),
                        Modulate(d.solidColor.b, d.color.b), Modulate(d.solidColor.a, d.color.a)};
      if (c.a == 0) continue;
      if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      const SDL_Rect dst = CopyRect(d);
      SDL_RenderFillRect(renderer, &dst);
      if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      continue;
    }
    if (d.copy) {
      if (i < prescaled.size() && prescaled[i].texture) {
        if (directTarget_ && BlitDirectly(prescaled[i].texture, nullptr, prescaled[i].at, wantClip ? &want : nullptr))
          continue;
        SDL_RenderCopy(renderer, prescaled[i].texture, nullptr, &prescaled[i].at);
        continue;
      }
      const SDL_Rect dst = CopyRect(d);
      if (directTarget_ && CopyDirectly(d, dst, wantClip ? &want : nullptr)) continue;
      SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
      SDL_SetTextureAlphaMod(d.texture, d.color.a);
      SDL_RenderCopy(renderer, d.texture, &d.src, &dst);
      continue;
    }
    if (d.vertices.empty()) {
      if (d.color.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, d.color.r, d.color.g, d.color.b, d.color.a);
      SDL_RenderFillRectF(renderer, &d.dst);
      if (d.color.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      continue;
    }
    vertices.assign(d.vertices.begin(), d.vertices.end());
    indices.assign(d.indices.begin(), d.indices.end());
    const std::size_t first = i;
    for (; i + 1 < end; ++i) {
      const RecordedDraw& next = draws[i + 1];
      SDL_Rect nextClip{};
      const bool nextClipped = clipOf(next, nextClip);
      if (next.copy || next.vertices.empty() || next.texture != d.texture || nextClipped != wantClip ||
          (wantClip && !SameRect(nextClip, want)))
        break;
      const int base = static_cast<int>(vertices.size());
      vertices.insert(vertices.end(), next.vertices.begin(), next.vertices.end());
      for (int index : next.indices) indices.push_back(base + index);
    }
    if (directTarget_ && d.texture) {
      // Draw by draw, in order: each blended onto the frame directly where it can be, by SDL where not.
      SDL_RenderFlush(renderer);
      const SDL_Surface* texels = context_->PixelsOf(d.texture);
      for (std::size_t k = first; k <= i; ++k) {
        const RecordedDraw& e = draws[k];
        const int n = static_cast<int>(e.indices.size());
        if (BlendSoftwareTriangles(directTarget_, wantClip ? want : DirectArea(), texels, e.vertices.data(),
                                   e.indices.data(), n))
          continue;
        if (SDL_RenderGeometry(renderer, e.texture, e.vertices.data(), static_cast<int>(e.vertices.size()),
                               e.indices.data(), n) != 0) {
          spdlog::debug("geometry not drawn: {}", SDL_GetError());
        }
        SDL_RenderFlush(renderer);
      }
      continue;
    }
    if (SDL_RenderGeometry(renderer, d.texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0) {
      spdlog::debug("geometry not drawn: {}", SDL_GetError());
    }
  }
  return calls;
}

namespace {

// Runs `draw` on the pixels of `texture`, locked, where the renderer may blend them onto the frame itself (a
// streaming texture that blends), after what SDL has queued; false, with nothing drawn, where it may not or `draw`
// declines.
template <class Draw>
bool DrawFromTexels(SDL_Renderer* renderer, SDL_Texture* texture, Draw&& draw) {
  Texels texels;
  int access = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  if (SDL_QueryTexture(texture, &texels.format, &access, &texels.w, &texels.h) != 0 ||
      access != SDL_TEXTUREACCESS_STREAMING || SDL_GetTextureBlendMode(texture, &blend) != 0 ||
      blend != SDL_BLENDMODE_BLEND)
    return false;
  SDL_RenderFlush(renderer);
  void* pixels = nullptr;
  if (SDL_LockTexture(texture, nullptr, &pixels, &texels.pitch) != 0) return false;
  texels.pixels = pixels;
  const bool drawn = draw(texels);
  SDL_UnlockTexture(texture);
  return drawn;
}

}  // namespace

bool Renderer::BlitDirectly(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst, const SDL_Rect* clip) {
  Uint8 r = 0, g = 0, b = 0, a = 0;
  if (SDL_GetTextureColorMod(texture, &r, &g, &b) != 0 || SDL_GetTextureAlphaMod(texture, &a) != 0 ||
      (r & g & b & a) != 255)
    return false;
  return DrawFromTexels(renderer_, texture, [&](const Texels& texels) {
    const SDL_Rect from = src ? *src : SDL_Rect{0, 0, texels.w, texels.h};
    if (from.w != dst.w || from.h != dst.h) return false;
    return BlitSoftwareCopy(directTarget_, clip ? *clip : DirectArea(), texels, from, dst.x, dst.y);
  });
}

bool Renderer::CopyDirectly(const RecordedDraw& d, const SDL_Rect& dst, const SDL_Rect* clip) {
  if (d.color.r == 255 && d.color.g == 255 && d.color.b == 255 && d.color.a == 255) {
    SDL_SetTextureColorMod(d.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(d.texture, 255);
    return BlitDirectly(d.texture, &d.src, dst, clip);
  }
  return DrawFromTexels(renderer_, d.texture, [&](const Texels& texels) {
    const Stretched stretched = [this, &d](const Texels& t, const SDL_Rect& src, int w, int h) {
      return StretchedCopy(d.texture, t, src, w, h);
    };
    return BlendSoftwareCopy(directTarget_, clip ? *clip : DirectArea(), texels, d.src, dst, d.color, stretched);
  });
}

std::size_t Renderer::StretchKeyHash::operator()(const StretchKey& k) const {
  std::size_t h = std::hash<const void*>()(k.texture);
  for (int v : {k.x, k.y, k.w, k.h, k.dw, k.dh}) h = h * 1000003u ^ static_cast<std::size_t>(v);
  return h;
}

const std::uint32_t* Renderer::StretchedCopy(SDL_Texture* texture, const Texels& texels, const SDL_Rect& src, int w,
                                             int h) {
  const StretchKey key{texture, src.x, src.y, src.w, src.h, w, h};
  auto it = stretches_.find(key);
  if (it == stretches_.end()) {
    // Stretched for this draw alone the first time; kept once it is drawn again, as a fade draws it frame after frame.
    stretches_.emplace(key, Stretch{{}, framesDrawn_});
    return StretchLikeSdl(texels, src, w, h, stretchScratch_) ? stretchScratch_.data() : nullptr;
  }
  it->second.lastUsed = framesDrawn_;
  if (!it->second.pixels.empty()) return it->second.pixels.data();
  constexpr std::size_t kMaxStretchBytes = 8u << 20;
  if (stretchBytes_ + std::size_t(w) * std::size_t(h) * 4 > kMaxStretchBytes) {
    AgeStretches(true);
    it = stretches_.emplace(key, Stretch{{}, framesDrawn_}).first;
  }
  std::vector<std::uint32_t>& pixels = it->second.pixels;
  if (!StretchLikeSdl(texels, src, w, h, pixels)) {
    pixels.clear();
    return nullptr;
  }
  stretchBytes_ += pixels.size() * 4;
  return pixels.data();
}

void Renderer::AgeStretches(bool texturesDropped) {
  std::erase_if(stretches_, [this, texturesDropped](const auto& entry) {
    if (!texturesDropped && entry.second.lastUsed >= framesDrawn_ - 1) return false;
    stretchBytes_ -= entry.second.pixels.size() * 4;
    return true;
  });
}

namespace {

// A quick filter for ChangedAreas, not proof of equality: texture coordinates, vertex colours and
// indices are left out, and SameDraw settles those when hashes match. Anything added here must
// also be compared by SameDraw, or equal draws would look changed. That is why an unclipped draw
// mixes zeros for its clip.
std::size_t DrawHash(const RecordedDraw& d) {
  std::size_t h = std::hash<const void*>()(d.texture) ^ (d.copy ? 0x9e3779b9u : 0);
  auto mix = [&h](std::size_t v) { h = (h ^ v) * 1099511628211ull; };
  auto mixFloat = [&mix](float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    mix(bits);
  };
  for (int v : {d.src.x, d.src.y, d.src.w, d.src.h, d.clipped ? d.clip.x : 0, d.clipped ? d.clip.y : 0,
                d.clipped ? d.clip.w : 0, d.clipped ? d.clip.h : 0})
    mix(static_cast<std::size_t>(v));
  for (float f : {d.dst.x, d.dst.y, d.dst.w, d.dst.h}) mixFloat(f);
  mix(static_cast<std::size_t>(d.color.r) << 24 | d.color.g << 16 | d.color.b << 8 | d.color.a);
  for (const SDL_Vertex& v : d.vertices) {
    mixFloat(v.position.x);
    mixFloat(v.position.y);
  }
  return h;
}

// Adds `r` to a short list of rectangles, merged with one where drawing the two as one costs no more than
// drawing them apart: each rectangle drawn walks the draws and sets each up again, worth this many pixels.
constexpr std::int64_t kAreaOverheadPixels = 2048;
void AddArea(std::vector<SDL_Rect>& areas, SDL_Rect r) {
  if (SDL_RectEmpty(&r)) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < areas.size(); ++i) {
      SDL_Rect both{};
      SDL_UnionRect(&areas[i], &r, &both);
      if (Area(both) <= Area(areas[i]) + Area(r) + kAreaOverheadPixels) {
        r = both;
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  areas.push_back(r);
  constexpr std::size_t kMaxAreas = 12;
  if (areas.size() > kMaxAreas) {
    SDL_Rect all = areas.front();
    for (const SDL_Rect& a : areas) SDL_UnionRect(&all, &a, &all);
    areas.assign(1, all);
  }
}

// Where two frames' draw lists differ: the draws of either list that the other does not have in the
// same order, and those drawn another way (a copy that has just been prescaled lands on whole pixels).
// A draw of both lists whose neighbours changed is drawn again inside those areas only.
std::vector<SDL_Rect> ChangedAreas(std::span<const RecordedDraw> before, const std::vector<bool>& prescaledBefore,
                                   std::span<const RecordedDraw> after, std::span<const PrescaledCopy> prescaled) {
  std::vector<std::size_t> hb(before.size()), ha(after.size());
  for (std::size_t i = 0; i < before.size(); ++i) hb[i] = DrawHash(before[i]);
  for (std::size_t j = 0; j < after.size(); ++j) ha[j] = DrawHash(after[j]);
  auto same = [&](std::size_t i, std::size_t j) { return hb[i] == ha[j] && SameDraw(before[i], after[j]); };
  std::vector<SDL_Rect> areas;
  std::size_t i = 0, j = 0;
  constexpr std::size_t kLookAhead = 64;
  while (i < before.size() && j < after.size()) {
    if (same(i, j)) {
      const bool was = i < prescaledBefore.size() && prescaledBefore[i];
      if (was != (prescaled[j].texture != nullptr)) AddArea(areas, Bounds(after[j]));
      ++i;
      ++j;
      continue;
    }
    // The nearest place where the lists agree again: the fewest draws skipped on both sides.
    std::size_t skipB = before.size() - i, skipA = after.size() - j;
    for (std::size_t k = 1; k <= kLookAhead && skipB + skipA > k; ++k) {
      bool found = false;
      for (std::size_t b = 0; b <= k; ++b) {
        const std::size_t a = k - b;
        if (i + b < before.size() && j + a < after.size() && same(i + b, j + a)) {
          skipB = b;
          skipA = a;
          found = true;
          break;
        }
      }
      if (found) break;
    }
    for (std::size_t n = 0; n < skipB; ++n) AddArea(areas, Bounds(before[i + n]));
    for (std::size_t n = 0; n < skipA; ++n) AddArea(areas, Bounds(after[j + n]));
    i += skipB;
    j += skipA;
  }
  for (; i < before.size(); ++i) AddArea(areas, Bounds(before[i]));
  for (; j < after.size(); ++j) AddArea(areas, Bounds(after[j]));
  return areas;
}

// SDL scales a copy cut by a clip from a source rectangle of its own, rounded: the pixels inside differ from those
// of the whole copy. So a changed area takes in every scaled copy drawn by SDL (one not prescaled) that it cuts.
std::vector<SDL_Rect> WholeScaledCopies(std::vector<SDL_Rect> areas, std::span<const RecordedDraw> draws,
                                        std::span<const PrescaledCopy> prescaled) {
  for (bool grown = true; grown;) {
    grown = false;
    std::vector<SDL_Rect> out;
    for (SDL_Rect a : areas) {
      for (std::size_t i = 0; i < draws.size(); ++i) {
        const RecordedDraw& d = draws[i];
        if (!d.copy || d.solid || (i < prescaled.size() && prescaled[i].texture)) continue;
        const SDL_Rect dst = CopyRect(d);
        if (dst.w == d.src.w && dst.h == d.src.h) continue;
        const SDL_Rect b = Bounds(d);
        SDL_Rect both{};
        if (!SDL_HasIntersection(&a, &b)) continue;
        SDL_UnionRect(&a, &b, &both);
        if (SameRect(both, a)) continue;
        a = both;
        grown = true;
      }
      AddArea(out, a);
    }
    areas = std::move(out);
  }
  return areas;
}

}  // namespace

bool Renderer::FrameLook::operator==(const FrameLook& o) const {
  return width == o.width && height == o.height && view.x == o.view.x && view.y == o.view.y && view.w == o.view.w &&
         view.h == o.view.h && SameColor(clear, o.clear) && SameColor(bars, o.bars);
}

Renderer::~Renderer() { Release(); }

void Renderer::Adopt(SDL_Renderer* renderer) {
  renderer_ = renderer;
  if (!renderer_) return;
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  context_ = std::make_unique<RenderContext>(renderer_, ownCamera_);
  context_->SetDefaultFont(defaultFont_);
}

void Renderer::Release() {
  DropKeptLayers();
  stretches_.clear();
  stretchBytes_ = 0;
  context_.reset();  // its textures belong to the SDL renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

std::uint32_t Renderer::FramePixelFormat() const {
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.num_texture_formats > 0)
    return info.texture_formats[0];
  return SDL_PIXELFORMAT_ARGB8888;
}

// Gives 0 when there is no renderer, as does OutputHeight.
int Renderer::OutputWidth() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int Renderer::OutputHeight() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

// Works before or after Adopt: the font is remembered, and Adopt hands it to the context it
// creates.
void Renderer::SetDefaultFont(std::filesystem::path font) {
  defaultFont_ = std::move(font);
  if (context_) context_->SetDefaultFont(defaultFont_);
}

bool Renderer::RenderFrame(World& world) {
  if (!renderer_) return false;
  Camera* camera = world.Service<Camera>();
  if (!camera) camera = &ownCamera_;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (camera->WindowWidth() != w || camera->WindowHeight() != h) camera->SetViewport(w, h);

  context_->SetCamera(*camera);
  context_->BeginFrame();
  const Vec2 origin = camera->ViewportOrigin(), size = camera->ViewportSize();
  // Nothing spills onto the bars.
  const SDL_Rect clip{static_cast<int>(std::floor(origin.x)), static_cast<int>(std::floor(origin.y)),
                      static_cast<int>(std::ceil(size.x)), static_cast<int>(std::ceil(size.y))};
  context_->SetClip(&clip);
  for (const auto& child : world.Root().Children()) DrawTree(*child, Affine2{}, 1);
  context_->EndFrame();

  FrameLook look;
  look.width = w;
  look.height = h;
  look.view = {origin.x, origin.y, size.x, size.y};
  look.clear = {Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), 255};
  look.bars = {Byte(barColor.r), Byte(barColor.g), Byte(barColor.b), 255};
  std::vector<RecordedDraw>& draws = context_->Draws();
  stats_ = context_->Stats();
  const bool dropped = context_->TakeTexturesDropped();
  // How many of the first draws are the last frame's: all of them is a frame not drawn again, fewer the layers that
  // stood still.
  std::size_t same = 0;
  if (!stale_ && !dropped && look == lastLook_) {
    const std::size_t n = std::min(draws.size(), lastDraws_.size());
    while (same < n && SameDraw(draws[same], lastDraws_[same])) ++same;
  }
  if (!stale_ && !dropped && look == lastLook_ && same == draws.size() && same == lastDraws_.size()) {
    stats_.skipped = true;
    if (kept_.texture && ++kept_.idle > kKeptIdleFrames) DropKeptLayers();
    return false;
  }
  ++framesDrawn_;
  AgeStretches(dropped);
  // Scaled copies are made before the frame is begun: they draw into textures of their own.
  prescaled_.assign(draws.size(), PrescaledCopy{});
  for (std::size_t i = 0; i < draws.size(); ++i) prescaled_[i] = context_->Prescaled(draws[i]);
  // Each area drawn again asks the draws whether they reach there: each works its bounds out once.
  drawBounds_.of = &draws;
  drawBounds_.rects.assign(draws.size(), SDL_Rect{0, 0, -1, -1});
  const SDL_Rect viewRect{static_cast<int>(std::floor(look.view.x)), static_cast<int>(std::floor(look.view.y)),
                          static_cast<int>(std::ceil(look.view.w)), static_cast<int>(std::ceil(look.view.h))};
  // A frame that keeps its pixels needs only the parts that changed drawn again, unless that is most of it.
  std::vector<SDL_Rect> areas;
  const bool continues = KeepsFrame() && !stale_ && !dropped && look == lastLook_;
  if (continues) {
    areas = WholeScaledCopies(ChangedAreas(lastDraws_, lastPrescaled_, draws, prescaled_), draws, prescaled_);
    std::int64_t area = 0;
    for (SDL_Rect& a : areas) {
      if (!SDL_IntersectRect(&a, &viewRect, &a)) a = {};
      area += Area(a);
    }
    if (area * 10 > Area(viewRect) * 6) areas.clear();
    stats_.partial = !areas.empty();
  }
  // Where this frame first differs from the last, counted from the start: the layers below it stood still.
  std::size_t still = 0;
  if (continues) {
    while (still < same &&
           (still < lastPrescaled_.size() && lastPrescaled_[still]) == (prescaled_[still].texture != nullptr))
      ++still;
  }
  stillLayers_[0] = stillLayers_[1];
  stillLayers_[1] = still;
  if (stats_.partial) {
    UpdateKeptLayers(draws, viewRect, areas);
  } else {
    DropKeptLayers();
  }
  directTarget_ = FrameSurface();
  const std::size_t top = kept_.texture ? kept_.draws.size() : 0;  // the first draw not in the kept picture
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (stats_.partial) {
    stats_.keptLayers = static_cast<int>(top);
    for (const SDL_Rect& a : areas) {
      if (SDL_RectEmpty(&a)) continue;
      std::size_t from = CoveringFill(draws, top, draws.size(), a);
      if (from == draws.size()) {
        from = top;
        SDL_RenderSetClipRect(renderer_, &a);
        if (kept_.texture) {
          SDL_RenderCopy(renderer_, kept_.texture, &a, &a);
        } else {
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
          SDL_SetRenderDrawColor(renderer_, look.clear.r, look.clear.g, look.clear.b, 255);
          SDL_RenderFillRect(renderer_, &a);
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
          from = FillFirstOverClear(draws, from, draws.size(), a, look.clear);
        }
      }
      stats_.geometry += ExecuteDraws(draws, prescaled_, &a, from, draws.size());
      stats_.redrawnPixels += Area(a);
    }
  } else {
    std::size_t from = 1;
    if (!ClearToFirstLayer(draws, look, w, h)) {
      ClearFrame(look, w, h);
      from = look.Bars(w, h) ? 0 : FillFirstOverClear(draws, 0, draws.size(), viewRect, look.clear);
    }
    stats_.geometry = ExecuteDraws(draws, prescaled_, nullptr, from, draws.size());
    stats_.redrawnPixels = std::int64_t(w) * h;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderFlush(renderer_);
  drawBounds_.of = nullptr;
  std::swap(lastDraws_, draws);
  lastPrescaled_.assign(prescaled_.size(), false);
  for (std::size_t i = 0; i < prescaled_.size(); ++i) lastPrescaled_[i] = prescaled_[i].texture != nullptr;
  lastLook_ = look;
  stale_ = false;
  return true;
}

void Renderer::ClearFrame(const FrameLook& look, int w, int h) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (look.Bars(w, h)) {
    SDL_SetRenderDrawColor(renderer_, look.bars.r, look.bars.g, look.bars.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);  // opaque: no need to blend
    SDL_SetRenderDrawColor(renderer_, look.clear.r, look.clear.g, look.clear.b, 255);
    SDL_RenderFillRectF(renderer_, &look.view);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  } else {
    SDL_SetRenderDrawColor(renderer_, look.clear.r, look.clear.g, look.clear.b, 255);
    SDL_RenderClear(renderer_);
  }
}

std::size_t Renderer::FillFirstOverClear(const std::vector<RecordedDraw>& draws, std::size_t from, std::size_t end,
                                         const SDL_Rect& area, SDL_Color clear) {
  if (from >= std::min(end, draws.size())) return from;
  const auto fill = OneColourRect(draws[from]);
  if (!fill || fill->second.a == 255) return from;  // opaque fills need no blending anyway
  SDL_Rect r{};
  if (fill->second.a == 0 || !SDL_IntersectRect(&fill->first, &area, &r)) return from + 1;  // draws nothing here
  const std::optional<SDL_Color> c = BlendedOver(clear, fill->second);
  if (!c) return from;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c->r, c->g, c->b, 255);
  SDL_RenderFillRect(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return from + 1;
}

bool Renderer::ClearToFirstLayer(const std::vector<RecordedDraw>& draws, const FrameLook& look, int w, int h) {
  if (draws.empty() || look.Bars(w, h)) return false;
  const auto fill = OneColourRect(draws.front());
  if (!fill || fill->second.a == 0) return false;
  const SDL_Rect all{0, 0, w, h};
  SDL_Rect r{};
  if (!SDL_IntersectRect(&fill->first, &all, &r) || Area(r) * 2 < Area(all)) return false;
  const std::optional<SDL_Color> c = fill->second.a == 255 ? fill->second : BlendedOver(look.clear, fill->second);
  if (!c) return false;
  FrameLook cleared = look;
  cleared.clear = *c;
  ClearFrame(cleared, w, h);
  // What the layer leaves uncovered keeps the clear colour.
  const SDL_Rect strips[4] = {
      {0, 0, w, r.y}, {0, r.y + r.h, w, h - r.y - r.h}, {0, r.y, r.x, r.h}, {r.x + r.w, r.y, w - r.x - r.w, r.h}};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, look.clear.r, look.clear.g, look.clear.b, 255);
  for (const SDL_Rect& strip : strips) {
    if (!SDL_RectEmpty(&strip)) SDL_RenderFillRect(renderer_, &strip);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

std::optional<SDL_Color> Renderer::BlendedOver(SDL_Color under, SDL_Color over) {
  if (!software_) return std::nullopt;  // a GPU may round its blend apart from any colour worked out here
  auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  for (const BlendMemo& m : blends_) {
    if (m.known && same(m.under, under) && same(m.over, over)) return m.result;
  }
  // SDL blends one pixel here exactly as it blends every pixel of the fill, on the frame's own format.
  const std::uint32_t format = FramePixelFormat();
  if (SDL_BYTESPERPIXEL(format) != 4) return std::nullopt;
  SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, format);
  SDL_Renderer* blender = pixel ? SDL_CreateSoftwareRenderer(pixel) : nullptr;
  std::optional<SDL_Color> result;
  if (blender) {
    SDL_SetRenderDrawColor(blender, under.r, under.g, under.b, 255);
    SDL_RenderClear(blender);
    SDL_SetRenderDrawBlendMode(blender, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(blender, over.r, over.g, over.b, over.a);
    SDL_RenderFillRect(blender, nullptr);
    SDL_RenderFlush(blender);
    SDL_Color c{0, 0, 0, 255};
    SDL_GetRGB(*static_cast<const std::uint32_t*>(pixel->pixels), pixel->format, &c.r, &c.g, &c.b);
    result = c;
    SDL_DestroyRenderer(blender);
    blends_[nextBlend_++ % blends_.size()] = {true, under, over, c};
  }
  if (pixel) SDL_FreeSurface(pixel);
  return result;
}

void Renderer::DropKeptLayers() {
  if (kept_.texture) SDL_DestroyTexture(kept_.texture);
  kept_ = {};
}

void Renderer::UpdateKeptLayers(const std::vector<RecordedDraw>& draws, const SDL_Rect& viewRect,
                                std::vector<SDL_Rect>& frameAreas) {
  directTarget_ = nullptr;  // it draws into the picture
  const std::span<const RecordedDraw> all(draws);
  if (kept_.texture) {
    const std::size_t n = kept_.draws.size();
    bool same = draws.size() >= n;
    for (std::size_t i = 0; same && i < n; ++i) {
      same = SameDraw(draws[i], kept_.draws[i]) && kept_.prescaled[i] == (prescaled_[i].texture != nullptr);
    }
    // Kept only while what changes lies above it: a frame of changes below it alone is not what it is for.
    kept_.idle = stillLayers_[1] >= n ? 0 : kept_.idle + 1;
    if (kept_.idle > kKeptIdleFrames) {
      DropKeptLayers();
      return;
    }
    if (same) return;
    // Something under the moving layers changed too (a preview under a held piece): drawn into the picture.
    std::vector<SDL_Rect> areas;
    if (draws.size() >= n) {
      areas =
          WholeScaledCopies(ChangedAreas(kept_.draws, kept_.prescaled, all.first(n), std::span(prescaled_).first(n)),
                            all.first(n), std::span(prescaled_).first(n));
    }
    std::int64_t area = 0;
    for (SDL_Rect& a : areas) {
      if (!SDL_IntersectRect(&a, &viewRect, &a)) a = {};
      area += Area(a);
    }
    if (draws.size() < n || area * 4 > Area(viewRect)) {
      DropKeptLayers();
    } else {
      // Drawn on the frame, where copies and triangles blend directly, then copied into the picture: the frame's
      // areas are drawn again over it afterwards. The picture has the frame's format, so the pixels are the same.
      SDL_Surface* frame = FrameSurface();
      std::uint32_t format = 0;
      if (frame && frame->format->BytesPerPixel == 4 &&
          SDL_QueryTexture(kept_.texture, &format, nullptr, nullptr, nullptr) == 0 && format == frame->format->format &&
          SDL_SetRenderTarget(renderer_, nullptr) == 0)
        directTarget_ = frame;
      if (!directTarget_) SDL_SetRenderTarget(renderer_, kept_.texture);
      for (const SDL_Rect& a : areas) {
        if (SDL_RectEmpty(&a)) continue;
        std::size_t from = CoveringFill(draws, 0, n, a);
        if (from == n) {
          from = 0;
          SDL_RenderSetClipRect(renderer_, &a);
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
          SDL_SetRenderDrawColor(renderer_, lastLook_.clear.r, lastLook_.clear.g, lastLook_.clear.b, 255);
          SDL_RenderFillRect(renderer_, &a);
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
          from = FillFirstOverClear(draws, from, n, a, lastLook_.clear);
        }
        stats_.geometry += ExecuteDraws(draws, prescaled_, &a, from, n);
        stats_.keptPixels += Area(a);
      }
      SDL_RenderSetClipRect(renderer_, nullptr);
      if (directTarget_) {
        SDL_RenderFlush(renderer_);
        for (const SDL_Rect& a : areas) {
          if (SDL_RectEmpty(&a)) continue;
          const auto* at = static_cast<const std::uint8_t*>(frame->pixels) + a.y * frame->pitch + a.x * 4;
          if (SDL_UpdateTexture(kept_.texture, &a, at, frame->pitch) != 0) {
            spdlog::debug("kept picture not updated: {}", SDL_GetError());
            DropKeptLayers();
            break;
          }
          // Drawn over again this frame, even should the frame's own changes not reach there.
          const bool inside = std::any_of(frameAreas.begin(), frameAreas.end(), [&a](const SDL_Rect& f) {
            SDL_Rect both{};
            return SDL_IntersectRect(&f, &a, &both) && SameRect(both, a);
          });
          if (!inside) AddArea(frameAreas, a);
        }
        directTarget_ = nullptr;
        if (!kept_.texture) return;
      }
      SDL_SetRenderTarget(renderer_, nullptr);
      kept_.draws.assign(draws.begin(), draws.begin() + static_cast<std::ptrdiff_t>(n));
      for (std::size_t i = 0; i < n; ++i) kept_.prescaled[i] = prescaled_[i].texture != nullptr;
      return;
    }
  }
  // Two frames running changed nothing below the same draw: a drag, a moving piece over a still screen. The
  // layers below are kept as one picture, so a changed area is one copy of it plus what moves on top.
  const std::size_t still = stillLayers_[1];
  if (still < kMinKeptLayers || stillLayers_[0] != still || still > draws.size()) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Texture* texture = SDL_CreateTexture(renderer_, FramePixelFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
  if (!texture) return;  // frames are drawn in full instead
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  if (SDL_SetRenderTarget(renderer_, texture) != 0) {
    SDL_DestroyTexture(texture);
    return;
  }
  ClearFrame(lastLook_, w, h);
  const std::size_t from = lastLook_.Bars(w, h) ? 0 : FillFirstOverClear(draws, 0, still, viewRect, lastLook_.clear);
  stats_.geometry += ExecuteDraws(draws, prescaled_, nullptr, from, still);
  stats_.keptPixels += std::int64_t(w) * h;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  kept_.texture = texture;
  kept_.bytes = std::size_t(w) * h * 4;
  kept_.draws.assign(draws.begin(), draws.begin() + static_cast<std::ptrdiff_t>(still));
  kept_.prescaled.assign(still, false);
  for (std::size_t i = 0; i < still; ++i) kept_.prescaled[i] = prescaled_[i].texture != nullptr;
}

void Renderer::Replay(const std::vector<RecordedDraw>& draws) {
  if (!renderer_) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), 255);
  SDL_RenderClear(renderer_);
  directTarget_ = FrameSurface();
  ExecuteDraws(draws, prescaled_, nullptr, 0, draws.size());
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderFlush(renderer_);
}

void Renderer::DrawTree(SceneObject& object, const Affine2& parentMatrix, float alpha) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  const Affine2 matrix = parentMatrix * object.LocalMatrix();
  bool drawn = false, masked = false;
  for (const auto& c : object.Components()) {
    switch (c->Role()) {
      case Component::DrawRole::Group:
        if (c->Enabled()) alpha *= std::clamp(static_cast<const CanvasGroup&>(*c).alpha, 0.0f, 1.0f);
        break;
      case Component::DrawRole::Graphic:
        drawn = drawn || c->IsActiveAndEnabled();
        break;
      case Component::DrawRole::Mask:
        masked = masked || c->IsActiveAndEnabled();
        break;
      case Component::DrawRole::None:
        break;
    }
  }
  if (alpha <= 0) return;  // nothing under a fully faded group can show
  if (drawn) {
    context_->SetObjectQuad({matrix, object.RectMin(), object.RectSize()});
    for (const auto& c : object.Components()) {
      if (c->Role() != Component::DrawRole::Graphic || !c->IsActiveAndEnabled()) continue;
      context_->SetAlpha(alpha);
      ++context_->Stats().graphics;
      static_cast<Graphic&>(*c).Draw(*context_);
    }
  }
  if (!masked) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawTree(*object.Child(i), matrix, alpha);
    return;
  }
  // The rectangle's screen bounds, narrowed by any mask around this one.
  const Camera& camera = context_->GetCamera();
  const Vec2 min = object.RectMin(), size = object.RectSize();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Vec2 corner : {min, min + Vec2{size.x, 0}, min + Vec2{0, size.y}, min + size}) {
    const Vec2 p = camera.WorldToScreen(matrix.Apply(corner));
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // The frame always clips to the view, so there is an outer rectangle.
  const SDL_Rect outer = context_->Clip();
  SDL_Rect inner{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                 static_cast<int>(std::ceil(x1 - x0)), static_cast<int>(std::ceil(y1 - y0))};
  SDL_Rect clip{};
  if (!SDL_IntersectRect(&outer, &inner, &clip)) return;  // nothing of the children can show
  context_->SetClip(&clip);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawTree(*object.Child(i), matrix, alpha);
  context_->SetClip(&outer);
}

bool Renderer::SaveFrame(const std::filesystem::path& file) {
  if (!renderer_) {
    spdlog::error("frame not saved to {}: no renderer", file.string());
    return false;
  }
  const int w = OutputWidth(), h = OutputHeight();
  // RGBA32 means bytes in the order R, G, B, A on any platform; the read below asks for the same
  // format.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok =
      surface && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
  if (!ok) spdlog::error("frame not saved to {}: {}", file.string(), SDL_GetError());
  ok = ok && Picture::SavePng(surface, file);
  // Reached on failure as well; SDL accepts a null surface here.
  SDL_FreeSurface(surface);
  return ok;
}

void Renderer::Install(World& world) {
  if (!world.Service<Camera>()) world.Provide(std::make_unique<Camera>());
  if (!world.Service<AppLifecycle>()) world.Provide(std::make_unique<AppLifecycle>());
  // The renderer is looked up on each run rather than captured, so the service may be provided
  // after Install, and a world without one draws nothing.
  world.AddSystem(FramePhase::Render, [](World& w) {
    if (Renderer* renderer = w.Service<Renderer>(); renderer && renderer->drawEveryFrame) {
      // A skipped frame isn't presented: nothing new was drawn, and flipping a window's buffers
      // could bring up stale contents.
      if (renderer->RenderFrame(w)) renderer->Present();
    }
  });
}

}  // namespace engine
