// The page fetches through the browser (engine/net/HttpClientFetch.cpp): no libcurl there.
#ifndef __EMSCRIPTEN__
// libcurl, loaded when the first transfer starts rather than with the program. Linked directly, libcurl
// brings 27 libraries of its own (TLS, Kerberos, LDAP, SSH, RTMP...) whose loading and set-up every start
// paid, though most starts fetch nothing in their first frames. These are the libcurl functions the engine
// calls: until a transfer is made, global set-up is only remembered and a multi handle is a stand-in that
// has nothing to run; the first easy handle loads the library, sets it up and gives the stand-in a real one.
#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <cstdarg>
#include <mutex>

#include "engine/platform/LazyLibrary.h"

namespace {

struct Api {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

std::mutex loadLock;
long globalFlags = CURL_GLOBAL_DEFAULT;
bool globalAsked = false;

// The library's functions; null (logged once) when it cannot be loaded.
const Api* Curl() {
  static Api api;
  static bool tried = false, ok = false;
  std::lock_guard<std::mutex> lock(loadLock);
  if (tried) return ok ? &api : nullptr;
  tried = true;
  constexpr const char* what = "downloads";
  using engine::Bind;
  void* library = engine::OpenLazyLibrary("libcurl.so.4", what);
  ok = library && Bind(library, "curl_global_init", api.global_init, what) &&
       Bind(library, "curl_easy_init", api.easy_init, what) &&
       Bind(library, "curl_easy_setopt", api.easy_setopt, what) &&
       Bind(library, "curl_easy_getinfo", api.easy_getinfo, what) &&
       Bind(library, "curl_easy_cleanup", api.easy_cleanup, what) &&
       Bind(library, "curl_easy_strerror", api.easy_strerror, what) &&
       Bind(library, "curl_multi_init", api.multi_init, what) &&
       Bind(library, "curl_multi_add_handle", api.multi_add_handle, what) &&
       Bind(library, "curl_multi_remove_handle", api.multi_remove_handle, what) &&
       Bind(library, "curl_multi_perform", api.multi_perform, what) &&
       Bind(library, "curl_multi_info_read", api.multi_info_read, what) &&
       Bind(library, "curl_multi_cleanup", api.multi_cleanup, what);
  if (!ok) return nullptr;
  if (globalAsked && api.global_init(globalFlags) != CURLE_OK) spdlog::warn("libcurl's global set-up failed");
  return &api;
}

// What a multi handle is until the first transfer: the real one, made on demand.
struct StandIn {
  CURLM* real = nullptr;
};

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
  globalFlags = flags;
  globalAsked = true;
  return CURLE_OK;
}

CURL* curl_easy_init() {
  const Api* api = Curl();
  return api ? api->easy_init() : nullptr;
}

// Every option takes one argument, a long, a pointer, a curl_off_t or a function pointer: each travels as
// one 64-bit word, so it is handed on as one.
CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
  const Api* api = Curl();
  if (!api || !easy) return CURLE_BAD_FUNCTION_ARGUMENT;
  va_list args;
  va_start(args, option);
  void* value = va_arg(args, void*);
  va_end(args);
  return api->easy_setopt(easy, option, value);
}

CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
  const Api* api = Curl();
  if (!api || !easy) return CURLE_BAD_FUNCTION_ARGUMENT;
  va_list args;
  va_start(args, info);
  void* out = va_arg(args, void*);
  va_end(args);
  return api->easy_getinfo(easy, info, out);
}

void curl_easy_cleanup(CURL* easy) {
  if (const Api* api = easy ? Curl() : nullptr) api->easy_cleanup(easy);
}

const char* curl_easy_strerror(CURLcode code) {
  const Api* api = Curl();
  return api ? api->easy_strerror(code) : "libcurl could not be loaded";
}

CURLM* curl_multi_init() { return reinterpret_cast<CURLM*>(new StandIn); }

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
  auto* standIn = reinterpret_cast<StandIn*>(multi);
  const Api* api = Curl();
  if (!standIn || !easy || !api) return CURLM_BAD_EASY_HANDLE;
  if (!standIn->real) standIn->real = api->multi_init();
  if (!standIn->real) return CURLM_OUT_OF_MEMORY;
  return api->multi_add_handle(standIn->real, easy);
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
  auto* standIn = reinterpret_cast<StandIn*>(multi);
  if (!standIn) return CURLM_BAD_HANDLE;
  if (!standIn->real) return CURLM_BAD_EASY_HANDLE;
  return Curl()->multi_remove_handle(standIn->real, easy);
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  auto* standIn = reinterpret_cast<StandIn*>(multi);
  if (!standIn) return CURLM_BAD_HANDLE;
  if (!standIn->real) {
    if (running) *running = 0;
    return CURLM_OK;
  }
  return Curl()->multi_perform(standIn->real, running);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
  auto* standIn = reinterpret_cast<StandIn*>(multi);
  if (!standIn || !standIn->real) {
    if (queued) *queued = 0;
    return nullptr;
  }
  return Curl()->multi_info_read(standIn->real, queued);
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  auto* standIn = reinterpret_cast<StandIn*>(multi);
  if (!standIn) return CURLM_BAD_HANDLE;
  CURLMcode result = CURLM_OK;
  if (standIn->real) result = Curl()->multi_cleanup(standIn->real);
  delete standIn;
  return result;
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
