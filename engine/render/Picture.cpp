#include "engine/render/Picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace engine {

namespace {

std::atomic<std::uint64_t> nextPictureId{1};

using Bytes = std::vector<unsigned char>;

size_t AppendBytes(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* bytes = static_cast<Bytes*>(rw->hidden.unknown.data1);
  const auto* p = static_cast<const unsigned char*>(data);
  bytes->insert(bytes->end(), p, p + size * count);
  return count;
}

Sint64 TellOnly(SDL_RWops* rw, Sint64 offset, int whence) {
  if (offset == 0 && whence == RW_SEEK_CUR) return Sint64(static_cast<Bytes*>(rw->hidden.unknown.data1)->size());
  return SDL_SetError("the PNG buffer cannot seek");
}

}  // namespace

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

bool Picture::SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
  if (!surface) {
    spdlog::error("picture not saved to {}: nothing to save", file.string());
    return false;
  }
  Bytes png;
  SDL_RWops* sink = SDL_AllocRW();
  if (!sink) {
    spdlog::error("picture not saved to {}: {}", file.string(), SDL_GetError());
    return false;
  }
  sink->type = SDL_RWOPS_UNKNOWN;
  sink->hidden.unknown.data1 = &png;
  sink->write = AppendBytes;
  sink->seek = TellOnly;
  const bool encoded = IMG_SavePNG_RW(surface, sink, 0) == 0;
  SDL_FreeRW(sink);
  if (!encoded || png.empty()) {
    spdlog::error("picture not saved to {}: {}", file.string(), IMG_GetError());
    return false;
  }
  std::FILE* out = std::fopen(file.string().c_str(), "wb");
  if (!out) {
    spdlog::error("picture not saved to {}: cannot open it for writing", file.string());
    return false;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    spdlog::error("picture not saved to {}: the write failed (disk full?)", file.string());
    return false;
  }
  return true;
}

std::shared_ptr<Picture> Picture::Decode(std::string_view bytes) {
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = source ? IMG_Load_RW(source, 1) : nullptr;
  if (!surface) {
    spdlog::warn("{} bytes are not a picture: {}", bytes.size(), IMG_GetError());
    return nullptr;
  }
  auto picture = std::make_shared<Picture>(surface);
  return picture->Surface() ? picture : nullptr;
}

}  // namespace engine
