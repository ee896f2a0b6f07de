#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

struct SDL_Surface;

namespace engine {

// A picture in memory (RGBA, 8 bits a channel). Renderers turn it into a texture on first use and
// drop that texture once the picture is gone, so pictures carry a process-unique id.
class Picture {
 public:
  // Takes ownership of `surface`, converted to RGBA if needed.
  explicit Picture(SDL_Surface* surface);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // A picture decodes only once its header has been read and says it is at most this many pixels a side
  // (64 MB decoded): the decoders take the memory, or crash, on the header's word.
  static constexpr int kMaxSide = 4096;

  // Null, with a warning logged (naming `what`), when the bytes are not a PNG, JPEG, GIF or BMP picture,
  // when its header says it is larger than kMaxSide a side, or when it does not decode.
  // Pixel runs (PixelRuns.h) are decoded here too, without SDL_image.
  static std::shared_ptr<Picture> Decode(std::string_view bytes, std::string_view what = "a picture");

  // Writes `surface` as a PNG file. False, with an error logged, when anything fails, the final flush
  // and close included, so a full disk is not taken for a saved picture.
  static bool SavePng(SDL_Surface* surface, const std::filesystem::path& file);

  SDL_Surface* Surface() const { return surface_; }
  int Width() const;
  int Height() const;
  std::uint64_t Id() const { return id_; }

 private:
  static std::shared_ptr<Picture> DecodeRuns(std::string_view bytes, std::string_view what);

  SDL_Surface* surface_ = nullptr;
  std::uint64_t id_;
};

}  // namespace engine
