#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/DrawRecording.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Vec2.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Where something is drawn: a rectangle in an object's local units (lower-left corner and size,
// y up) placed in the world by the object's matrix, so rotation and scale come for free.
struct Quad {
  Affine2 world;
  Vec2 min;
  Vec2 size;
};

// A part of a quad in fractions of its size (0..1 from its lower-left corner); the same part of
// the sprite is shown there. Used for filled bars.
struct QuadRegion {
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextStyle {
  std::filesystem::path font;  // empty: the renderer's default font
  float size = 30;             // in the object's local units (canvas units for UI)
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = false;         // break lines at the rectangle's width (newlines always break)
  bool shrinkToFit = false;  // scale a line that is wider than the rectangle down to fit
  float outlineWidth = 0;    // local units; 0 for none
  Color outlineColor{0, 0, 0, 1};
  Vec2 shadowOffset{};  // local units, y up; drawn when shadowColor.a > 0
  Color shadowColor{0, 0, 0, 0};
};

struct RenderStats {
  int graphics = 0;                // Draw calls made on graphics
  int geometry = 0;                // calls handed to SDL: copies, fills and geometry batches
  int textRenders = 0;             // texts rasterised this frame (cache misses)
  bool skipped = false;            // the frame looked like the last one and was not drawn again
  bool partial = false;            // only the parts that changed were drawn again
  std::int64_t redrawnPixels = 0;  // pixels of the output drawn again (the clears of the changed parts)
  int keptLayers = 0;              // draws under the changed parts copied from the kept picture of still layers
  std::int64_t keptPixels = 0;     // pixels of that picture drawn this frame
};

// A copy made ready for the software renderer: its part of the picture scaled to the size it is drawn at
// and tinted, so that SDL's fast blitter draws it. `at` is where it goes (the part of the copy that can show).
struct PrescaledCopy {
  SDL_Texture* texture = nullptr;
  SDL_Rect at{};
};

// What a graphic draws with. Every colour is tinted by the alpha of the enclosing canvas groups;
// channels above 1 saturate. Bad input (no picture, no font) draws nothing.
class RenderContext {
 public:
  RenderContext(SDL_Renderer* renderer, Camera& camera);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  const Camera& GetCamera() const { return *camera_; }

  // The object being drawn: its world matrix and rectangle, as set by the render pass.
  const Quad& ObjectQuad() const { return objectQuad_; }

  void DrawSprite(const Sprite& sprite, const Quad& quad, Color tint, const QuadRegion& region = {});
  // Nine-slice: the borders keep their size (in sprite pixels times borderScale, as local units),
  // the middle stretches. Without borders this is DrawSprite.
  void DrawSlicedSprite(const Sprite& sprite, const Quad& quad, Color tint, float borderScale = 1);
  void FillRect(const Quad& quad, Color color, float cornerRadius = 0);
  void DrawText(std::string_view text, const TextStyle& style, const Quad& quad);

  // --- used by the render pass ---
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  void SetObjectQuad(const Quad& quad) { objectQuad_ = quad; }
  void SetDefaultFont(std::filesystem::path font) { defaultFont_ = std::move(font); }
  void SetCamera(Camera& camera) { camera_ = &camera; }
  void BeginFrame();
  // The clip the following draws are cut to (null: the whole output); set by the pass.
  void SetClip(const SDL_Rect* clip);
  bool Clipped() const { return clipped_; }
  const SDL_Rect& Clip() const { return clip_; }
  // What this frame draws, in order. Nothing reaches SDL while the pass runs: the renderer hands the list
  // over only when it differs from the last frame's.
  std::vector<RecordedDraw>& Draws() { return draws_; }
  void EndFrame();
  // True once after a texture was destroyed: a new one may have its address, so draws that compare
  // equal need not look the same.
  bool TakeTexturesDropped() { return std::exchange(texturesDropped_, false); }
  // For a software renderer: `d`'s part of its picture already scaled to the size it is drawn at and
  // tinted with its colour, cut to what its clip lets show, once the same copy has been drawn in two frames
  // running (a size or a tint that keeps changing, as in a tween, is not worth a texture). No texture when
  // there is none; then draw `d` as it is. Between frames only.
  PrescaledCopy Prescaled(const RecordedDraw& d);
  // The pixels (RGBA32) of the picture or, on a software renderer, the text `texture` was made from; null for a
  // copy's texture.
  const SDL_Surface* PixelsOf(SDL_Texture* texture) const;
  // The memory the prescaled copies take, in bytes.
  std::size_t PrescaledBytes() const { return scaledBytes_; }
  bool Software() const { return software_; }
  RenderStats& Stats() { return stats_; }
  // Every draw of the following frames is appended here while set (benchmarks replay them).
  void Record(std::vector<RecordedDraw>* into) { recording_ = into; }

