// A served cross-promotion catalogue of any text: it reads or is refused, and what reads keeps to the
// caps (so no answer starts more than a few dozen downloads) with every weight in its range.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/ads/SelfAd.h"
#include "game/ads/SelfAdCatalogue.h"
#include "game/ads/WeightedPick.h"

namespace {

namespace catalogue = tessera::catalogue;

void CheckEntries(const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    const std::vector<std::string> parts = catalogue::Split(entry);
    FUZZ_CHECK(!parts.empty());
    const auto weight = catalogue::EntryWeight(parts, entry);
    FUZZ_CHECK(!weight || (*weight >= 0 && *weight <= tessera::kMaxWeight));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto conf = tessera::SelfAd::JsonSelfAd::Parse(std::string(FuzzText(data, size)));
  if (!conf) return 0;
  if (conf->icon) {
    FUZZ_CHECK(conf->icon->size() <= catalogue::kMaxIcons);
    CheckEntries(*conf->icon);
  }
  if (conf->app) {
    FUZZ_CHECK(conf->app->size() <= catalogue::kMaxApps);
    for (const auto& app : *conf->app) {
      FUZZ_CHECK(app.priority >= 0 && app.priority <= tessera::kMaxWeight);
      FUZZ_CHECK(app.portrait_pic.size() <= catalogue::kMaxPicturesPerApp);
      FUZZ_CHECK(app.lanscape_pic.size() <= catalogue::kMaxPicturesPerApp);
      CheckEntries(app.portrait_pic);
      CheckEntries(app.lanscape_pic);
    }
  }
  return 0;
}
