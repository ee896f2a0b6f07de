#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// The pixels of a texture, as the software renderer keeps them.
struct Texels {
  const void* pixels = nullptr;
  int pitch = 0;
  int w = 0, h = 0;
  std::uint32_t format = 0;
};

// A tinted or faded copy of `src` in `texels` (ARGB8888) to `dst`, blended onto `out` (RGB888) with exactly the
// pixels SDL's software renderer (SDL 2.26) gives it: a copy drawn at another size is first stretched smoothly
// as SDL stretches it, then every pixel is tinted, faded and blended with SDL's arithmetic. SDL unpacks each
// pixel through its formats for this and allocates the stretched picture for every copy; here it is a few
// integer steps in a loop the compiler vectorises, into `scratch`. Nothing outside `clip` changes. False, with
// nothing drawn, for a copy SDL draws another way: neither tinted nor faded, reaching outside the output, or
// stretched and cut by the clip.
bool BlendSoftwareCopy(SDL_Surface* out, const SDL_Rect& clip, const Texels& texels, const SDL_Rect& src,
                       const SDL_Rect& dst, SDL_Color tint, std::vector<std::uint32_t>& scratch);

}  // namespace engine
