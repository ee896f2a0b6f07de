#include "engine/render/Picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextPictureId{1};
}

Picture::Picture(SDL_Surface* surface) : id_(nextPictureId++) {
  if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    surface = converted;
  }
  surface_ = surface;
}

Picture::~Picture() { SDL_FreeSurface(surface_); }

int Picture::Width() const { return surface_ ? surface_->w : 0; }
int Picture::Height() const { return surface_ ? surface_->h : 0; }

std::shared_ptr<Picture> Picture::Load(const std::filesystem::path& file) {
  SDL_Surface* surface = IMG_Load(file.string().c_str());
  if (!surface) {
    spdlog::error("picture {} could not be loaded: {}", file.string(), IMG_GetError());
    return nullptr;
  }
  auto picture = std::make_shared<Picture>(surface);
  if (!picture->Surface()) {
    spdlog::error("picture {} could not be converted to RGBA: {}", file.string(), SDL_GetError());
    return nullptr;
  }
  return picture;
}

}  // namespace engine
