#include "engine/render/SoftwareTriangles.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// A turned quad of a 40 x 30 picture (every alpha from none to full, every colour) blended by
// BlendSoftwareTriangles and by SDL's own software triangles onto the same frame: the pixels must be the same.
// Sizes give runs shorter than four pixels, a few groups of four with a remainder, and long ones; angles give
// every kind of edge; colours every tint and fade; fractional centres move the corners across pixel middles.
class SoftwareTriangles : public ::testing::Test {
 protected:
  static constexpr int kSize = 320;

  SoftwareTriangles() {
    texels_ = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < texels_->h; ++y) {
      for (int x = 0; x < texels_->w; ++x) {
        auto* p = static_cast<std::uint8_t*>(texels_->pixels) + y * texels_->pitch + x * 4;
        p[0] = static_cast<std::uint8_t>(x * 6 + y);
        p[1] = static_cast<std::uint8_t>(255 - y * 8);
        p[2] = static_cast<std::uint8_t>((x * y * 7) & 255);
        // Opaque and clear stretches, and every alpha between.
        p[3] = static_cast<std::uint8_t>(x < 6 ? 0 : x > 28 ? 255 : (x * 37 + y * 11) & 255);
      }
    }
    ours_ = Background();
    theirs_ = Background();
    sdl_ = SDL_CreateSoftwareRenderer(theirs_);
    texture_ = SDL_CreateTextureFromSurface(sdl_, texels_);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  }
  ~SoftwareTriangles() override {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(ours_);
    SDL_FreeSurface(theirs_);
    SDL_FreeSurface(texels_);
  }

  static SDL_Surface* Background() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = static_cast<std::uint32_t>((x * 3) & 255) << 16 |
                                                                       static_cast<std::uint32_t>((y * 5) & 255) << 8 |
                                                                       static_cast<std::uint32_t>((x ^ y) & 255);
      }
    }
    return s;
  }

  // Pixels of the two frames that differ, with the first one's place.
  int Differing(int& firstX, int& firstY) const {
    int differing = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const auto a = static_cast<const std::uint32_t*>(ours_->pixels)[y * ours_->pitch / 4 + x] & 0xffffff;
        const auto b = static_cast<const std::uint32_t*>(theirs_->pixels)[y * theirs_->pitch / 4 + x] & 0xffffff;
        if (a != b && differing++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    }
    return differing;
  }

  SDL_Surface* texels_ = nullptr;
  SDL_Surface* ours_ = nullptr;
  SDL_Surface* theirs_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

TEST_F(SoftwareTriangles, TurnedQuadsHaveSdlsPixels) {
  const float angles[] = {1, 12, 30, 45, 63, 89, 100, 135, 211, 333};
  const float sizes[] = {3, 7, 19, 64, 150};
  const SDL_Color colors[] = {{255, 255, 255, 255}, {200, 120, 60, 255}, {255, 255, 255, 140}, {90, 200, 255, 77}};
  static constexpr std::array<int, 6> kIndices = {0, 1, 2, 0, 2, 3};
  const SDL_Rect all{0, 0, kSize, kSize};
  int i = 0;
  for (const float angle : angles) {
    for (const float size : sizes) {
      for (const SDL_Color c : colors) {
        const float cx = 160.3f + static_cast<float>(i % 7) * 0.11f, cy = 159.6f + static_cast<float>(i % 5) * 0.17f;
        ++i;
        const float turn = angle * 3.14159265f / 180, w = size, h = size * 0.75f;
        auto corner = [&](float fx, float fy, float u, float v) {
          const float x = (fx - 0.5f) * w, y = (fy - 0.5f) * h;
          return SDL_Vertex{
              {cx + x * std::cos(turn) - y * std::sin(turn), cy + x * std::sin(turn) + y * std::cos(turn)}, c, {u, v}};
        };
        const std::array<SDL_Vertex, 4> quad = {corner(0, 0, 0, 0), corner(1, 0, 1, 0), corner(1, 1, 1, 1),
                                                corner(0, 1, 0, 1)};
        SCOPED_TRACE(fmt::format("angle {} size {} colour {} {} {} {}", angle, size, c.r, c.g, c.b, c.a));
        ASSERT_TRUE(BlendSoftwareTriangles(ours_, all, texels_, quad.data(), kIndices.data(), 6));
        SDL_RenderGeometry(sdl_, texture_, quad.data(), 4, kIndices.data(), 6);
        SDL_RenderFlush(sdl_);
        int x = -1, y = -1;
        const int differing = Differing(x, y);
        EXPECT_EQ(differing, 0) << "first at (" << x << ", " << y << ")";
        if (differing) return;
      }
    }
  }
}

}  // namespace
}  // namespace engine
