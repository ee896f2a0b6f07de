/*
 * Holds the base address set at build time and tests whether another base can carry the fixed
 * paths SelfAdDefine appends.
 */
#include "game/ads/SelfAdDefine.h"

#include <spdlog/spdlog.h>

#ifndef TESSERA_SELFAD_BASE_URL
#error "TESSERA_SELFAD_BASE_URL is a build setting"
#endif

namespace tessera {

const char* const SelfAdDefine::kBuildBaseUrl = TESSERA_SELFAD_BASE_URL;

bool SelfAdDefine::IsUsableBase(const std::string& base) {
  const bool web = base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0;
  if (web && base.size() > 8 && base.back() == '/') return true;
  spdlog::warn("The cross-promotion base address '{}' is not an http or https address ending in '/'", base);
  return false;
}

}  // namespace tessera
