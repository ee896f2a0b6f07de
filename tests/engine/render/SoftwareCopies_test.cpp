/*
 * Draws copies with BlendSoftwareCopy and BlitSoftwareCopy, then has SDL's software renderer draw
 * the same copies and compares the two pixel for pixel. Both sides read the same texels and write
 * to the same frame, so our result has to be copied out with Pixels() before DifferingFromSdl
 * repaints the background and lets SDL draw. A copy the code declines must leave the frame as it
 * was painted. Stretched copies go through StretchLikeSdl, handed to the blend as a callback.
 */
#include "engine/render/SoftwareCopies.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

// Small enough for a 13 x 9 copy to cross the far edges: placed at (40, 35) it would reach column
// 52 and row 43, and 8 x 5 pixels of it remain.
constexpr int kW = 48, kH = 40;

// A software renderer on a small frame with a background of many colours, and a 13 x 9 picture of every kind of
// texel (clear, opaque, in between) in a streaming texture, as the render context makes them.
class SoftwareCopies : public ::testing::Test {
 protected:
  SoftwareCopies() {
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    renderer_ = SDL_CreateSoftwareRenderer(frame_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 13, 9);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    // SDL filters stretched copies linearly because of this mode, so it decides what the stretched
    // cases are compared with.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    void* pixels = nullptr;
    SDL_LockTexture(texture_, nullptr, &pixels, &texels_.pitch);
    for (int y = 0; y < 9; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * texels_.pitch);
      for (int x = 0; x < 13; ++x) {
        // Columns 0 and 1 are clear and 11 and 12 opaque; between them alpha varies with both x
        // and y, e.g. (5, 3) gives 115 + 93 = 208 and (10, 8) gives 478 % 256 = 222.
        const std::uint32_t a = x < 2 ? 0 : x > 10 ? 255 : (x * 23 + y * 31) % 256;
        // Clear texels keep a colour, e.g. (1, 0) is 0x00296400, so a blend that let colour
        // through at alpha 0 would show up as a difference.
        row[x] = a << 24 | ((x * 41 + y * 7) % 256) << 16 | ((y * 29 + 100) % 256) << 8 | ((x * y * 13) % 256);
      }
    }
    SDL_UnlockTexture(texture_);
    texels_.pixels = pixels;  // the software renderer keeps them there
    texels_.w = 13;
    texels_.h = 9;
    texels_.format = SDL_PIXELFORMAT_ARGB8888;
  }
  ~SoftwareCopies() override {
    // The order matters: destroying a renderer also frees its textures, so the texture goes first,
    // and the surface goes last because the renderer draws into it.
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(frame_);
  }

  // Overwrites the whole frame, so it also wipes the previous drawing. Blue is the one channel
  // that wraps here: at (47, 39) it is 86 * 3 = 258, stored as 2.
  void PaintBackground() {
    for (int y = 0; y < kH; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame_->pixels) + y * frame_->pitch);
      for (int x = 0; x < kW; ++x)
        row[x] = std::uint32_t((x * 5) % 256) << 16 | ((y * 6) % 256) << 8 | ((x + y) * 3 % 256);
    }
  }
  // Where SDL's own copy of `src` to `dst`, cut to `clip`, with the texture's tint as it is set, differs from `ours`
  // over the same background: empty when nowhere.
  std::string DifferingFromSdl(const std::vector<std::uint32_t>& ours, const SDL_Rect& clip, const SDL_Rect& src,
                               const SDL_Rect& dst) {
    PaintBackground();
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_RenderCopy(renderer_, texture_, &src, &dst);
    // SDL may queue render commands; without the flush the surface could be read before the copy
    // has reached it.
    SDL_RenderFlush(renderer_);
    const std::vector<std::uint32_t> theirs = Pixels();
    int differing = 0, first = -1;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      if (ours[i] == theirs[i]) continue;
      // Keeps the index of the first difference, which the message turns back into a position:
      // index 100 is (100 % 48, 100 / 48) = (4, 2).
      if (differing++ == 0) first = static_cast<int>(i);
    }
    if (differing == 0) return {};
    return fmt::format("{} pixels differ, the first at ({}, {}): {:06x}, SDL {:06x}", differing, first % kW, first / kW,
                       ours[first], theirs[first]);
  }
  std::vector<std::uint32_t> Pixels() const {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < kH; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(frame_->pixels) + y * frame_->pitch);
      // The top byte of RGB888 carries no colour, so it is masked off and cannot cause a
      // difference.
      for (int x = 0; x < kW; ++x) out.push_back(row[x] & 0xffffff);
    }
    return out;
  }

  SDL_Surface* frame_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // Borrows the texture's memory, so it must not be used once the texture is destroyed.
  Texels texels_;
};

