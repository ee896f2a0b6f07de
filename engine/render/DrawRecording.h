#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

// One call the render pass made on SDL, kept so that a benchmark can replay a frame with nothing of
// ours in between.
struct RecordedDraw {
  SDL_Texture* texture = nullptr;
  bool copy = false;  // SDL_RenderCopyF of src to dst; otherwise geometry
  SDL_Rect src{};
  SDL_FRect dst{};
  SDL_Color color{255, 255, 255, 255};
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  bool clipped = false;
  SDL_Rect clip{};
  // A copy whose source pixels are all this one colour: the renderer may fill instead of copying.
  bool solid = false;
  SDL_Color solidColor{};
};

// The whole pixels a copy covers: where SDL's software renderer puts a fractional rectangle (it cuts the
// fractions off), so that a copy lands on the same pixels whether SDL scales it or a prescaled copy is drawn.
inline SDL_Rect CopyRect(const RecordedDraw& d) {
  return {static_cast<int>(d.dst.x), static_cast<int>(d.dst.y), static_cast<int>(d.dst.w), static_cast<int>(d.dst.h)};
}

// Replays `draws` on `renderer` the plain way: one SDL call per draw, clip changes only when they change,
// every copy scaled and tinted by SDL as it is drawn.
inline void ReplayDraws(SDL_Renderer* renderer, const std::vector<RecordedDraw>& draws) {
  bool clipped = false;
  SDL_Rect clip{};
  SDL_RenderSetClipRect(renderer, nullptr);
  for (const RecordedDraw& d : draws) {
    if (d.clipped != clipped || (d.clipped && !SDL_RectEquals(&d.clip, &clip))) {
      SDL_RenderSetClipRect(renderer, d.clipped ? &d.clip : nullptr);
      clipped = d.clipped;
      clip = d.clip;
    }
    if (d.copy) {
      SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
      SDL_SetTextureAlphaMod(d.texture, d.color.a);
      SDL_RenderCopyF(renderer, d.texture, &d.src, &d.dst);
    } else if (!d.vertices.empty()) {
      SDL_RenderGeometry(renderer, d.texture, d.vertices.data(), static_cast<int>(d.vertices.size()), d.indices.data(),
                         static_cast<int>(d.indices.size()));
    } else {
      SDL_SetRenderDrawColor(renderer, d.color.r, d.color.g, d.color.b, d.color.a);
      SDL_RenderFillRectF(renderer, &d.dst);
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderFlush(renderer);
}

}  // namespace engine
