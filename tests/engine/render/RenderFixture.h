/*
 * Builds small, predictable inputs for the render tests: a temporary folder, surfaces and pictures
 * of one flat colour, and a two-sprite atlas on disk. The atlas writer is put together from the
 * other helpers: it fills a surface, repaints the right half, saves that as a PNG and writes the
 * JSON index beside it. Surfaces travel as raw SDL pointers, so code that takes one from here must
 * free it or pass it on.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Picture.h"

namespace engine::testing {

// A fresh folder under the system temp folder, removed with its contents.
class ScratchDir {
 public:
  ScratchDir() {
    std::random_device rd;
    // Two random draws in the name keep test processes that run side by side out of each other's
    // folder.
    path_ = std::filesystem::temp_directory_path() / ("tessera-render-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing, since an
    // exception leaving a destructor would end the process.
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the folder while the other object still points at it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline SDL_Surface* SolidSurface(int w, int h, Color c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // A null rectangle fills the whole surface. Channels run from 0 to 1 and are truncated when
  // scaled, so 0.5 becomes 127.
  SDL_FillRect(s, nullptr,
               SDL_MapRGBA(s->format, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                           static_cast<Uint8>(c.b * 255), static_cast<Uint8>(c.a * 255)));
  return s;
}

inline std::shared_ptr<Picture> SolidPicture(int w, int h, Color c = Color::White()) {
  return std::make_shared<Picture>(SolidSurface(w, h, c));
}

// Fills a rectangle of `s` (pixels, y down) with one colour.
inline void Paint(SDL_Surface* s, int x, int y, int w, int h, Color c) {
  const SDL_Rect r{x, y, w, h};
  SDL_FillRect(s, &r,
               SDL_MapRGBA(s->format, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                           static_cast<Uint8>(c.b * 255), static_cast<Uint8>(c.a * 255)));
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  // Binary mode keeps line ends as they are on every platform.
  std::ofstream(file, std::ios::binary) << text;
}

// An atlas (named "Test" unless asked) under root/atlas: a 64x32 picture, red on the left half, green on the right,
// indexed as "red" (0,0,32,32), "green" (32,0,32,32, with 8-pixel borders) plus `extraEntries`.
inline void WriteTestAtlas(const std::filesystem::path& root, const std::string& extraEntries = "",
                           const std::string& name = "Test") {
  // Has to come before the PNG is saved, because IMG_SavePNG does not create folders.
  std::filesystem::create_directories(root / "atlas");
  SDL_Surface* s = SolidSurface(64, 32, {1, 0, 0, 1});
  Paint(s, 32, 0, 32, 32, {0, 1, 0, 1});
  IMG_SavePNG(s, (root / "atlas" / (name + ".png")).string().c_str());
  SDL_FreeSurface(s);
  // extraEntries is pasted straight after the closing brace of "green", so text that adds a sprite
  // has to start with a comma.
  WriteText(root / "atlas" / (name + ".json"),
            R"({"picture": "Test.png", "sprites": [
  {"name": "red", "x": 0, "y": 0, "w": 32, "h": 32},
  {"name": "green", "x": 32, "y": 0, "w": 32, "h": 32, "border": [8, 8, 8, 8]})" +
                extraEntries + "]}");
}

// Compares red, green and blue only; alpha is ignored. The default tolerance of 0.04 is about 10
// steps of a 0 to 255 channel.
inline bool Near(Color a, Color b, float tolerance = 0.04f) {
  auto close = [tolerance](float x, float y) { return std::abs(x - y) <= tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

}  // namespace engine::testing
