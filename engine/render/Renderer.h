#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/RenderContext.h"

namespace engine {

class World;
class SceneObject;

// Draws a world's scene. Backends differ only in where the pixels go (a window, an offscreen
// surface); the pass is shared: from the root, depth first, parents before children, later
// siblings on top, inactive objects and disabled graphics skipped, canvas groups fading their
// subtrees.
class Renderer {
 public:
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when the backend could not be created (the reason has been logged); drawing is then a no-op.
  bool Ok() const { return renderer_ != nullptr; }

  // Clears the frame and draws the scene with the world's Camera service (a camera of the
  // renderer's own when the world has none), fitted to this renderer's output size. A frame that would
  // look exactly like the last one drawn is not drawn again: false then, and the output keeps that frame.
  bool RenderFrame(World& world);
  // The output lost its pixels (a window was uncovered): the next frame is drawn whatever it shows.
  void Invalidate() { stale_ = true; }
  // Shows the frame (a window flips; offscreen does nothing).
  virtual void Present() {}
  // Writes the last frame as PNG; false with an error logged when that fails.
  virtual bool SaveFrame(const std::filesystem::path& file);

  int OutputWidth() const;
  int OutputHeight() const;
  Color clearColor = Color::Rgba8(24, 30, 54);  // the view's background
  // Off for headless runs: drawing in software is costly, so frames are drawn only when saved.
  bool drawEveryFrame = true;
  Color barColor{0, 0, 0, 1};  // letterbox bars

  void SetDefaultFont(std::filesystem::path font);
  const RenderStats& LastFrameStats() const { return stats_; }
  RenderContext* Context() { return context_.get(); }
  SDL_Renderer* Native() const { return renderer_; }

  // Makes `world` draw through its Renderer service in FramePhase::Render, then present. Adds a
  // Camera and an AppLifecycle service when the world has none.
  static void Install(World& world);

 protected:
  Renderer() = default;
  // Takes ownership of `renderer`.
  void Adopt(SDL_Renderer* renderer);
  void Release();

 private:
  void DrawTree(SceneObject& object, const Affine2& parentMatrix, float alpha);

  // Everything of a frame besides its draws.
  struct FrameLook {
    int width = 0, height = 0;
    SDL_FRect view{};
    SDL_Color clear{}, bars{};
    bool operator==(const FrameLook& o) const;
  };

  SDL_Renderer* renderer_ = nullptr;
  Camera ownCamera_;
  std::unique_ptr<RenderContext> context_;
  std::filesystem::path defaultFont_;
  RenderStats stats_;
  std::vector<RecordedDraw> lastDraws_;
  std::vector<SDL_Texture*> prescaled_;
  FrameLook lastLook_;
  bool stale_ = true;
};

}  // namespace engine
