#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/render/AppLifecycle.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/Picture.h"
#include "engine/render/RectMask.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && SameColor(a.color, b.color) &&
         a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

bool SameDraw(const RecordedDraw& a, const RecordedDraw& b) {
  return a.texture == b.texture && a.copy == b.copy && SameRect(a.src, b.src) && a.dst.x == b.dst.x &&
         a.dst.y == b.dst.y && a.dst.w == b.dst.w && a.dst.h == b.dst.h && SameColor(a.color, b.color) &&
         a.clipped == b.clipped && (!a.clipped || SameRect(a.clip, b.clip)) && a.indices == b.indices &&
         std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), b.vertices.end(), SameVertex);
}

bool SameDraws(const std::vector<RecordedDraw>& a, const std::vector<RecordedDraw>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameDraw);
}

// Hands a frame's draws to SDL: runs of triangles with one texture and clip go as one call, copies use
// their prescaled texture where there is one. Returns the number of calls.
int ExecuteDraws(SDL_Renderer* renderer, const std::vector<RecordedDraw>& draws,
                 const std::vector<SDL_Texture*>& prescaled) {
  int calls = 0;
  bool clipped = false;
  SDL_Rect clip{};
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const RecordedDraw& d = draws[i];
    if (d.clipped != clipped || (d.clipped && !SameRect(d.clip, clip))) {
      SDL_RenderSetClipRect(renderer, d.clipped ? &d.clip : nullptr);
      clipped = d.clipped;
      clip = d.clip;
    }
    ++calls;
    if (d.copy) {
      SDL_Texture* texture = prescaled[i] ? prescaled[i] : d.texture;
      SDL_SetTextureColorMod(texture, d.color.r, d.color.g, d.color.b);
      SDL_SetTextureAlphaMod(texture, d.color.a);
      if (prescaled[i]) {
        const SDL_Rect dst{static_cast<int>(std::lround(d.dst.x)), static_cast<int>(std::lround(d.dst.y)),
                           static_cast<int>(std::lround(d.dst.w)), static_cast<int>(std::lround(d.dst.h))};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
      } else {
        SDL_RenderCopyF(renderer, texture, &d.src, &d.dst);
      }
      continue;
    }
    if (d.vertices.empty()) {
      SDL_SetRenderDrawColor(renderer, d.color.r, d.color.g, d.color.b, d.color.a);
      SDL_RenderFillRectF(renderer, &d.dst);
      continue;
    }
    vertices.assign(d.vertices.begin(), d.vertices.end());
    indices.assign(d.indices.begin(), d.indices.end());
    for (; i + 1 < draws.size(); ++i) {
      const RecordedDraw& next = draws[i + 1];
      if (next.copy || next.vertices.empty() || next.texture != d.texture || next.clipped != d.clipped ||
          (d.clipped && !SameRect(next.clip, d.clip)))
        break;
      const int base = static_cast<int>(vertices.size());
      vertices.insert(vertices.end(), next.vertices.begin(), next.vertices.end());
      for (int index : next.indices) indices.push_back(base + index);
    }
    if (SDL_RenderGeometry(renderer, d.texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0) {
      spdlog::debug("geometry not drawn: {}", SDL_GetError());
    }
  }
  return calls;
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
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  context_ = std::make_unique<RenderContext>(renderer_, ownCamera_);
  context_->SetDefaultFont(defaultFont_);
}

void Renderer::Release() {
  context_.reset();  // its textures belong to the SDL renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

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
  if (!stale_ && !dropped && look == lastLook_ && SameDraws(draws, lastDraws_)) {
    stats_.skipped = true;
    return false;
  }
  // Scaled copies are made before the frame is begun: they draw into textures of their own.
  prescaled_.assign(draws.size(), nullptr);
  for (std::size_t i = 0; i < draws.size(); ++i) prescaled_[i] = context_->Prescaled(draws[i]);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const bool bars = look.view.x > 0 || look.view.y > 0 || look.view.w < w || look.view.h < h;
  if (bars) {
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
  stats_.geometry = ExecuteDraws(renderer_, draws, prescaled_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderFlush(renderer_);
  std::swap(lastDraws_, draws);
  lastLook_ = look;
  stale_ = false;
  return true;
}

void Renderer::DrawTree(SceneObject& object, const Affine2& parentMatrix, float alpha) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  const Affine2 matrix = parentMatrix * object.LocalMatrix();
  for (const auto& c : object.Components()) {
    if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->Enabled()) {
      alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    }
  }
  if (alpha <= 0) return;  // nothing under a fully faded group can show
  bool quadSet = false;
  for (const auto& c : object.Components()) {
    auto* graphic = dynamic_cast<Graphic*>(c.get());
    if (!graphic || !graphic->IsActiveAndEnabled()) continue;
    if (!quadSet) {
      context_->SetObjectQuad({matrix, object.RectMin(), object.RectSize()});
      quadSet = true;
    }
    context_->SetAlpha(alpha);
    ++context_->Stats().graphics;
    graphic->Draw(*context_);
  }
  const RectMask* mask = object.GetComponent<RectMask>();
  if (!mask || !mask->Enabled()) {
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
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok =
      surface && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
  if (!ok) spdlog::error("frame not saved to {}: {}", file.string(), SDL_GetError());
  ok = ok && Picture::SavePng(surface, file);
  SDL_FreeSurface(surface);
  return ok;
}

void Renderer::Install(World& world) {
  if (!world.Service<Camera>()) world.Provide(std::make_unique<Camera>());
  if (!world.Service<AppLifecycle>()) world.Provide(std::make_unique<AppLifecycle>());
  world.AddSystem(FramePhase::Render, [](World& w) {
    if (Renderer* renderer = w.Service<Renderer>(); renderer && renderer->drawEveryFrame) {
      if (renderer->RenderFrame(w)) renderer->Present();
    }
  });
}

}  // namespace engine
