/*
 * Collects a frame's sprites, rectangles and texts as RecordedDraw entries, and caches the
 * textures, text pictures, fonts and prescaled copies they need. BeginFrame empties the list and
 * from time to time drops stale cache entries. The draw methods map local quads to window pixels
 * through the camera and append entries that carry the current clip, as plain copies or fills
 * where possible and as triangles otherwise. EndFrame adds the list to a recording if one is set.
 * The frame counter is what ages the caches. The SDL renderer must outlive this object, whose
 * destructor destroys textures made on it.
 */
#include "engine/render/RenderContext.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/Picture.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// The largest font size, in pixels, a text is rasterised at. Texts are laid out by the pixel size
// of their picture, so one that asks for 600 appears at 512 on screen.
constexpr int kMaxTextPixels = 512;
// Longer texts are cut, and a text whose picture would be larger than this on a side is not drawn:
// SDL_ttf and the software renderer fail, or worse, on pictures of many million pixels.
constexpr std::size_t kMaxTextBytes = 4096;
constexpr std::int64_t kMaxTextSide = 8192;

// The longest start of `text` of at most `limit` bytes that does not split a UTF-8 character.
std::string_view Utf8Prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte left out. While it is a continuation byte (10xxxxxx) the cut lies
  // inside a character and moves back: cutting an "a" and a two-byte letter at 2 leaves just the
  // "a".
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}
constexpr std::int64_t kTextKeepFrames = 300;  // a text unseen this long is rasterised again when needed
constexpr int kCornerSegments = 6;
constexpr std::int64_t kScaledKeepFrames = 60;
constexpr std::size_t kMaxScaled = 512;
// Prescaled copies beyond this are drawn the slow way instead.
constexpr std::size_t kMaxScaledBytes = 6u << 20;

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c, float alpha) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(std::clamp(c.a, 0.0f, 1.0f) * alpha)};
}

// Local point to world, then to window pixels, where y points down. The texture coordinates can
// stay 0 for untextured shapes.
SDL_Vertex Vertex(const Camera& camera, const Affine2& world, Vec2 local, SDL_Color color, float u = 0, float v = 0) {
  const Vec2 s = camera.WorldToScreen(world.Apply(local));
  return {{s.x, s.y}, color, {u, v}};
}

// Drawn without rotation or mirroring, so a plain copy does.
bool Upright(const Quad& q) {
  // Tested exactly against 0: even a slight rotation goes the triangle way. Negative scales and
  // sizes are mirrorings, which a copy rectangle cannot express.
  return q.world.b == 0 && q.world.c == 0 && q.world.a > 0 && q.world.d > 0 && q.size.x > 0 && q.size.y > 0;
}

int WrappedAlign(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return TTF_WRAPPED_ALIGN_RIGHT;
    default:
      return TTF_WRAPPED_ALIGN_CENTER;
  }
}

// 0 left/lower, 0.5 centre, 1 right/upper.
Vec2 AnchorFraction(TextAnchor a) {
  // Relies on TextAnchor's values running left, centre, right within rows from upper to lower.
  // Value 5 gives column 2 and row 1, so {1, 0.5}: right edge, middle height.
  const int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

// A picture's RGBA32 pixels as ARGB8888 ones, red and blue trading places: what SDL's general converter makes of
// them (several times slower, and the atlas is a million pixels). False for any other pair of formats.
bool SwapRedAndBlue(const SDL_Surface& from, std::uint32_t format, void* to, int pitch) {
  if (from.format->format != SDL_PIXELFORMAT_RGBA32 || format != SDL_PIXELFORMAT_ARGB8888 ||
      SDL_PIXELFORMAT_RGBA32 != SDL_PIXELFORMAT_ABGR8888)  // a big-endian machine orders the bytes otherwise
    return false;
  const int w = from.w, h = from.h;  // in locals, so that the loop below is seen to run w times and vectorised
  for (int y = 0; y < h; ++y) {
    const auto* in =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(from.pixels) + y * from.pitch);
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(to) + y * pitch);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = in[x];
      // Alpha and green stay where they are while the outer two bytes swap: 0x80112233 (A 80, B
      // 11, G 22, R 33) becomes 0x80332211.
      out[x] = (p & 0xff00ff00u) | (p & 0xffu) << 16 | (p >> 16 & 0xffu);
    }
  }
  return true;
}

}  // namespace

RenderContext::RenderContext(SDL_Renderer* renderer, Camera& camera) : renderer_(renderer), camera_(&camera) {
  SDL_RendererInfo info{};
  const bool known = SDL_GetRendererInfo(renderer_, &info) == 0;
  // The first format the renderer lists is taken as its own. Textures are converted to it when
  // they are made, so that the cost is paid once and not at each draw.
  nativeFormat_ = known && info.num_texture_formats > 0 ? info.texture_formats[0]
                                                        : static_cast<std::uint32_t>(SDL_PIXELFORMAT_ARGB8888);
  // Prescaled draws into target textures, so a software renderer without them is treated like any
  // other renderer and gets no prescaled copies.
  software_ = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) spdlog::error("text rendering unavailable: {}", TTF_GetError());
}

