/*
 * Decodes picture files into RGBA32 surfaces and writes surfaces out as PNG files. Decode tells
 * the formats apart by their first bytes: pixel runs go to DecodeRuns, the rest to ReadHeader, and
 * in both cases the declared size must pass kMaxSide before memory for the pixels is taken. The
 * Picture constructor then owns the surface and draws an id from a shared counter. A failure comes
 * back as null or false.
 */
#include "engine/render/Picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/PixelRuns.h"

namespace engine {

namespace {

// Atomic, so that ids stay unique even when pictures are made on several threads at once.
std::atomic<std::uint64_t> nextPictureId{1};

using Bytes = std::vector<unsigned char>;

// SDL write callback: data1 holds the Bytes vector to append to. It reports the full count,
// because the insert either takes everything or throws.
size_t AppendBytes(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* bytes = static_cast<Bytes*>(rw->hidden.unknown.data1);
  const auto* p = static_cast<const unsigned char*>(data);
  bytes->insert(bytes->end(), p, p + size * count);
  return count;
}

// SDL asks for the position by seeking 0 bytes from the current place. As writes only append, the
// position is the buffer's size. Other seeks fail with -1.
Sint64 TellOnly(SDL_RWops* rw, Sint64 offset, int whence) {
  if (offset == 0 && whence == RW_SEEK_CUR) return Sint64(static_cast<Bytes*>(rw->hidden.unknown.data1)->size());
  return SDL_SetError("the PNG buffer cannot seek");
}

struct PictureHeader {
  const char* format;  // SDL_image's name for the decoder
  int width = 0, height = 0;
};

// The caller has checked that four bytes follow `at`. Going through unsigned char keeps bytes from
// 0x80 up from being sign-extended into the higher ones; 00 00 02 D0 gives 720.
std::uint32_t Big32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 | static_cast<unsigned char>(b[at + 3]);
}
int Big16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
}
int Little16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
// The cast to a signed 32-bit value makes FF FF FF FF come out as -1, which BMP heights need.
std::int64_t Little32(std::string_view b, std::size_t at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Little16(b, at)) |
                                   static_cast<std::uint32_t>(Little16(b, at + 2)) << 16);
}
// Keeps a declared side within int while leaving it unacceptable: 4294967295 becomes 1 << 30,
// still far over kMaxSide, and negative values become -1.
int Clamped(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1, 1 << 30)); }

// The format and size a picture's header declares, read without decoding anything.
std::optional<PictureHeader> ReadHeader(std::string_view b, std::string& why) {
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
    // IHDR must be the first chunk; 24 bytes reach to the end of its width (at 16) and height (at
    // 20).
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
      why = "a PNG without its IHDR header";
      return std::nullopt;
    }
    return PictureHeader{"PNG", Clamped(Big32(b, 16)), Clamped(Big32(b, 20))};
  }
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
    // Segments up to the frame header (SOF0..SOF15, not DHT, JPG or DAC), which holds the size.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
      if (static_cast<unsigned char>(b[at]) != 0xFF) break;
      const int marker = static_cast<unsigned char>(b[at + 1]);
      if (marker == 0xFF) {
        ++at;  // fill byte
        continue;
      }
      // These markers stand alone, with no length after them, so only their two bytes are stepped
      // over.
      if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
        at += 2;
        continue;
      }
      const int length = Big16(b, at + 2);
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        // Marker, length and precision take five bytes, then come height and width with two each,
        // hence the nine bytes needed here.
        if (at + 9 > b.size()) break;
        return PictureHeader{"JPG", Big16(b, at + 7), Big16(b, at + 5)};
      }
      // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
      // Less than 2 is malformed.
      if (length < 2) break;
      at += 2 + static_cast<std::size_t>(length);
    }
    why = "a JPEG without a frame header";
    return std::nullopt;
  }
  if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) {
    return PictureHeader{"GIF", Little16(b, 6), Little16(b, 8)};
  }
  if (b.size() >= 26 && b.substr(0, 2) == "BM") {
    const std::int64_t h = Little32(b, 22);  // negative: stored top row first
    return PictureHeader{"BMP", Clamped(Little32(b, 18)), Clamped(h < 0 ? -h : h)};
  }
  why = "not a PNG, JPEG, GIF or BMP picture";
  return std::nullopt;
}

}  // namespace

