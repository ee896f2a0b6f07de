#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SoftwareCopies.h"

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

  // Draws `draws` (a frame's, as recorded) again exactly as the last frame drew them, with the same SDL calls
  // and the same prescaled copies, but without walking the scene: what the frame's SDL work alone costs.
  void Replay(const std::vector<RecordedDraw>& draws);
  // The memory the software renderer's prescaled copies take, in bytes.
  std::size_t PrescaledBytes() const { return context_ ? context_->PrescaledBytes() : 0; }
  // The memory the kept picture of the still layers takes (while something moves over them), in bytes.
  std::size_t KeptBytes() const { return kept_.bytes; }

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
  // True when the output keeps its pixels from one frame to the next, so that a frame may draw again only
  // what changed; a window's buffers do not.
  virtual bool KeepsFrame() const { return false; }
  // The pixel format of the output, for a picture that is copied onto it unchanged.
  virtual std::uint32_t FramePixelFormat() const;
  // The output's own pixels, where the software renderer draws them and they may be written directly.
  virtual SDL_Surface* FrameSurface() const { return nullptr; }
  void Release();

 private:
  void DrawTree(SceneObject& object, const Affine2& parentMatrix, float alpha);
  // Hands draws to SDL: runs of triangles with one texture and clip go as one call, copies use their
  // prescaled texture where there is one, copies of one colour are fills. With a region, only the draws
  // that reach into it, cut to it. Returns the number of calls.
  int ExecuteDraws(const std::vector<RecordedDraw>& draws, const std::vector<PrescaledCopy>& prescaled,
                   const SDL_Rect* region, std::size_t begin, std::size_t end);

  // Blends the copy `d` (to `dst`, cut to `clip`) onto the frame's pixels itself, where that gives what SDL's
  // software renderer would; false, with nothing drawn, elsewhere.
  bool CopyDirectly(const RecordedDraw& d, const SDL_Rect& dst, const SDL_Rect* clip);
  // The same for an untinted copy of `src` (null: all) of `texture` at its own size, to `dst`.
  bool BlitDirectly(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst, const SDL_Rect* clip);

  // Everything of a frame besides its draws.
  struct FrameLook {
    int width = 0, height = 0;
    SDL_FRect view{};
    SDL_Color clear{}, bars{};
    bool operator==(const FrameLook& o) const;
    // True when the view leaves bars of an output of w x h pixels.
    bool Bars(int w, int h) const { return view.x > 0 || view.y > 0 || view.w < w || view.h < h; }
  };
  // The first draws of the frame, drawn once into a picture of their own while they stand still.
  struct KeptLayers {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    std::vector<RecordedDraw> draws;  // what it shows: the frame's first draws.size() draws
    std::vector<bool> prescaled;
    int idle = 0;  // frames in a row whose changes reached below it
  };
  static constexpr std::size_t kMinKeptLayers = 8;
  static constexpr int kKeptIdleFrames = 30;

  // The bars and the background of a frame drawn in full.
  void ClearFrame(const FrameLook& look, int w, int h);
  // Over pixels just cleared to `clear`, a first draw of one translucent colour leaves one colour too: it is
  // filled with that colour unblended, a fraction of the cost of blending it (home fades in over a full-screen
  // one). Returns the first of draws [from, end) still to be drawn in `area`.
  std::size_t FillFirstOverClear(const std::vector<RecordedDraw>& draws, std::size_t from, std::size_t end,
                                 const SDL_Rect& area, SDL_Color clear);
  // A frame whose first draw is one colour over most of it (home fading in) is cleared to the colour that draw
  // leaves there, and what it leaves uncovered to the clear colour: a clear and then a fill of nearly all of it
  // cost a pass more. False, with nothing drawn, for any other frame.
  bool ClearToFirstLayer(const std::vector<RecordedDraw>& draws, const FrameLook& look, int w, int h);
  // The colour `over` blended onto opaque `under` leaves, as the software renderer blends it; nothing on others.
  std::optional<SDL_Color> BlendedOver(SDL_Color under, SDL_Color over);
  // Brings the kept picture up to date with `draws`, makes one, or lets it go. Where it draws on the frame to do so,
  // that part is added to `frameAreas`, the frame's areas still to be drawn.
  void UpdateKeptLayers(const std::vector<RecordedDraw>& draws, const SDL_Rect& viewRect,
                        std::vector<SDL_Rect>& frameAreas);
  void DropKeptLayers();

  SDL_Renderer* renderer_ = nullptr;
  Camera ownCamera_;
  std::unique_ptr<RenderContext> context_;
  std::filesystem::path defaultFont_;
  RenderStats stats_;
  std::vector<RecordedDraw> lastDraws_;
  std::vector<PrescaledCopy> prescaled_;
  std::vector<bool> lastPrescaled_;  // which of the last frame's draws had a prescaled copy
  std::vector<SDL_Vertex> batchVertices_;
  std::vector<int> batchIndices_;
  // Stretched pictures of the copies blended directly, kept while they are drawn frame after frame (a fade changes
  // only their tint). Let go with any texture, as another may take its address.
  struct StretchKey {
    SDL_Texture* texture;
    int x, y, w, h, dw, dh;
    bool operator==(const StretchKey&) const = default;
  };
  struct StretchKeyHash {
    std::size_t operator()(const StretchKey& k) const;
  };
  struct Stretch {
    std::vector<std::uint32_t> pixels;
    std::int64_t lastUsed = 0;
  };
  const std::uint32_t* StretchedCopy(SDL_Texture* texture, const Texels& texels, const SDL_Rect& src, int w, int h);
  void AgeStretches(bool texturesDropped);
  std::unordered_map<StretchKey, Stretch, StretchKeyHash> stretches_;
  std::size_t stretchBytes_ = 0;
  std::vector<std::uint32_t> stretchScratch_;  // a stretch not kept, on its way to the frame
  std::int64_t framesDrawn_ = 0;
  FrameLook lastLook_;
  KeptLayers kept_;
  // The output's pixels where draws may be blended onto it directly (null: only through SDL), and all of them.
  SDL_Surface* directTarget_ = nullptr;
  SDL_Rect DirectArea() const { return {0, 0, directTarget_->w, directTarget_->h}; }
  // The pixels each draw of the frame being drawn can touch, worked out when first asked (w < 0 until then).
  struct DrawBounds {
    const std::vector<RecordedDraw>* of = nullptr;
    std::vector<SDL_Rect> rects;
  } drawBounds_;
  std::size_t stillLayers_[2] = {0, 0};  // of the last two frames: the draws before the first that changed
  bool stale_ = true;
  bool software_ = false;  // the SDL renderer draws in software
  struct BlendMemo {
    bool known = false;
    SDL_Color under{}, over{}, result{};
  };
  std::array<BlendMemo, 16> blends_{};  // a fade passes through a few colours a frame
  std::size_t nextBlend_ = 0;
};

}  // namespace engine