// Fonts are closed before their files are unmapped, because an open font keeps reading glyphs from
// the mapping, and TTF_Quit comes after the last font. Failed fonts are cached as null and
// skipped. TTF_Quit runs only if TTF_Init succeeded, to keep the two in balance.
RenderContext::~RenderContext() {
  for (auto& [key, entry] : scaled_) SDL_DestroyTexture(entry.texture);
  for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.texture);
  for (auto& [key, entry] : texts_) {
    SDL_DestroyTexture(entry.texture);
    SDL_FreeSurface(entry.pixels);
  }
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
  for (auto& [path, file] : fontFiles_) UnmapFile(file);
  if (ttfReady_) TTF_Quit();
}

void RenderContext::BeginFrame() {
  draws_.clear();
  clipped_ = false;
  ++frame_;
  stats_ = {};
  alpha_ = 1;
  // Purging comes after draws_ is cleared, so no recorded draw still points at a texture that is
  // destroyed here.
  if (frame_ % 120 == 0) PurgeCaches();
}

void RenderContext::DropTexture(SDL_Texture* texture) {
  // Its scaled copies go with it, before another texture can take its address.
  std::erase_if(scaled_, [this, texture](auto& scaled) {
    if (scaled.first.source != texture) return false;
    SDL_DestroyTexture(scaled.second.texture);
    scaledBytes_ -= scaled.second.bytes;
    return true;
  });
  SDL_DestroyTexture(texture);
  texturesDropped_ = true;
}

// Runs every 120 frames, so entries outlive their limit by up to one interval: a scaled copy last
// used at frame 60 survives the purge at 120 (60 >= 120 - 60) and goes at 240. Picture textures
// have no age limit; they go once their picture has been destroyed.
void RenderContext::PurgeCaches() {
  std::erase_if(scaled_, [this](auto& entry) {
    if (entry.second.lastUsed >= frame_ - kScaledKeepFrames) return false;
    SDL_DestroyTexture(entry.second.texture);
    scaledBytes_ -= entry.second.bytes;
    return true;
  });
  std::erase_if(textures_, [this](auto& entry) {
    if (!entry.second.picture.expired()) return false;
    // The solid-colour answers are keyed by the picture's id and are of no use once it is gone.
    // Ids are not reused, so a new picture cannot meet an old answer.
    std::erase_if(solids_, [id = entry.first](const auto& solid) { return solid.first.picture == id; });
    DropTexture(entry.second.texture);
    return true;
  });
  std::erase_if(texts_, [this](auto& entry) {
    if (entry.second.lastUsed >= frame_ - kTextKeepFrames) return false;
    DropTexture(entry.second.texture);
    SDL_FreeSurface(entry.second.pixels);
    return true;
  });
}

// `shared` must not be null. A failure is cached too, as a null texture, so that a picture which
// cannot become a texture is logged once and not in every frame; callers have to check for null.
SDL_Texture* RenderContext::TextureFor(const std::shared_ptr<Picture>& shared) {
  const Picture& picture = *shared;
  auto it = textures_.find(picture.Id());
  if (it != textures_.end()) return it->second.texture;
  SDL_Texture* texture = MakeTexture(picture.Surface());
  if (!texture) {
    spdlog::error("texture for a {}x{} picture could not be made: {}", picture.Width(), picture.Height(),
                  SDL_GetError());
  } else {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  // Pictures are owned by shared pointers; the cache only watches them.
  CachedTexture entry;
  entry.picture = shared;
  entry.texture = texture;
  textures_.emplace(picture.Id(), entry);
  return texture;
}

// Tries the direct way for the software renderer first. If creating, locking or converting fails
// there, the half-made texture is destroyed and the general way below is tried. Null means that
// both failed, or that there was no surface.
SDL_Texture* RenderContext::MakeTexture(SDL_Surface* surface) {
  if (software_ && surface && SDL_BYTESPERPIXEL(nativeFormat_) == 4 && surface->format->BytesPerPixel == 4) {
    // The software renderer's own kind of texture, converted straight into: no converted copy in between.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, nativeFormat_, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    void* pixels = nullptr;
    int pitch = 0;
    if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
      // The quick swap handles one pair of formats and reports false for others without writing,
      // so SDL's converter then fills the same locked pixels.
      const bool ok = SwapRedAndBlue(*surface, nativeFormat_, pixels, pitch) ||
                      SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                        surface->pitch, nativeFormat_, pixels, pitch) == 0;
      SDL_UnlockTexture(texture);
      if (ok) return texture;
    }
    if (texture) SDL_DestroyTexture(texture);
  }
  // Converted once here, so that drawing never converts pixels on the way.
  SDL_Surface* native = surface ? SDL_ConvertSurfaceFormat(surface, nativeFormat_, 0) : nullptr;
  // If the conversion failed, SDL gets the original surface and converts it by itself. Freeing a
  // null surface is allowed.
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, native ? native : surface);
  SDL_FreeSurface(native);
  return texture;
}

// Finds the readable pixels behind a texture by searching both caches. A picture's surface belongs
// to the picture, and the lock taken here ends on return, so the pointer lasts only while another
// owner keeps that picture. Texts have pixels only under the software renderer; elsewhere the
// answer is null.
const SDL_Surface* RenderContext::PixelsOf(SDL_Texture* texture) const {
  for (const auto& [id, entry] : textures_) {
    if (entry.texture != texture) continue;
    const std::shared_ptr<Picture> picture = entry.picture.lock();
    return picture ? picture->Surface() : nullptr;
  }
  for (const auto& [key, entry] : texts_) {
    if (entry.texture == texture) return entry.pixels;
  }
  return nullptr;
}

