// An atlas index for a picture whose size the first four bytes give: whatever it holds, the sprites
// kept lie inside the picture with finite borders.
#include <cmath>
#include <string>

#include "engine/assets/AtlasIndex.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int width = data[0] | (data[1] << 8);
  const int height = data[2] | (data[3] << 8);
  std::string error;
  const auto index = engine::AtlasIndex::Parse(FuzzText(data + 4, size - 4), width, height, "fuzz.json", error);
  if (!index) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const engine::Sprite& s : index->sprites) {
    FUZZ_CHECK(!s.name.empty() && s.w > 0 && s.h > 0 && s.x >= 0 && s.y >= 0);
    FUZZ_CHECK(s.x + s.w <= width && s.y + s.h <= height);
    FUZZ_CHECK(std::isfinite(s.border.left) && std::isfinite(s.border.bottom) && std::isfinite(s.border.right) &&
               std::isfinite(s.border.top));
  }
  return 0;
}
