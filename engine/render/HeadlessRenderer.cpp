/*
 * Keeps a frame in a plain memory block, wraps the block in an SDL surface, and hands a software
 * renderer over that surface to the base class through Adopt. Saving and reading pixels then work
 * straight on the surface. If the surface cannot be made, the object stays without a renderer, and
 * the reading methods test for that.
 */
#include "engine/render/HeadlessRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/render/Picture.h"

namespace engine {

HeadlessRenderer::HeadlessRenderer(int width, int height) {
  // Pixels of our own, zero pages from the system: SDL would clear its own first, a pass over them all before the
  // first frame clears them again.
  const int w = std::max(width, 1), h = std::max(height, 1);
  // SDL takes the row length in bytes as an int. A width of 536870911 still fits (2147483644
  // bytes); one more pixel does not, pixels_ stays null and the error branch below is taken.
  if (std::int64_t(w) * 4 <= std::numeric_limits<int>::max())
    pixels_ = std::calloc(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 4);
  if (pixels_) surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_, w, h, 32, w * 4, SDL_PIXELFORMAT_RGB888);
  if (!surface_) {
    spdlog::error("offscreen frame {}x{} could not be made: {}", width, height, SDL_GetError());
    return;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer) spdlog::error("software renderer could not be made: {}", SDL_GetError());
  Adopt(renderer);
}

HeadlessRenderer::~HeadlessRenderer() {
  // The order matters: the renderer draws into the surface, and the surface points into pixels_,
  // which SDL does not free because it was handed in from outside.
  Release();
  SDL_FreeSurface(surface_);
  std::free(pixels_);
}

bool HeadlessRenderer::SaveFrame(const std::filesystem::path& file) {
  if (Picture::SavePng(surface_, file)) return true;
  spdlog::error("frame not saved to {}", file.string());
  return false;
}

std::uint32_t HeadlessRenderer::FramePixelFormat() const {
  return surface_ ? surface_->format->format : Renderer::FramePixelFormat();
}

Color HeadlessRenderer::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, row + x * 4, sizeof pixel);
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
  return Color::Rgba8(r, g, b, a);
}

}  // namespace engine