std::size_t RenderContext::ScaledKeyHash::operator()(const ScaledKey& k) const {
  // Multiplying before each value is mixed in makes the order of the fields count, so that swapped
  // sides do not simply cancel out to the same hash.
  std::size_t h = std::hash<const void*>()(k.source);
  for (int v : {k.x, k.y, k.w, k.h, k.dw, k.dh, static_cast<int>(k.tint), k.cutX, k.cutY, k.cutW, k.cutH}) {
    h = h * 1000003u ^ static_cast<std::size_t>(v);
  }
  return h;
}

std::size_t RenderContext::SolidKeyHash::operator()(const SolidKey& k) const {
  std::size_t h = std::hash<std::uint64_t>()(k.picture);
  for (int v : {k.x, k.y, k.w, k.h}) h = h * 1000003u ^ static_cast<std::size_t>(v);
  return h;
}

// Tells whether a part of a picture has one colour throughout, which lets a renderer fill instead
// of copy. The scan stops at the first pixel that differs. Its answer, no included, is cached by
// picture and rectangle, so a picture's pixels must not change after it has been drawn. A
// rectangle that reaches outside the picture counts as not solid.
std::optional<SDL_Color> RenderContext::SolidColor(const Picture& picture, const SDL_Rect& src) {
  const SolidKey key{picture.Id(), src.x, src.y, src.w, src.h};
  if (auto it = solids_.find(key); it != solids_.end()) return it->second;
  std::optional<SDL_Color> solid;
  const SDL_Surface* surface = picture.Surface();
  if (surface && src.x >= 0 && src.y >= 0 && src.w > 0 && src.h > 0 && src.x + src.w <= surface->w &&
      src.y + src.h <= surface->h) {
    // Pictures are RGBA32: the bytes are r, g, b, a in memory order.
    const auto* base = static_cast<const std::uint8_t*>(surface->pixels);
    const std::uint8_t* first = base + src.y * surface->pitch + src.x * 4;
    bool same = true;
    for (int y = 0; same && y < src.h; ++y) {
      const std::uint8_t* row = base + (src.y + y) * surface->pitch + src.x * 4;
      for (int x = 0; x < src.w; ++x) {
        if (std::memcmp(row + x * 4, first, 4) != 0) {
          same = false;
          break;
        }
      }
    }
    if (same) solid = SDL_Color{first[0], first[1], first[2], first[3]};
  }
  solids_.emplace(key, solid);
  return solid;
}