 private:
  struct CachedTexture {
    std::weak_ptr<Picture> picture;
    SDL_Texture* texture = nullptr;
  };
  struct CachedText {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;  // RGBA32, for a software renderer to blend turned texts itself
    int w = 0, h = 0;
    std::int64_t lastUsed = 0;
  };

  SDL_Texture* TextureFor(const std::shared_ptr<Picture>& picture);
  // A texture of `surface`'s pixels in the renderer's own format; for the software renderer a streaming one,
  // whose pixels the renderer reads to blend copies itself. Null, with SDL's error set, when none can be made.
  SDL_Texture* MakeTexture(SDL_Surface* surface);
  TTF_Font* FontFor(const std::filesystem::path& path, int pixelSize, int outlinePx);
  const CachedText* TextTexture(std::string_view text, const std::filesystem::path& font, int pixelSize, int outlinePx,
                                int wrapPx, TextAnchor alignment);
  void Submit(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount);
  // An upright, unmirrored rectangle of `texture` (the whole texture when src is null) or, without a
  // texture, a filled one; the software renderer copies or fills these far faster than it draws
  // triangles. `snap` rounds the edges to pixels so that adjacent slices neither overlap nor gap.
  void CopyUpright(SDL_Texture* texture, const SDL_Rect* src, const Affine2& world, Vec2 localMin, Vec2 localMax,
                   SDL_Color color, bool snap, const Picture* picture = nullptr);
  // The colour every pixel of `src` in `picture` has; nullopt when they differ.
  std::optional<SDL_Color> SolidColor(const Picture& picture, const SDL_Rect& src);
  bool OutsideClip(float x0, float y0, float x1, float y1) const;
  RecordedDraw& Append();
  void DrawTextLayer(const CachedText& layer, const Quad& quad, Vec2 localSize, Vec2 offset, Color color, float scale,
                     TextAnchor alignment);
  void PurgeCaches();
  void DropTexture(SDL_Texture* texture);

  SDL_Renderer* renderer_;
  Camera* camera_;
  Quad objectQuad_{};
  float alpha_ = 1;
  std::filesystem::path defaultFont_;
  std::unordered_map<std::uint64_t, CachedTexture> textures_;
  std::unordered_map<std::string, TTF_Font*> fonts_;
  // Each font file mapped into memory once, while its fonts are open: read through the file, FreeType
  // asked for a seek and a read of it for every table and glyph it loaded (thousands at a start). Only
  // the pages it reads are loaded. Null when the file could not be mapped: it is then opened by name.
  struct MappedFile {
    const void* bytes = nullptr;
    std::size_t size = 0;
  };
  std::unordered_map<std::string, MappedFile> fontFiles_;
  static MappedFile MapFile(const std::filesystem::path& path);
  static void UnmapFile(MappedFile& file);
  std::unordered_map<std::string, CachedText> texts_;
  std::vector<std::string> missingFonts_;
  std::int64_t frame_ = 0;
  RenderStats stats_;
  std::vector<RecordedDraw>* recording_ = nullptr;
  std::uint32_t nativeFormat_ = 0;  // the pixel format the renderer draws fastest from
  struct ScaledKey {
    SDL_Texture* source;
    int x, y, w, h, dw, dh;
    std::uint32_t tint;
    int cutX, cutY, cutW, cutH;  // the part of the dw x dh copy that is kept
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    std::size_t operator()(const ScaledKey& k) const;
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;
    std::int64_t lastUsed = 0;
    std::size_t bytes = 0;
  };
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  std::size_t scaledBytes_ = 0;
  struct SolidKey {
    std::uint64_t picture;
    int x, y, w, h;
    bool operator==(const SolidKey&) const = default;
  };
  struct SolidKeyHash {
    std::size_t operator()(const SolidKey& k) const;
  };
  std::unordered_map<SolidKey, std::optional<SDL_Color>, SolidKeyHash> solids_;
  bool software_ = false;
  bool texturesDropped_ = false;
  std::vector<RecordedDraw> draws_;
  bool clipped_ = false;
  SDL_Rect clip_{};
  bool ttfReady_ = false;
};

}  // namespace engine