// The surface passed in is used up either way. If the conversion fails, surface_ ends up null and
// the size reads 0 x 0, so callers check Surface().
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

bool Picture::SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
  if (!surface) {
    spdlog::error("picture not saved to {}: nothing to save", file.string());
    return false;
  }
  // The PNG is built in memory first, so a failed encoding leaves a file already at that path
  // untouched.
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
  // The 0 tells SDL_image not to close the sink, which is freed just below.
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
  // Buffered bytes may fail to reach the disk as late as the flush or the close, so both count.
  // The close is a statement of its own so that it also runs after a failed write.
  const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    spdlog::error("picture not saved to {}: the write failed (disk full?)", file.string());
    return false;
  }
  return true;
}

std::shared_ptr<Picture> Picture::Decode(std::string_view bytes, std::string_view what) {
  std::string why;
  if (PixelRuns::Sniff(bytes)) return DecodeRuns(bytes, what);
  const std::optional<PictureHeader> header = ReadHeader(bytes, why);
  if (!header) {
    spdlog::warn("{} ({} bytes) not decoded: {}", what, bytes.size(), why);
    return nullptr;
  }
  if (header->width <= 0 || header->height <= 0 || header->width > kMaxSide || header->height > kMaxSide) {
    spdlog::warn("{} not decoded: its {} header says {} x {} pixels, more than {} a side", what, header->format,
                 header->width, header->height, kMaxSide);
    return nullptr;
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
  // The stream reads `bytes` in place and takes its size as an int, hence the check above. The 1
  // passed to the loader closes the stream whether or not decoding succeeds.
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // Only the decoder the header names: no other one guesses at the bytes.
  SDL_Surface* surface = source ? IMG_LoadTyped_RW(source, 1, header->format) : nullptr;
  if (!surface) {
    spdlog::warn("{} ({} bytes) is not a picture: {}", what, bytes.size(), IMG_GetError());
    return nullptr;
  }
  // The size limit was checked against the header, so a decoded picture of another size is
  // refused.
  if (surface->w != header->width || surface->h != header->height) {
    spdlog::warn("{} not decoded: it is {} x {} pixels, its header said {} x {}", what, surface->w, surface->h,
                 header->width, header->height);
    SDL_FreeSurface(surface);
    return nullptr;
  }
  auto picture = std::make_shared<Picture>(surface);
  return picture->Surface() ? picture : nullptr;
}

// Every failure sets `why` and falls through to the single warning at the end. Once Decode
// succeeds the new Picture owns the surface; the other branches free it here, where null is
// allowed.
std::shared_ptr<Picture> Picture::DecodeRuns(std::string_view bytes, std::string_view what) {
  std::string why;
  const std::optional<PixelRuns::Size> size = PixelRuns::ReadSize(bytes, why);
  if (size && (size->width <= 0 || size->height <= 0 || size->width > kMaxSide || size->height > kMaxSide)) {
    why = "its header says " + std::to_string(size->width) + " x " + std::to_string(size->height) +
          " pixels, none or more than " + std::to_string(kMaxSide) + " a side";
  } else if (size) {
    // A new surface is cleared, as the runs assume; RGBA32 rows have no padding.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size->width, size->height, 32, SDL_PIXELFORMAT_RGBA32);
    const std::size_t bytesOut =
        surface ? static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h) : 0;
    if (!surface) {
      why = SDL_GetError();
    } else if (surface->pitch != surface->w * 4) {
      why = "its rows are padded";
    } else if (PixelRuns::Decode(bytes, static_cast<std::uint8_t*>(surface->pixels), bytesOut, why)) {
      return std::make_shared<Picture>(surface);
    }
    SDL_FreeSurface(surface);
  }
  spdlog::warn("{} ({} bytes) not decoded: {}", what, bytes.size(), why);
  return nullptr;
}

}  // namespace engine