namespace {

std::uint32_t PackColor(SDL_Color c) {
  return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
         static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

}  // namespace

// Offers a ready scaled and tinted version of a copy, with the window rectangle it belongs in. An
// empty result means that the draw has to be done the ordinary way. A copy is noted when first
// seen and built once it proves steady, so something that changes size in every frame does not
// cause a new texture each time. Building switches the render target and sets it back to the frame
// at the end.
PrescaledCopy RenderContext::Prescaled(const RecordedDraw& d) {
  if (!software_ || !d.copy || !d.texture || d.solid) return {};
  // The limits keep CopyRect's casts to int in range. Written as a negated condition because
  // comparisons with NaN are false, which turns NaN away as well.
  if (!(std::abs(d.dst.x) < 1e6f && std::abs(d.dst.y) < 1e6f && d.dst.w < 1e6f && d.dst.h < 1e6f)) return {};
  const SDL_Rect dst = CopyRect(d);
  const bool tinted = d.color.r != 255 || d.color.g != 255 || d.color.b != 255 || d.color.a != 255;
  // A copy at its own size and without a tint has nothing to gain from being prepared beforehand.
  if ((dst.w == d.src.w && dst.h == d.src.h && !tinted) || dst.w <= 0 || dst.h <= 0 || dst.w > 8192 || dst.h > 8192)
    return {};
  // Only the part that can show is kept: a glow larger than the screen costs no more than the screen.
  SDL_Rect at = dst;
  if (d.clipped && !SDL_IntersectRect(&dst, &d.clip, &at)) return {};
  if (at.w > 2048 || at.h > 2048) return {};
  // The key holds where the visible part lies within the drawn rectangle, not where it lies on
  // screen, so an unclipped sprite can move about and keep its copy. With dst at x 90, 100 wide,
  // and a clip that starts at 100, the cut is 10 and the kept width 90; sliding by a pixel under
  // that clip gives another key.
  const ScaledKey key{d.texture,          d.src.x,      d.src.y,      d.src.w, d.src.h, dst.w, dst.h,
                      PackColor(d.color), at.x - dst.x, at.y - dst.y, at.w,    at.h};
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    // The first sighting only leaves a note, without a texture. When the table is full, new copies
    // are not noted until a purge makes room.
    if (scaled_.size() < kMaxScaled) scaled_.emplace(key, Scaled{nullptr, frame_, 0});
    return {};
  }
  Scaled& entry = it->second;
  // Read before lastUsed is updated: steady means already seen in this frame or the one before.
  // Noted at frame 7 and seen at 8, the copy is built; seen next at 10, it has to wait for another
  // sighting in a row.
  const bool steady = entry.lastUsed >= frame_ - 1;
  entry.lastUsed = frame_;
  if (entry.texture) return {entry.texture, at};
  const std::size_t bytes = static_cast<std::size_t>(at.w) * static_cast<std::size_t>(at.h) * 4;
  // The budget is 6291456 bytes. A full 720 x 1280 copy takes 3686400, so one fits and a second of
  // that size is drawn the slow way.
  if (!steady || scaledBytes_ + bytes > kMaxScaledBytes) return {};
  SDL_Texture* texture = SDL_CreateTexture(renderer_, nativeFormat_, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
  if (!texture) return {};
  // The source's pixels, alpha and all, scaled once the way a scaled copy draws them (SDL scales smoothly
  // only when it does not also tint), then tinted in a copy of their own size.
  SDL_Texture* scaled = nullptr;
  SDL_Texture* from = d.texture;
  SDL_Rect fromRect = d.src;
  if (dst.w != d.src.w || dst.h != d.src.h) {
    scaled = SDL_CreateTexture(renderer_, nativeFormat_, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
    if (!scaled) {
      SDL_DestroyTexture(texture);
      return {};
    }
    SDL_SetRenderTarget(renderer_, scaled);
    // With blending off, colour and alpha are copied as they are instead of being mixed with
    // whatever the new target holds.
    SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(d.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(d.texture, 255);
    // The whole destination is placed relative to the visible part, and the target's edges cut off
    // the rest. With dst.x 90 and at.x 100 it starts at -10, so the scaling is the same as for the
    // uncut copy.
    const SDL_Rect whole{dst.x - at.x, dst.y - at.y, dst.w, dst.h};
    SDL_RenderCopy(renderer_, d.texture, &d.src, &whole);
    SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
    from = scaled;
    fromRect = {0, 0, at.w, at.h};
  } else {
    // Nothing is scaled here, so source and destination pixels match one to one and the cut's
    // offset applies directly to the source.
    fromRect = {d.src.x + at.x - dst.x, d.src.y + at.y - dst.y, at.w, at.h};
  }
  SDL_SetRenderTarget(renderer_, texture);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(from, d.color.r, d.color.g, d.color.b);
  SDL_SetTextureAlphaMod(from, d.color.a);
  SDL_RenderCopy(renderer_, from, &fromRect, nullptr);
  // `from` may be the source texture itself, which other draws share, so its blending and tint are
  // put back to the defaults.
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(from, 255, 255, 255);
  SDL_SetTextureAlphaMod(from, 255);
  // Kept in a streaming texture, whose pixels the renderer may blend onto the frame itself.
  if (SDL_Texture* streaming = SDL_CreateTexture(renderer_, nativeFormat_, SDL_TEXTUREACCESS_STREAMING, at.w, at.h)) {
    void* pixels = nullptr;
    int pitch = 0;
    // Reads from the current render target, so it has to happen before the target is set back to
    // the frame. If it fails, the target texture is kept and serves as the copy.
    const bool read = SDL_LockTexture(streaming, nullptr, &pixels, &pitch) == 0 &&
                      SDL_RenderReadPixels(renderer_, nullptr, nativeFormat_, pixels, pitch) == 0;
    if (pixels) SDL_UnlockTexture(streaming);
    if (read) {
      SDL_DestroyTexture(texture);
      texture = streaming;
    } else {
      SDL_DestroyTexture(streaming);
    }
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  if (scaled) SDL_DestroyTexture(scaled);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  entry.texture = texture;
  // The size is stored with the entry so that PurgeCaches and DropTexture take off exactly what is
  // added here.
  entry.bytes = bytes;
  scaledBytes_ += bytes;
  return {texture, at};
}

// Applies to the draws appended from now on; those already recorded keep their own clip. Null
// turns clipping off.
void RenderContext::SetClip(const SDL_Rect* clip) {
  clipped_ = clip != nullptr;
  clip_ = clip ? *clip : SDL_Rect{};
}

void RenderContext::EndFrame() {
  // Appends, so one recording can span several frames. draws_ itself stays filled until the next
  // BeginFrame.
  if (recording_) recording_->insert(recording_->end(), draws_.begin(), draws_.end());
}

// Stamps the current clip on a new entry. Fill in the returned reference before appending again,
// as growing the list may move its entries.
RecordedDraw& RenderContext::Append() {
  RecordedDraw& d = draws_.emplace_back();
  d.clipped = clipped_;
  d.clip = clip_;
  return d;
}

void RenderContext::Submit(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                           int indexCount) {
  RecordedDraw& d = Append();
  d.texture = texture;
  // Copied, because callers pass arrays that live on their stack while the draws are kept until
  // the next frame.
  d.vertices.assign(vertices, vertices + count);
  d.indices.assign(indices, indices + indexCount);
}

bool RenderContext::OutsideClip(float x0, float y0, float x1, float y1) const {
  if (!clipped_) return false;
  // Touching is outside: a shape that ends at x 100 covers no pixel of a clip that starts at 100.
  return x1 <= clip_.x || y1 <= clip_.y || x0 >= clip_.x + clip_.w || y0 >= clip_.y + clip_.h;
}

// Records an axis-aligned copy, or a fill when `texture` is null. The y axis flips between world
// and window, so the two corners are sorted again after mapping. A null `src` means the whole
// texture. With `picture` given, the source rectangle is also checked for being a single colour.
void RenderContext::CopyUpright(SDL_Texture* texture, const SDL_Rect* src, const Affine2& world, Vec2 localMin,
                                Vec2 localMax, SDL_Color color, bool snap, const Picture* picture) {
  const Vec2 a = camera_->WorldToScreen(world.Apply(localMin));
  const Vec2 b = camera_->WorldToScreen(world.Apply(localMax));
  float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  if (snap) {
    // Edges are rounded rather than position and size, so neighbouring slices that share an edge
    // meet without a gap or overlap: 10.4 to 20.6 becomes 10 to 21, and the next slice starts at
    // 21 too.
    x0 = std::round(x0);
    x1 = std::round(x1);
    y0 = std::round(y0);
    y1 = std::round(y1);
  }
  if (x1 <= x0 || y1 <= y0 || OutsideClip(x0, y0, x1, y1)) return;  // nothing of it can show
  RecordedDraw& d = Append();
  d.texture = texture;
  d.copy = texture != nullptr;
  d.dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
  d.color = color;
  if (!texture) return;  // a fill
  if (src) {
    d.src = *src;
  } else {
    SDL_QueryTexture(texture, nullptr, nullptr, &d.src.w, &d.src.h);
  }
  if (picture) {
    if (const std::optional<SDL_Color> solid = SolidColor(*picture, d.src)) {
      d.solid = true;
      d.solidColor = *solid;
    }
  }
}

// Draws a sprite, or the part of it that `region` gives in fractions from the bottom-left corner.
// An invisible sprite returns before TextureFor, so it costs no texture. Only a whole, upright
// sprite becomes a copy; a partial one goes out as two triangles.
void RenderContext::DrawSprite(const Sprite& sprite, const Quad& quad, Color tint, const QuadRegion& region) {
  if (!sprite.Valid() || !sprite.picture->Surface()) return;
  const SDL_Color color = ToSdl(tint, alpha_);
  if (color.a == 0) return;
  SDL_Texture* texture = TextureFor(sprite.picture);
  if (!texture) return;
  const float pw = static_cast<float>(sprite.picture->Width()), ph = static_cast<float>(sprite.picture->Height());
  const bool whole = region.x0 == 0 && region.y0 == 0 && region.x1 == 1 && region.y1 == 1;
  if (whole && Upright(quad)) {
    const SDL_Rect src{sprite.x, sprite.y, sprite.w, sprite.h};
    CopyUpright(texture, &src, quad.world, quad.min, quad.min + quad.size, color, false, sprite.picture.get());
    return;
  }
  auto corner = [&](float fx, float fy) {
    const Vec2 local = quad.min + quad.size.Scaled({fx, fy});
    // Sprite rows count downwards while fy counts upwards, hence 1 - fy. For a sprite at y 10, 20
    // high, in a picture 100 high, fy 0 gives 0.3 (its bottom) and fy 1 gives 0.1.
    return Vertex(*camera_, quad.world, local, color, (sprite.x + fx * sprite.w) / pw,
                  (sprite.y + (1 - fy) * sprite.h) / ph);
  };
  const std::array<SDL_Vertex, 4> v = {corner(region.x0, region.y0), corner(region.x1, region.y0),
                                       corner(region.x1, region.y1), corner(region.x0, region.y1)};
  static constexpr std::array<int, 6> kIndices = {0, 1, 2, 0, 2, 3};
  Submit(texture, v.data(), 4, kIndices.data(), 6);
}

// Stretches the middle of a sprite while its corners keep their size. `borderScale` turns border
// pixels into local units for the destination; the source cuts stay in picture pixels. The cut
// positions xs and ys run from bottom-left to top-right, with us and vs to match.
void RenderContext::DrawSlicedSprite(const Sprite& sprite, const Quad& quad, Color tint, float borderScale) {
  if (sprite.border.IsZero()) {
    DrawSprite(sprite, quad, tint);
    return;
  }
  if (!sprite.Valid() || !sprite.picture->Surface()) return;
  const SDL_Color color = ToSdl(tint, alpha_);
  if (color.a == 0) return;
  SDL_Texture* texture = TextureFor(sprite.picture);
  if (!texture) return;

  const SpriteBorder& b = sprite.border;
  float left = b.left * borderScale, right = b.right * borderScale;
  float bottom = b.bottom * borderScale, top = b.top * borderScale;
  // A rectangle smaller than its borders shrinks them evenly rather than folding over.
  if (left + right > std::abs(quad.size.x) && left + right > 0) {
    // Borders of 30 and 50 on a width of 40 give a factor of 0.5, so 15 and 25: they just meet,
    // and the middle column has no width.
    const float k = std::abs(quad.size.x) / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > std::abs(quad.size.y) && bottom + top > 0) {
    const float k = std::abs(quad.size.y) / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float pw = static_cast<float>(sprite.picture->Width()), ph = static_cast<float>(sprite.picture->Height());
  const float xs[4] = {quad.min.x, quad.min.x + left, quad.min.x + quad.size.x - right, quad.min.x + quad.size.x};
  const float ys[4] = {quad.min.y, quad.min.y + bottom, quad.min.y + quad.size.y - top, quad.min.y + quad.size.y};
  const float us[4] = {sprite.x / pw, (sprite.x + b.left) / pw, (sprite.x + sprite.w - b.right) / pw,
                       (sprite.x + sprite.w) / pw};
  // Runs from the sprite's bottom row to its top, because ys goes up while picture rows go down.
  const float vs[4] = {(sprite.y + sprite.h) / ph, (sprite.y + sprite.h - b.bottom) / ph, (sprite.y + b.top) / ph,
                       sprite.y / ph};

  if (Upright(quad)) {
    // Pixel rows of the sprite from the bottom slice up, to match ys.
    const int px[4] = {sprite.x, sprite.x + static_cast<int>(b.left), sprite.x + sprite.w - static_cast<int>(b.right),
                       sprite.x + sprite.w};
    const int py[4] = {sprite.y + sprite.h, sprite.y + sprite.h - static_cast<int>(b.bottom),
                       sprite.y + static_cast<int>(b.top), sprite.y};
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        const SDL_Rect src{px[i], py[j + 1], px[i + 1] - px[i], py[j] - py[j + 1]};
        // A border of 0 on one side makes an empty row or column of slices, and so may borders
        // that use up the whole sprite.
        if (src.w <= 0 || src.h <= 0) continue;
        CopyUpright(texture, &src, quad.world, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, color, true,
                    sprite.picture.get());
      }
    }
    return;
  }
  std::array<SDL_Vertex, 16> v;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) v[j * 4 + i] = Vertex(*camera_, quad.world, {xs[i], ys[j]}, color, us[i], vs[j]);
  }
  std::array<int, 54> idx;
  int n = 0;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // The grid has four vertices to a row, so a + 4 is the point above a, and a + 5 the one
      // above and to the right. Nine cells of two triangles each fill the 54 indices.
      const int a = j * 4 + i, bb = a + 1, c = a + 5, d = a + 4;
      for (int k : {a, bb, c, a, c, d}) idx[n++] = k;
    }
  }
  Submit(texture, v.data(), 16, idx.data(), n);
}

