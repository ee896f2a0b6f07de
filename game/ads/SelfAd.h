#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "game/ads/SelfAdCatalogue.h"
#include "game/ads/SelfAdIconData.h"
#include "game/ads/SelfAdUnit.h"
#include "game/ads/SelfAdUnitData.h"
#include "game/progress/Singleton.h"

namespace tessera {

// The cross-promotion catalogue: fetched once per run from the makers' server, it lists the promoted
// apps and their pictures, starts every picture downloading into the cache, and answers which app and
// picture to show for a placement, by weight, among apps whose pictures are on disk and that the device
// does not have installed.
class SelfAd : public Singleton<SelfAd> {
  ENGINE_COMPONENT(SelfAd)

 public:
  // The configuration as sent by the server.
  using JsonSelfAdJsonApp = catalogue::JsonSelfAdJsonApp;
  using JsonSelfAd = catalogue::JsonSelfAd;

  std::vector<std::shared_ptr<SelfAdIconData>> selfAdIconList;
  std::vector<std::shared_ptr<SelfAdUnitData>> portraitSelfAdUnitList;
  std::vector<std::shared_ptr<SelfAdUnitData>> landscapeSelfAdUnitList;
  bool showAd = false;
  std::string confUrl;
  // The configuration is a few kilobytes; anything much larger is not one.
  engine::HttpOptions httpOptions = DefaultOptions();

  void Init(std::string url);
  bool IsShowAd() const;
  std::unique_ptr<SelfAdUnit> GetAvaiableAd(const std::string& adType, bool portrait);
  std::unique_ptr<SelfAdUnit> GetAvaiableAd(const SelfAdIconData& iconData, bool portrait);
  SelfAdIconData* GetRandomIcon();
  SelfAdUnitData* GetRandomAdUnit(const std::vector<std::shared_ptr<SelfAdUnitData>>& list);
  static SelfAdUnitData* GetAdUnitByBundleId(const std::string& bundleId,
                                             const std::vector<std::shared_ptr<SelfAdUnitData>>& list);

  // Builds the catalogue from a configuration text, as a finished fetch does.
  void ReadConfig(const std::string& text);
  bool IsFetching() const { return fetching_; }

 private:
  static engine::HttpOptions DefaultOptions();
  engine::Routine FetchConfig();
  std::shared_ptr<SelfAdUnitData> BuildUnit(const std::vector<std::string>& picList, const JsonSelfAdJsonApp& app);

  bool fetching_ = false;
};

}  // namespace tessera