// Every copy the blend takes on must come out exactly as SDL draws it; every other it must leave to SDL untouched.
TEST_F(SoftwareCopies, TakesOnlyCopiesItDrawsAsSdlDoes) {
  struct Case {
    const char* what;
    SDL_Rect src, dst, clip;
    SDL_Color tint;
    bool taken;
  };
  const SDL_Rect all{0, 0, kW, kH};
  // A copy wholly outside the clip counts as taken, with nothing drawn. The clip cases differ by
  // stretching: unstretched, the clip leaves columns 7 to 15 and rows 6 to 9 and the copy is
  // taken; stretched, it is declined.
  const Case cases[] = {
      {"faded", {0, 0, 13, 9}, {3, 4, 13, 9}, all, {255, 255, 255, 27}, true},
      {"tinted", {0, 0, 13, 9}, {30, 2, 13, 9}, all, {58, 74, 138, 255}, true},
      {"tinted and faded", {2, 1, 9, 7}, {5, 20, 9, 7}, all, {200, 10, 255, 140}, true},
      {"nearly clear", {0, 0, 13, 9}, {0, 0, 13, 9}, all, {255, 255, 255, 1}, true},
      {"nearly opaque", {0, 0, 13, 9}, {35, 31, 13, 9}, all, {255, 254, 255, 254}, true},
      {"stretched up", {0, 0, 13, 9}, {2, 3, 41, 30}, all, {255, 255, 255, 27}, true},
      {"stretched down", {0, 0, 13, 9}, {20, 5, 5, 4}, all, {90, 200, 255, 200}, true},
      {"one pixel narrower", {0, 0, 13, 9}, {10, 10, 12, 9}, all, {255, 255, 255, 100}, true},
      {"a slice stretched", {4, 2, 3, 3}, {6, 6, 30, 8}, all, {255, 255, 255, 61}, true},
      {"cut by the clip", {0, 0, 13, 9}, {3, 4, 13, 9}, {7, 6, 30, 4}, {120, 255, 255, 90}, true},
      {"cut by the frame's far edges", {0, 0, 13, 9}, {40, 35, 13, 9}, all, {255, 255, 255, 180}, true},
      {"outside the clip", {0, 0, 13, 9}, {3, 4, 13, 9}, {30, 30, 5, 5}, {255, 255, 255, 27}, true},
      {"neither tinted nor faded", {0, 0, 13, 9}, {3, 4, 13, 9}, all, {255, 255, 255, 255}, false},
      {"stretched and cut by the clip", {0, 0, 13, 9}, {2, 3, 41, 30}, {10, 10, 20, 20}, {255, 255, 255, 27}, false},
      {"starting left of the frame", {0, 0, 13, 9}, {-3, 4, 13, 9}, all, {255, 255, 255, 27}, false},
      {"source outside the picture", {5, 0, 13, 9}, {3, 4, 13, 9}, all, {255, 255, 255, 27}, false},
  };
  std::vector<std::uint32_t> scratch;
  // The returned pointer leads into scratch, which later cases reuse, so it holds good just until
  // the next stretch; null reports that the stretch was not done.
  const Stretched stretched = [&scratch](const Texels& texels, const SDL_Rect& src, int w, int h) {
    return StretchLikeSdl(texels, src, w, h, scratch) ? scratch.data() : nullptr;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaintBackground();
    const std::vector<std::uint32_t> before = Pixels();
    const bool taken = BlendSoftwareCopy(frame_, c.clip, texels_, c.src, c.dst, c.tint, stretched);
    ASSERT_EQ(taken, c.taken);
    const std::vector<std::uint32_t> ours = Pixels();
    if (!taken) {
      EXPECT_EQ(ours, before) << "a copy left to SDL drew something";
      continue;
    }
    // BlendSoftwareCopy received the tint as an argument, while SDL reads it from the texture,
    // where it stays set until changed. Both mods are therefore set anew before SDL draws.
    SDL_SetTextureColorMod(texture_, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(texture_, c.tint.a);
    EXPECT_EQ(DifferingFromSdl(ours, c.clip, c.src, c.dst), "");
  }
}

// An untinted copy at its own size, blended as SDL's alpha blitter blends it: every texel alpha the picture has over
// a background of many colours, wherever the copy lands and however it is cut.
TEST_F(SoftwareCopies, BlitsUntintedCopiesAsSdlDoes) {
  struct Case {
    const char* what;
    SDL_Rect src;
    int x, y;
    SDL_Rect clip;
    bool taken;
  };
  const SDL_Rect all{0, 0, kW, kH};
  // Unlike the blend, this copy may start at negative positions: at (-5, -3) picture columns 5 to
  // 12 and rows 3 to 8 land at the frame's corner.
  const Case cases[] = {
      {"whole", {0, 0, 13, 9}, 3, 4, all, true},
      {"a part, rows not a multiple of four", {1, 2, 10, 6}, 20, 11, all, true},
      {"cut by the clip", {0, 0, 13, 9}, 3, 4, {7, 6, 30, 4}, true},
      {"starting left of and above the frame", {0, 0, 13, 9}, -5, -3, all, true},
      {"cut by the frame's far edges", {0, 0, 13, 9}, 40, 35, all, true},
      {"outside the clip", {0, 0, 13, 9}, 3, 4, {30, 30, 5, 5}, true},
      {"source outside the picture", {5, 0, 13, 9}, 3, 4, all, false},
  };
  // 255 leaves colour and alpha unchanged; no case alters the mods, so setting them once is
  // enough.
  SDL_SetTextureColorMod(texture_, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture_, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaintBackground();
    const std::vector<std::uint32_t> before = Pixels();
    const bool taken = BlitSoftwareCopy(frame_, c.clip, texels_, c.src, c.x, c.y);
    ASSERT_EQ(taken, c.taken);
    const std::vector<std::uint32_t> ours = Pixels();
    if (!taken) {
      EXPECT_EQ(ours, before) << "a copy left to SDL drew something";
      continue;
    }
    // SDL gets the uncut rectangle at the source's own size and does its own cutting, which checks
    // our clipping too.
    EXPECT_EQ(DifferingFromSdl(ours, c.clip, c.src, {c.x, c.y, c.src.w, c.src.h}), "");
  }
}

}  // namespace
}  // namespace engine
