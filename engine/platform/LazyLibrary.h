#pragma once

// A shared library opened at its first use rather than with the program: every library linked directly
// is loaded, relocated and set up at each start, though most starts never call it. The stand-ins that
// replace a library's functions (engine/lazycurl, engine/lazyimage, engine/lazycrypto) share this.

#include <dlfcn.h>

namespace engine {

// The library, or null with one error line saying `what` is off and why (dlerror's words).
void* OpenLazyLibrary(const char* soname, const char* what);

// Points `slot` at the library's function `name`; false when it has none, with an error line naming it.
bool BindLazySymbol(void* library, const char* name, void*& slot, const char* what);

template <class F>
bool Bind(void* library, const char* name, F& slot, const char* what) {
  void* symbol = nullptr;
  const bool found = BindLazySymbol(library, name, symbol, what);
  slot = reinterpret_cast<F>(symbol);
  return found;
}

}  // namespace engine
