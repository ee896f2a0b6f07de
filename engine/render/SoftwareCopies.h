#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// The pixels of a texture, as the software renderer keeps them.
struct Texels {
  const void* pixels = nullptr;
  int pitch = 0;
  int w = 0, h = 0;
  std::uint32_t format = 0;
};

// SDL's smooth stretch of `src` in `texels` to w x h pixels, as its software renderer stretches a tinted copy,
// into `into` (rows of w pixels). False when SDL refuses.
bool StretchLikeSdl(const Texels& texels, const SDL_Rect& src, int w, int h, std::vector<std::uint32_t>& into);

// Where a stretched copy's pixels come from: StretchLikeSdl's, made or kept by the caller; null when there are none.
using Stretched = std::function<const std::uint32_t*(const Texels& texels, const SDL_Rect& src, int w, int h)>;

// A tinted or faded copy of `src` in `texels` (ARGB8888) to `dst`, blended onto `out` (RGB888) with exactly the
// pixels SDL's software renderer (SDL 2.26) gives it: a copy drawn at another size is first stretched smoothly
// as SDL stretches it (by `stretched`), then every pixel is tinted, faded and blended with SDL's arithmetic. SDL
// unpacks each pixel through its formats for this and allocates and stretches a picture for every copy; here it
// is a few integer steps in a loop the compiler vectorises. Nothing outside `clip` changes. False, with nothing
// drawn, for a copy SDL draws another way: neither tinted nor faded, reaching outside the output, or stretched
// and cut by the clip.
bool BlendSoftwareCopy(SDL_Surface* out, const SDL_Rect& clip, const Texels& texels, const SDL_Rect& src,
                       const SDL_Rect& dst, SDL_Color tint, const Stretched& stretched);

// An untinted copy of `src` in `texels` (ARGB8888) at its own size, with its top left corner at (x, y), blended
// onto `out` (RGB888) with exactly the pixels SDL's alpha blitter gives it on this machine: each channel
// (s * a >> 8) + (d * (255 - a) >> 8), opaque texels copied, clear ones skipped, four pixels at a time where SDL
// takes one. Nothing outside `clip` changes. False, with nothing drawn, where SDL blits another way (another
// processor, another format, a source outside the picture).
bool BlitSoftwareCopy(SDL_Surface* out, const SDL_Rect& clip, const Texels& texels, const SDL_Rect& src, int x, int y);

}  // namespace engine
