// The page links every library into itself: nothing is opened later there.
#ifndef __EMSCRIPTEN__
#include "engine/platform/LazyLibrary.h"

#include <spdlog/spdlog.h>

namespace engine {

void* OpenLazyLibrary(const char* soname, const char* what) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) spdlog::error("{} off: {} could not be loaded ({})", what, soname, dlerror());
  return library;
}

bool BindLazySymbol(void* library, const char* name, void*& slot, const char* what) {
  slot = library ? dlsym(library, name) : nullptr;
  if (!slot) spdlog::error("{} off: the library has no function {}", what, name);
  return slot != nullptr;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
