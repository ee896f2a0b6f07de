#pragma once

#include <filesystem>

#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

struct SDL_Surface;

namespace engine {

// Draws with SDL's software renderer into a surface in memory: no window, no video driver. The surface
// is RGB888 (32 bits, the alpha byte unused): SDL's fast blitters draw into it, and a screen has no
// transparency for their rounding to wear away.
class HeadlessRenderer : public Renderer {
 public:
  explicit HeadlessRenderer(int width = static_cast<int>(Camera::kCanvasWidth),
                            int height = static_cast<int>(Camera::kCanvasHeight));
  ~HeadlessRenderer() override;

  bool SaveFrame(const std::filesystem::path& file) override;
  // The pixel at (x, y) of the last frame, origin top-left; transparent black outside.
  Color PixelAt(int x, int y) const;
  SDL_Surface* Frame() const { return surface_; }

 protected:
  bool KeepsFrame() const override { return true; }
  std::uint32_t FramePixelFormat() const override;
  SDL_Surface* FrameSurface() const override { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
  void* pixels_ = nullptr;  // the surface's, ours to free
};

}  // namespace engine
