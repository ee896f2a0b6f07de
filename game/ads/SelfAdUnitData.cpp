/*
 * Tells whether a promoted app can be shown and builds what a dialog needs from one of its cached
 * pictures, adding a referrer to the store link.
 */
#include "game/ads/SelfAdUnitData.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/platform/PlatformInfo.h"
#include "engine/scene/World.h"
#include "game/ads/WeightedPick.h"

namespace tessera {

namespace {

// Percent-encoding of a URI data string: unreserved characters stay, every other byte becomes %XX.
std::string EscapeDataString(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a negative char would be invalid for isalnum and as an index into
  // kHex. '=' is 0x3D, so its high half gives 3, its low half D, and the result is "%3D".
  for (unsigned char c : text) {
    if (std::isalnum(c) || std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

}  // namespace

bool SelfAdUnitData::IsLoaded() const {
  return !packageInstalled && std::any_of(assets.begin(), assets.end(), [](const auto& a) { return a->isLoaded; });
}

// Does not look at packageInstalled; the pickers in SelfAd have already ruled out installed apps
// through IsLoaded.
std::unique_ptr<SelfAdUnit> SelfAdUnitData::GetAdAsset(engine::World& world, const std::string& fromAd) const {
  std::vector<std::pair<SelfAdUnitAsset*, int>> eligible;
  for (const auto& asset : assets) {
    // Until isLoaded is true assetUrl is still the server address, and the dialog needs the local
    // path.
    if (asset->isLoaded) eligible.emplace_back(asset.get(), asset->priority);
  }
  SelfAdUnitAsset* chosen = WeightedPick(eligible, world.GetRandom());
  if (!chosen) return nullptr;
  const std::string tracking =
      "utm_source=" + std::string(engine::kPackageName) + "&utm_campaign=" + chosen->assetName + "," + fromAd;
  // Escaping the whole tracking text keeps its own '&' and '=' from splitting the referrer:
  // "a=b&c=d" travels as "a%3Db%26c%3Dd".
  return std::make_unique<SelfAdUnit>(
      SelfAdUnit{chosen->assetName, url + "&referrer=" + EscapeDataString(tracking), chosen->assetUrl});
}

}  // namespace tessera
