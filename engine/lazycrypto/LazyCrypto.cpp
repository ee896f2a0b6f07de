// The page has a digest of its own (cmake/web/md5).
#ifndef __EMSCRIPTEN__
// OpenSSL's libcrypto, loaded at the first digest rather than with the program. It is large (thousands of
// relocations and its own set-up at every start) and the game asks it only for the MD5 that names a
// downloaded promotion picture, which most starts never make. These are the EVP functions the game calls;
// without the library a new context is null, which the caller takes as a failed digest.
#include <openssl/evp.h>

#include "engine/platform/LazyLibrary.h"

namespace {

struct Api {
  decltype(&EVP_MD_CTX_new) ctxNew = nullptr;
  decltype(&EVP_MD_CTX_free) ctxFree = nullptr;
  decltype(&EVP_md5) md5 = nullptr;
  decltype(&EVP_DigestInit_ex) init = nullptr;
  decltype(&EVP_DigestUpdate) update = nullptr;
  decltype(&EVP_DigestFinal_ex) final = nullptr;
};

// The library's functions; null (logged once) when it cannot be loaded.
const Api* Crypto() {
  static Api api;
  static bool ok = [] {
    constexpr const char* what = "digests";
    using engine::Bind;
    void* library = engine::OpenLazyLibrary("libcrypto.so.3", what);
    return library && Bind(library, "EVP_MD_CTX_new", api.ctxNew, what) &&
           Bind(library, "EVP_MD_CTX_free", api.ctxFree, what) && Bind(library, "EVP_md5", api.md5, what) &&
           Bind(library, "EVP_DigestInit_ex", api.init, what) && Bind(library, "EVP_DigestUpdate", api.update, what) &&
           Bind(library, "EVP_DigestFinal_ex", api.final, what);
  }();
  return ok ? &api : nullptr;
}

}  // namespace

extern "C" {

// A context exists only once the library is loaded, so every call below with one has the library.
EVP_MD_CTX* EVP_MD_CTX_new() {
  const Api* api = Crypto();
  return api ? api->ctxNew() : nullptr;
}

void EVP_MD_CTX_free(EVP_MD_CTX* context) {
  if (context) Crypto()->ctxFree(context);
}

const EVP_MD* EVP_md5() {
  const Api* api = Crypto();
  return api ? api->md5() : nullptr;
}

int EVP_DigestInit_ex(EVP_MD_CTX* context, const EVP_MD* type, ENGINE* engine) {
  return context && type ? Crypto()->init(context, type, engine) : 0;
}

int EVP_DigestUpdate(EVP_MD_CTX* context, const void* data, size_t count) {
  return context ? Crypto()->update(context, data, count) : 0;
}

int EVP_DigestFinal_ex(EVP_MD_CTX* context, unsigned char* digest, unsigned int* size) {
  return context ? Crypto()->final(context, digest, size) : 0;
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
