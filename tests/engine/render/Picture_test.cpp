#include "engine/render/Picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/render/LogCapture.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// The bytes SDL writes for a small picture, in memory.
std::string Encoded(bool png, int w, int h) {
  SDL_Surface* s = testing::SolidSurface(w, h, Color{0, 0, 1, 1});
  std::vector<char> buffer(1 << 16);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  if (png) {
    IMG_SavePNG_RW(s, rw, 0);
  } else {
    SDL_SaveBMP_RW(s, rw, 0);
  }
  const auto size = static_cast<std::size_t>(SDL_RWtell(rw));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return std::string(buffer.data(), size);
}

void PutBig32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}
void PutLittle(std::string& b, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// A real PNG whose header claims another size: the decoder would trust it, the header check must not.
std::string PngClaiming(std::uint32_t w, std::uint32_t h) {
  std::string b = Encoded(true, 2, 2);
  PutBig32(b, 16, w);
  PutBig32(b, 20, h);
  return b;
}

std::string BmpClaiming(std::uint32_t w, std::uint32_t h) {
  std::string b = Encoded(false, 2, 2);
  PutLittle(b, 18, w, 4);
  PutLittle(b, 22, h, 4);
  return b;
}

// A JPEG's start up to its frame header (SOF0) with the given size; nothing after it.
std::string JpegClaiming(int w, int h) {
  std::string b = "\xFF\xD8\xFF\xE0";
  b += std::string("\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 16);
  b += std::string("\xFF\xC0\x00\x11\x08", 5);
  b += static_cast<char>(h >> 8);
  b += static_cast<char>(h & 0xFF);
  b += static_cast<char>(w >> 8);
  b += static_cast<char>(w & 0xFF);
  b += std::string(12, '\0');
  return b;
}

std::string GifClaiming(int w, int h) {
  std::string b = "GIF89a";
  b += static_cast<char>(w & 0xFF);
  b += static_cast<char>(w >> 8);
  b += static_cast<char>(h & 0xFF);
  b += static_cast<char>(h >> 8);
  b += std::string(8, '\0');
  return b;
}

struct PictureCase {
  const char* name;
  std::string bytes;
  int width;           // 0: refused
  const char* logged;  // what the warning says, for a refusal
};

// Every picture's size is read from its header and capped before anything is decoded: a 24,000 x 24,000
// PNG of a few bytes would otherwise take gigabytes (or crash the decoder) on a server's say-so.
TEST(Picture, TheHeaderSizeIsCheckedBeforeDecoding) {
  const std::string png = Encoded(true, 3, 2);
  const PictureCase cases[] = {
      {"a small PNG", png, 3, nullptr},
      {"a small BMP", Encoded(false, 5, 4), 5, nullptr},
      {"a PNG claiming 24000 x 24000", PngClaiming(24000, 24000), 0, "24000 x 24000"},
      {"a PNG claiming one side over the cap", PngClaiming(Picture::kMaxSide + 1, 1), 0, "4097 x 1"},
      {"a PNG claiming 0 x 0", PngClaiming(0, 0), 0, "0 x 0"},
      {"a PNG claiming 4 billion a side", PngClaiming(0xFFFFFFFFu, 2), 0, "more than 4096"},
      {"a PNG claiming a size it does not have", PngClaiming(3, 3), 0, "is not a picture"},
      {"a BMP claiming 30000 x 30000", BmpClaiming(30000, 30000), 0, "30000 x 30000"},
      {"a BMP claiming INT_MIN rows", BmpClaiming(2, 0x80000000u), 0, "more than 4096"},
      {"a JPEG claiming 30000 x 20000", JpegClaiming(30000, 20000), 0, "30000 x 20000"},
      {"a GIF claiming 20000 x 20000", GifClaiming(20000, 20000), 0, "20000 x 20000"},
      {"a PNG cut inside its header", png.substr(0, 20), 0, "without its IHDR"},
      {"a JPEG with no frame header", std::string("\xFF\xD8\xFF\xD9", 4), 0, "without a frame header"},
      {"a TGA, a format we do not ship", std::string("\0\0\2\0\0\0\0\0\0\0\0\0", 12) + "xxxxxx", 0,
       "not a PNG, JPEG, GIF or BMP"},
      {"no bytes", "", 0, "not a PNG"},
  };
  for (const PictureCase& c : cases) {
    testing::LogCapture log;
    const auto picture = Picture::Decode(c.bytes, c.name);
    if (c.width > 0) {
      ASSERT_NE(picture, nullptr) << c.name;
      EXPECT_EQ(picture->Width(), c.width) << c.name;
    } else {
      EXPECT_EQ(picture, nullptr) << c.name;
      EXPECT_TRUE(log.Has("warning", c.logged)) << c.name << " should say \"" << c.logged << "\"";
    }
  }
}

}  // namespace
}  // namespace engine
