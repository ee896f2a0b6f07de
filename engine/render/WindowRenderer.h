#pragma once

#include <string>

#include "engine/render/Renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
  std::string title = "Window";
  int width = 450;  // portrait; the view is letterboxed into whatever size the window gets
  int height = 800;
  bool vsync = true;
  bool hidden = false;
};

// A resizable desktop window drawn by SDL's hardware renderer (software when none is available).
class WindowRenderer : public Renderer {
 public:
  explicit WindowRenderer(const WindowOptions& options = {});
  ~WindowRenderer() override;

  void Present() override;
  // Feed every polled SDL event here: focus and background events become pause and resume on the
  // world's AppLifecycle. True when the event was one of the window's.
  bool HandleEvent(const SDL_Event& event, World& world);
  SDL_Window* Window() const { return window_; }
  std::uint32_t WindowId() const;

#ifdef __EMSCRIPTEN__
  // A page's canvas in device pixels: its CSS size times the pixel ratio (1 to 4). False before the page
  // has laid it out.
  static bool CanvasPixels(int& width, int& height);
#endif

 protected:
  // A software renderer draws into the window's own surface, which keeps its pixels between frames.
  bool KeepsFrame() const override { return software_; }
  std::uint32_t FramePixelFormat() const override;
  SDL_Surface* FrameSurface() const override;

 private:
  SDL_Window* window_ = nullptr;
  bool software_ = false;
  bool videoReady_ = false;
};

}  // namespace engine
