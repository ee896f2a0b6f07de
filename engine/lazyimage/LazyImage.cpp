// The page links SDL_image into itself.
#ifndef __EMSCRIPTEN__
// SDL_image, loaded when a picture is first decoded or a screenshot saved rather than with the program.
// Linked directly, it brings its PNG, JPEG, TIFF and WebP decoders and their compression libraries,
// loaded and relocated at every start, though the atlas does not need it (it is kept as pixel runs) and
// most starts never see another picture. These are the functions the engine calls; without the library a
// picture fails to decode or save like a broken one, with SDL's error set to say why.
#include <SDL.h>
#include <SDL_image.h>

#include <mutex>

#include "engine/platform/LazyLibrary.h"

namespace {

struct Api {
  decltype(&IMG_LoadTyped_RW) loadTyped = nullptr;
  decltype(&IMG_SavePNG_RW) savePng = nullptr;
};

// The library's functions; null (logged once) when it cannot be loaded.
const Api* Image() {
  static Api api;
  static bool ok = [] {
    constexpr const char* what = "pictures";
    void* library = engine::OpenLazyLibrary("libSDL2_image-2.0.so.0", what);
    return library && engine::Bind(library, "IMG_LoadTyped_RW", api.loadTyped, what) &&
           engine::Bind(library, "IMG_SavePNG_RW", api.savePng, what);
  }();
  return ok ? &api : nullptr;
}

constexpr const char* kMissing = "SDL_image could not be loaded";

}  // namespace

extern "C" {

SDL_Surface* IMG_LoadTyped_RW(SDL_RWops* src, int freesrc, const char* type) {
  if (const Api* api = Image()) return api->loadTyped(src, freesrc, type);
  if (src && freesrc) SDL_RWclose(src);
  SDL_SetError("%s", kMissing);
  return nullptr;
}

int IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst) {
  if (const Api* api = Image()) return api->savePng(surface, dst, freedst);
  if (dst && freedst) SDL_RWclose(dst);
  return SDL_SetError("%s", kMissing);
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
