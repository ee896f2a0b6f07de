#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/render/AppLifecycle.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectMask.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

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

void Renderer::RenderFrame(World& world) {
  if (!renderer_) return;
  Camera* camera = world.Service<Camera>();
  if (!camera) camera = &ownCamera_;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (camera->WindowWidth() != w || camera->WindowHeight() != h) camera->SetViewport(w, h);

  context_->SetCamera(*camera);
  context_->BeginFrame();

  SDL_SetRenderDrawColor(renderer_, Byte(barColor.r), Byte(barColor.g), Byte(barColor.b), 255);
  SDL_RenderClear(renderer_);
  const Vec2 origin = camera->ViewportOrigin(), size = camera->ViewportSize();
  const SDL_FRect view{origin.x, origin.y, size.x, size.y};
  SDL_SetRenderDrawColor(renderer_, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), 255);
  SDL_RenderFillRectF(renderer_, &view);
  // Nothing spills onto the bars.
  const SDL_Rect clip{static_cast<int>(std::floor(origin.x)), static_cast<int>(std::floor(origin.y)),
                      static_cast<int>(std::ceil(size.x)), static_cast<int>(std::ceil(size.y))};
  SDL_RenderSetClipRect(renderer_, &clip);

  for (const auto& child : world.Root().Children()) DrawTree(*child, Affine2{}, 1);

  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderFlush(renderer_);
  stats_ = context_->Stats();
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
  SDL_Rect outer;
  SDL_RenderGetClipRect(renderer_, &outer);
  SDL_Rect inner{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                 static_cast<int>(std::ceil(x1 - x0)), static_cast<int>(std::ceil(y1 - y0))};
  SDL_Rect clip{};
  // The frame always clips to the view, so there is an outer rectangle.
  if (!SDL_IntersectRect(&outer, &inner, &clip)) return;  // nothing of the children can show
  SDL_RenderSetClipRect(renderer_, &clip);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawTree(*object.Child(i), matrix, alpha);
  SDL_RenderSetClipRect(renderer_, &outer);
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
  ok = ok && IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (!ok) spdlog::error("frame not saved to {}: {}", file.string(), SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

void Renderer::Install(World& world) {
  if (!world.Service<Camera>()) world.Provide(std::make_unique<Camera>());
  if (!world.Service<AppLifecycle>()) world.Provide(std::make_unique<AppLifecycle>());
  world.AddSystem(FramePhase::Render, [](World& w) {
    if (Renderer* renderer = w.Service<Renderer>(); renderer && renderer->drawEveryFrame) {
      renderer->RenderFrame(w);
      renderer->Present();
    }
  });
}

}  // namespace engine