void RenderContext::FillRect(const Quad& quad, Color color, float cornerRadius) {
  const SDL_Color c = ToSdl(color, alpha_);
  if (c.a == 0) return;
  // Limited to half the shorter side, where the ends become half circles; beyond that the corner
  // centres would pass each other.
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(std::abs(quad.size.x), std::abs(quad.size.y)) * 0.5f);
  if (radius <= 0 && Upright(quad)) {
    CopyUpright(nullptr, nullptr, quad.world, quad.min, quad.min + quad.size, c, false);
    return;
  }
  if (radius <= 0) {
    const Vec2 m = quad.min, s = quad.size;
    const std::array<SDL_Vertex, 4> v = {
        Vertex(*camera_, quad.world, m, c), Vertex(*camera_, quad.world, {m.x + s.x, m.y}, c),
        Vertex(*camera_, quad.world, m + s, c), Vertex(*camera_, quad.world, {m.x, m.y + s.y}, c)};
    static constexpr std::array<int, 6> kIndices = {0, 1, 2, 0, 2, 3};
    Submit(nullptr, v.data(), 4, kIndices.data(), 6);
    return;
  }
  // A fan around the centre through the four corner arcs.
  const Vec2 lo = quad.min + Vec2{radius, radius}, hi = quad.min + quad.size - Vec2{radius, radius};
  const Vec2 centres[4] = {{hi.x, hi.y}, {lo.x, hi.y}, {lo.x, lo.y}, {hi.x, lo.y}};
  // The centre point, then seven points for each corner (six segments have seven ends), 29 in all.
  std::array<SDL_Vertex, 1 + 4 * (kCornerSegments + 1)> v;
  v[0] = Vertex(*camera_, quad.world, quad.min + quad.size * 0.5f, c);
  int n = 1;
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= kCornerSegments; ++s) {
      // Each corner covers a quarter turn, counter-clockwise from the right: corner 1, step 3
      // gives 1.5 quarter turns, or 135 degrees. The order of `centres` has to follow the same
      // turn, beginning at the upper right.
      const float angle = (corner + static_cast<float>(s) / kCornerSegments) * 1.5707963f;
      v[n++] = Vertex(*camera_, quad.world, centres[corner] + Vec2{std::cos(angle), std::sin(angle)} * radius, c);
    }
  }
  std::array<int, 3 * 4 * (kCornerSegments + 1)> idx;
  int k = 0;
  for (int i = 1; i < n; ++i) {
    idx[k++] = 0;
    idx[k++] = i;
    // The last triangle goes back to the first rim point and closes the outline.
    idx[k++] = i + 1 < n ? i + 1 : 1;
  }
  Submit(nullptr, v.data(), n, idx.data(), k);
}

