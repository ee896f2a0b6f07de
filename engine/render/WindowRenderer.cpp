#include "engine/render/WindowRenderer.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#endif

#include "engine/render/AppLifecycle.h"
#include "engine/scene/World.h"

namespace engine {

WindowRenderer::WindowRenderer(const WindowOptions& options) {
  videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!videoReady_) {
    spdlog::error("video unavailable: {}", SDL_GetError());
    return;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 flags = SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
#ifdef __EMSCRIPTEN__
  // SDL asks for a 16-bit depth buffer by default; 2D drawing uses neither it nor a stencil, and in a
  // page each is one more buffer the browser makes behind the canvas before the first frame. A window
  // made without GL is made again by the GLES2 renderer: a second canvas set-up.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  flags |= SDL_WINDOW_OPENGL;
#endif
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
#ifdef __EMSCRIPTEN__
  if (!window_) {  // the software renderer below needs no GL
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags & ~SDL_WINDOW_OPENGL);
  }
#endif
  if (!window_) {
    spdlog::error("window could not be made: {}", SDL_GetError());
    return;
  }
#ifdef __EMSCRIPTEN__
  // SDL gives the canvas its CSS size; at its full pixel size already (as the page keeps it), the drawing
  // buffer is made once, with the renderer's context, not again on the first frame.
  if (int w = 0, h = 0; CanvasPixels(w, h)) SDL_SetWindowSize(window_, w, h);
#endif
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, rendererFlags);
  if (!renderer) {
    spdlog::warn("hardware renderer unavailable ({}); drawing in software", SDL_GetError());
    renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    spdlog::error("no renderer for the window: {}", SDL_GetError());
    return;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    spdlog::info("renderer: {}", info.name);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  Adopt(renderer);
}

#ifdef __EMSCRIPTEN__
bool WindowRenderer::CanvasPixels(int& width, int& height) {
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1 || cssH < 1) {
    return false;
  }
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, 4.0);
  width = static_cast<int>(std::lround(cssW * ratio));
  height = static_cast<int>(std::lround(cssH * ratio));
  return true;
}
#endif

WindowRenderer::~WindowRenderer() {
  // Release runs while the window still exists, since an SDL renderer is tied to its window; video
  // is shut down last.
  Release();
  if (window_) SDL_DestroyWindow(window_);
  if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Surface* WindowRenderer::FrameSurface() const {
  // The software renderer draws into the window's own surface; asking for it again hands back the same one.
  return software_ && window_ ? SDL_GetWindowSurface(window_) : nullptr;
}

std::uint32_t WindowRenderer::FramePixelFormat() const {
  if (SDL_Surface* surface = FrameSurface()) return surface->format->format;
  const std::uint32_t format = window_ ? SDL_GetWindowPixelFormat(window_) : std::uint32_t{SDL_PIXELFORMAT_UNKNOWN};
  return format != SDL_PIXELFORMAT_UNKNOWN ? format : Renderer::FramePixelFormat();
}

std::uint32_t WindowRenderer::WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void WindowRenderer::Present() {
  if (Native()) SDL_RenderPresent(Native());
}

bool WindowRenderer::HandleEvent(const SDL_Event& event, World& world) {
  AppLifecycle* lifecycle = world.Service<AppLifecycle>();
  auto pause = [lifecycle](bool paused) {
    if (lifecycle) lifecycle->SetPaused(paused);
  };
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
      pause(true);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      pause(false);
      return true;
    case SDL_WINDOWEVENT:
      // Without a window WindowId is 0, which SDL gives to no window, so the event is then
      // declined.
      if (event.window.windowID != WindowId()) return false;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          pause(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          pause(false);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          Invalidate();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (Camera* camera = world.Service<Camera>()) camera->SetViewport(OutputWidth(), OutputHeight());
          break;
        default:
          break;
      }
      return true;
    default:
      return false;
  }
}

}  // namespace engine
