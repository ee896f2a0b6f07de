#pragma once

#include <SDL.h>

namespace engine {

// Textured triangles blended onto a frame in memory with exactly the pixels SDL's software renderer (SDL 2.26)
// gives them: the same whole-pixel corners, top-left fill rule, nearest texel and blending arithmetic, one
// colour for every corner. SDL unpacks and packs every pixel through its formats for this; here it is a few
// integer steps, several times faster. `texels` holds the texture's pixels (RGBA32, its size);
// `out` is RGB888. Nothing outside `clip` changes. False, with nothing drawn, for what SDL would not draw as
// triangles (two forming an upright rectangle become a copy) or corners of more than one colour.
bool BlendSoftwareTriangles(SDL_Surface* out, const SDL_Rect& clip, const SDL_Surface* texels,
                            const SDL_Vertex* vertices, const int* indices, int indexCount);

}  // namespace engine