RenderContext::MappedFile RenderContext::MapFile(const std::filesystem::path& path) {
#ifdef __EMSCRIPTEN__
  (void)path;  // the page's files are in memory already
  return {};
#else
  MappedFile mapped;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return mapped;
  struct stat info {};
  // Empty files cannot be mapped, and the size is later passed to SDL as an int. What does not
  // qualify comes back as an empty MappedFile.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      info.st_size <= std::numeric_limits<int>::max()) {
    void* bytes = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (bytes != MAP_FAILED) {
      // FreeType reads a few tables and the glyphs in use: only their pages need to be loaded.
      madvise(bytes, static_cast<std::size_t>(info.st_size), MADV_RANDOM);
      mapped = {bytes, static_cast<std::size_t>(info.st_size)};
    }
  }
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  return mapped;
#endif
}

void RenderContext::UnmapFile(MappedFile& file) {
#ifndef __EMSCRIPTEN__
  if (file.bytes) munmap(const_cast<void*>(file.bytes), file.size);
#endif
  // Cleared, so that unmapping the same entry again does nothing.
  file = {};
}

// Opens a font once for each path, size and outline width. The outline is a setting of the font
// object, so sharing one between widths would change the plain text as well. A failure is cached
// as null and not tried again, and it is logged once for each path, whatever the size.
TTF_Font* RenderContext::FontFor(const std::filesystem::path& path, int pixelSize, int outlinePx) {
  if (!ttfReady_ || path.empty()) return nullptr;
  std::string key = path.string();
  key += '|' + std::to_string(pixelSize) + '|' + std::to_string(outlinePx);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  auto file = fontFiles_.find(path.string());
  if (file == fontFiles_.end()) file = fontFiles_.emplace(path.string(), MapFile(path)).first;
  // A file that could not be mapped is opened by name, for SDL_ttf to say why.
  const MappedFile& mapped = file->second;
  // The font reads from the mapping for as long as it is open. The 1 passed on opening frees the
  // stream along with the font, but not the mapped bytes, which stay in fontFiles_ and serve the
  // path's other sizes.
  SDL_RWops* source = mapped.bytes ? SDL_RWFromConstMem(mapped.bytes, static_cast<int>(mapped.size)) : nullptr;
  TTF_Font* font = source ? TTF_OpenFontRW(source, 1, pixelSize) : TTF_OpenFont(path.string().c_str(), pixelSize);
  if (!font) {
    if (std::find(missingFonts_.begin(), missingFonts_.end(), path.string()) == missingFonts_.end()) {
      missingFonts_.push_back(path.string());
      spdlog::error("font {} could not be opened: {}", path.string(), TTF_GetError());
    }
  } else if (outlinePx > 0) {
    TTF_SetFontOutline(font, outlinePx);
  }
  fonts_.emplace(std::move(key), font);
  return font;
}

