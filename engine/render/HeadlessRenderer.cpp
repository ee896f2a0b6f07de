#include "engine/render/HeadlessRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

namespace engine {

HeadlessRenderer::HeadlessRenderer(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    spdlog::error("offscreen frame {}x{} could not be made: {}", width, height, SDL_GetError());
    return;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer) spdlog::error("software renderer could not be made: {}", SDL_GetError());
  Adopt(renderer);
}

HeadlessRenderer::~HeadlessRenderer() {
  Release();
  SDL_FreeSurface(surface_);
}

bool HeadlessRenderer::SaveFrame(const std::filesystem::path& file) {
  if (!surface_ || IMG_SavePNG(surface_, file.string().c_str()) != 0) {
    spdlog::error("frame not saved to {}: {}", file.string(), SDL_GetError());
    return false;
  }
  return true;
}

Color HeadlessRenderer::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  const std::uint8_t* p = row + x * 4;
  return Color::Rgba8(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