// Returns the cached white picture of a text, made on first use; colour is applied when it is
// drawn, so a text that changes colour is not rasterised again. Whatever alters the pixels is part
// of the key, alignment included, as it shifts wrapped lines. Null means that nothing can be
// drawn.
const RenderContext::CachedText* RenderContext::TextTexture(std::string_view text, const std::filesystem::path& font,
                                                            int pixelSize, int outlinePx, int wrapPx,
                                                            TextAnchor alignment) {
  std::string key;
  key.reserve(text.size() + 48);
  key.append(text);
  key += '\x1f';
  key += font.string();
  key += '|' + std::to_string(pixelSize) + '|' + std::to_string(outlinePx) + '|' + std::to_string(wrapPx) + '|' +
         std::to_string(static_cast<int>(alignment));
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    // Failures are cached as entries without a texture. Asking again refreshes their age, so a
    // text in steady use does not repeat its warning in each frame.
    return it->second.texture ? &it->second : nullptr;
  }
  CachedText entry;
  entry.lastUsed = frame_;
  TTF_Font* f = FontFor(font, pixelSize, outlinePx);
  const std::string s(text);
  if (f) {
    // Measured before drawing: one line as wide as the text, or as many wrapped lines as it needs.
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) w = h = 0;
    const bool wrapped = wrapPx > 0 || s.find('\n') != std::string::npos;
    // An estimate from the unwrapped width: 1000 pixels wrapped at 300, with no line breaks, count
    // as 1 + 0 + 3 = 4 lines. At a line height of 45 that makes a picture 180 high.
    const std::int64_t lines = 1 + std::count(s.begin(), s.end(), '\n') + (wrapPx > 0 ? w / wrapPx : 0);
    const std::int64_t height = wrapped ? lines * std::max(TTF_FontLineSkip(f), h) : h;
    if ((!wrapped && w > kMaxTextSide) || height > kMaxTextSide) {
      spdlog::warn("text of {} bytes not drawn: its picture would be {} x {} pixels", s.size(), wrapped ? wrapPx : w,
                   height);
      // Skips the rasterising but still reaches the emplace below, so the refusal is remembered.
      f = nullptr;
    }
  }
  if (f) {
    ++stats_.textRenders;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (wrapPx > 0 || s.find('\n') != std::string::npos) {
      TTF_SetFontWrappedAlign(f, WrappedAlign(alignment));
      // A wrap width of 0 makes SDL_ttf break lines at newlines only.
      surface = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), white, static_cast<Uint32>(std::max(wrapPx, 0)));
    } else {
      surface = TTF_RenderUTF8_Blended(f, s.c_str(), white);
    }
    if (!surface) {
      spdlog::warn("text \"{}\" could not be rendered: {}", s, TTF_GetError());
    } else {
      entry.texture = software_ ? MakeTexture(surface) : SDL_CreateTextureFromSurface(renderer_, surface);
      entry.w = surface->w;
      entry.h = surface->h;
      // The RGBA copy is what PixelsOf hands out for texts. It is made for the software renderer
      // alone, and PurgeCaches frees it together with the texture.
      if (entry.texture && software_) entry.pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(surface);
      if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
      }
    }
  }
  auto [pos, inserted] = texts_.emplace(std::move(key), entry);
  return pos->second.texture ? &pos->second : nullptr;
}

// `localSize` is the size of the plain text, also when the layer is its wider outline, so that
// both are placed alike. In a rectangle 4 wide, a centred text 2 wide starts at 1; its outline,
// 2.2 wide, starts at 1 - 0.1 = 0.9 and sticks out evenly on both sides. Dividing by `scale` turns
// the picture's pixels back into local units.
void RenderContext::DrawTextLayer(const CachedText& layer, const Quad& quad, Vec2 localSize, Vec2 offset, Color color,
                                  float scale, TextAnchor alignment) {
  const SDL_Color c = ToSdl(color, alpha_);
  if (c.a == 0) return;
  const Vec2 size{layer.w / scale, layer.h / scale};
  const Vec2 f = AnchorFraction(alignment);
  // Place the layer's box inside the rectangle at the anchor; a larger (outlined) layer keeps its centre.
  const Vec2 inner = quad.min + (quad.size - localSize).Scaled(f) + offset - (size - localSize) * 0.5f;
  if (Upright(quad)) {
    CopyUpright(layer.texture, nullptr, quad.world, inner, inner + size, c, false);
    return;
  }
  const std::array<SDL_Vertex, 4> v = {Vertex(*camera_, quad.world, inner, c, 0, 1),
                                       Vertex(*camera_, quad.world, {inner.x + size.x, inner.y}, c, 1, 1),
                                       Vertex(*camera_, quad.world, inner + size, c, 1, 0),
                                       Vertex(*camera_, quad.world, {inner.x, inner.y + size.y}, c, 0, 0)};
  static constexpr std::array<int, 6> kIndices = {0, 1, 2, 0, 2, 3};
  Submit(layer.texture, v.data(), 4, kIndices.data(), 6);
}

// Draws the layers from back to front: shadow, outline, then the text itself. Shadow and text
// share one picture, while the outline has its own. Sizes are worked out in window pixels for
// rasterising and in local units for placing, with `scale` as the factor between them.
void RenderContext::DrawText(std::string_view text, const TextStyle& style, const Quad& quad) {
  if (text.empty() || style.size <= 0) return;
  if (text.size() > kMaxTextBytes) {
    // Static, so the warning comes once in the life of the process, however many long texts there
    // are.
    static bool warned = false;
    if (!warned) spdlog::warn("a text of {} bytes is drawn cut to its first {}", text.size(), kMaxTextBytes);
    warned = true;
    text = Utf8Prefix(text, kMaxTextBytes);
  }
  if (ToSdl(style.color, alpha_).a == 0) return;
  const std::filesystem::path& font = style.font.empty() ? defaultFont_ : style.font;
  if (font.empty()) {
    if (missingFonts_.empty()) {
      // The empty entry makes the list non-empty, so that this error is not logged again in each
      // frame.
      missingFonts_.emplace_back();
      spdlog::error("text drawn without a font; set the renderer's default font");
    }
    return;
  }
  // Rasterise at the size the text has on screen, so it stays sharp at any window size or scale.
  const float scale = camera_->PixelsPerWorldUnit() * quad.world.AxisScale().y;
  // Also turns away NaN, for which scale > 0 is false.
  if (!(scale > 0)) return;
  // With 100 pixels to the world unit and a vertical scale of 2, `scale` is 200 and a text size of
  // 0.3 becomes 60 pixels.
  int px = static_cast<int>(std::lround(style.size * scale));
  if (px < 1) return;
  px = std::min(px, kMaxTextPixels);
  const int wrapPx = style.wrap ? static_cast<int>(std::abs(quad.size.x) * scale) : 0;

  if (style.shrinkToFit && !style.wrap) {
    if (TTF_Font* f = FontFor(font, px, 0)) {
      int w = 0, h = 0;
      const std::string s(text);
      const float available = std::abs(quad.size.x) * scale;
      if (TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 && w > available && w > 0) {
        // At 40 pixels a text 500 wide in a space of 400 comes down to 32. The cast rounds down,
        // which leans towards fitting, and the size does not go below 1. The outline's extra width
        // is not counted.
        px = std::max(1, static_cast<int>(px * available / w));
      }
    }
  }

  const CachedText* body = TextTexture(text, font, px, 0, wrapPx, style.alignment);
  // `body` is still used after the outline has been added to texts_, so that container must keep
  // its elements in place when it grows, as the standard maps do.
  if (!body) return;
  const Vec2 bodySize{body->w / scale, body->h / scale};
  const Color faded{1, 1, 1, std::clamp(style.color.a, 0.0f, 1.0f)};
  if (style.shadowColor.a > 0) {
    Color shadow = style.shadowColor;
    // Shadow and outline fade along with the text's own alpha; otherwise they would stay visible
    // behind a text that fades out.
    shadow.a *= faded.a;
    DrawTextLayer(*body, quad, bodySize, style.shadowOffset, shadow, scale, style.alignment);
  }
  // An outline thinner than half a pixel on screen rounds to 0 and is left out.
  const int outlinePx = static_cast<int>(std::lround(style.outlineWidth * scale));
  if (outlinePx > 0) {
    if (const CachedText* outline = TextTexture(text, font, px, outlinePx, wrapPx, style.alignment)) {
      Color o = style.outlineColor;
      o.a *= faded.a;
      DrawTextLayer(*outline, quad, bodySize, {}, o, scale, style.alignment);
    }
  }
  DrawTextLayer(*body, quad, bodySize, {}, style.color, scale, style.alignment);
}

}  // namespace engine
