/*
 * Turns a fetched configuration into lists of icons, portrait units and landscape units, and picks
 * from them on request. Init starts a coroutine that polls the HTTP request and hands the body to
 * ReadConfig, which fills the lists and starts the picture fetches. The lists fill before
 * downloads end, so the pickers test readiness anew on every call. GetAvaiableAd then turns a
 * picked unit into one picture with its link. The pickers hand out raw pointers to records that
 * the lists own.
 */
#include "game/ads/SelfAd.h"

#include <spdlog/spdlog.h>

#include "engine/net/HttpClient.h"
#include "engine/platform/PlatformInfo.h"
#include "game/ads/SelfAdCatalogue.h"
#include "game/ads/SelfAdDefine.h"
#include "game/ads/Utils.h"
#include "game/ads/WeightedPick.h"

namespace tessera {

namespace {

// A tap on a promotion opens this link outside the game, so only the browser and the store may get it.
bool IsStoreLink(const std::string& url) {
  for (const char* scheme : {"http://", "https://", "market://"}) {
    if (url.rfind(scheme, 0) == 0 && url.size() > std::string_view(scheme).size()) return true;
  }
  return false;
}

}  // namespace

engine::HttpOptions SelfAd::DefaultOptions() {
  engine::HttpOptions options;
  options.maxBytes = 256u * 1024u;
  return options;
}

// An empty url selects the default address, built in FetchConfig from SelfAdDefine and the package
// name. confUrl must be stored before the coroutine starts, because the coroutine reads it.
void SelfAd::Init(std::string url) {
  confUrl = std::move(url);
  StartCoroutine(FetchConfig());
}

engine::Routine SelfAd::FetchConfig() {
  std::string address = confUrl.empty()
                            ? GetWorld().Global<SelfAdDefine>().conf_url + std::string(engine::kPackageName) + ".conf"
                            : confUrl;
  address += "?r=" + std::to_string(Utils::GetUnixTime());
  spdlog::info("SelfAd: fetching the configuration {}", address);
  auto* http = GetWorld().Service<engine::HttpClient>();
  if (!http) {
    spdlog::error("SelfAd: no HTTP service; no cross-promotion in this run");
    co_return;
  }
  // Set after the service test, so the early return above leaves IsFetching false. It is cleared
  // before the answer is judged, so a failed request ends the fetching state too.
  fetching_ = true;
  auto request = http->Get(address, httpOptions);
  while (!request->IsDone()) co_await engine::WaitForSeconds{0.1};
  fetching_ = false;
  if (!request->Succeeded() || request->Body().empty()) {
    spdlog::warn("SelfAd: no configuration: {}", request->Succeeded() ? "the answer is empty" : request->Error());
    co_return;
  }
  ReadConfig(request->Body());
}

void SelfAd::ReadConfig(const std::string& text) {
  spdlog::info("SelfAd: configuration {}", text.size() > 2000 ? text.substr(0, 2000) + "..." : text);
  const auto conf = JsonSelfAd::Parse(text);
  // A refused text changes nothing: showAd and the lists keep what they held before the call.
  if (!conf) return;
  // Needs the JSON text "true". A JSON boolean true is not a string, so Parse reads it as empty
  // text and showAd becomes false.
  showAd = conf->show == "true";
  selfAdIconList.clear();
  if (!conf->icon) {
    spdlog::error("SelfAd: the configuration has no list of icons; the rest is skipped");
    return;
  }
  const SelfAdDefine& define = GetWorld().Global<SelfAdDefine>();
  // "star.png,20,app1" gives the picture star.png weight 20 and ties it to app1; "star.png" alone
  // gets weight 1 and an empty id, which ties it to no app.
  for (const std::string& entry : *conf->icon) {
    const auto parts = catalogue::Split(entry);
    const auto weight = catalogue::EntryWeight(parts, entry);
    // Ends the whole reading, not just this entry: icons before it stay in the list, while later
    // icons and the apps of this configuration are left out.
    if (!weight) return;
    auto icon = std::make_shared<SelfAdIconData>(parts[0], define.icon_url + parts[0], *weight,
                                                 parts.size() > 2 ? parts[2] : "");
    // The icon is already owned by a shared_ptr here, which weak_from_this inside the fetch relies
    // on. On a cache hit iconUrl is the local path before the icon enters the list.
    icon->FetchPicture(GetWorld());
    selfAdIconList.push_back(std::move(icon));
  }
  if (!conf->app) {
    spdlog::error("SelfAd: the configuration has no list of apps; the rest is skipped");
    return;
  }
  for (const JsonSelfAdJsonApp& app : *conf->app) {
    if (!IsStoreLink(app.url)) {
      spdlog::error("SelfAd: the link '{}' of {} is not http, https or market; the app is skipped", app.url, app.id);
      continue;
    }
    auto portrait = BuildUnit(app.portrait_pic, app);
    // A null unit means a picture weight that is not an integer, and it ends the reading. When the
    // landscape pictures are at fault, the portrait unit is already listed, so an app can be
    // present in one orientation alone.
    if (!portrait) return;
    portraitSelfAdUnitList.push_back(std::move(portrait));
    auto landscape = BuildUnit(app.lanscape_pic, app);
    if (!landscape) return;
    landscapeSelfAdUnitList.push_back(std::move(landscape));
  }
}

std::shared_ptr<SelfAdUnitData> SelfAd::BuildUnit(const std::vector<std::string>& picList,
                                                  const JsonSelfAdJsonApp& app) {
  auto unit = std::make_shared<SelfAdUnitData>();
  unit->url = app.url;
  unit->priority = app.priority;
  unit->id = app.id;
  // Taken once as the unit is built; IsLoaded uses this stored answer and does not ask the device
  // again.
  unit->packageInstalled = Utils::IsPackageInstalled(GetWorld(), app.id);
  const SelfAdDefine& define = GetWorld().Global<SelfAdDefine>();
  // An empty list still yields a unit, but one without assets, which IsLoaded reports as not
  // ready.
  for (const std::string& entry : picList) {
    const auto parts = catalogue::Split(entry);
    const auto weight = catalogue::EntryWeight(parts, entry);
    if (!weight) return nullptr;
    auto asset = std::make_shared<SelfAdUnitAsset>(parts[0], define.pic_url + parts[0], *weight);
    asset->FetchPicture(GetWorld());
    unit->assets.push_back(std::move(asset));
  }
  return unit;
}

bool SelfAd::IsShowAd() const {
  if (!showAd) return false;
  // Icons start with isLoaded true, so for them this asks whether the list has an entry. Units
  // also need a picture on disk and an app that is not installed. An empty list gives false.
  const auto anyLoaded = [](const auto& list) {
    return std::any_of(list.begin(), list.end(), [](const auto& u) { return u->IsLoaded(); });
  };
  const bool iconReady = anyLoaded(selfAdIconList);
  const bool portraitReady = anyLoaded(portraitSelfAdUnitList);
  const bool landscapeReady = anyLoaded(landscapeSelfAdUnitList);
  spdlog::info("SelfAd ready: icon {} portrait {} landscape {}", iconReady, portraitReady, landscapeReady);
  return iconReady && portraitReady && landscapeReady;
}

std::unique_ptr<SelfAdUnit> SelfAd::GetAvaiableAd(const std::string& adType, bool portrait) {
  // adType does not influence the choice; it goes into the tracking text of the link. The result
  // is null when no unit of that orientation can be picked.
  SelfAdUnitData* unit = GetRandomAdUnit(portrait ? portraitSelfAdUnitList : landscapeSelfAdUnitList);
  return unit ? unit->GetAdAsset(GetWorld(), adType) : nullptr;
}

std::unique_ptr<SelfAdUnit> SelfAd::GetAvaiableAd(const SelfAdIconData& iconData, bool portrait) {
  const auto& list = portrait ? portraitSelfAdUnitList : landscapeSelfAdUnitList;
  // An icon tied to an app leads to that app or to nothing: there is no fallback to a random unit
  // when the app is not ready.
  SelfAdUnitData* unit = iconData.id.empty() ? GetRandomAdUnit(list) : GetAdUnitByBundleId(iconData.id, list);
  return unit ? unit->GetAdAsset(GetWorld(), iconData.icon) : nullptr;
}

SelfAdIconData* SelfAd::GetRandomIcon() {
  std::vector<std::pair<SelfAdIconData*, int>> eligible;
  std::int64_t total = 0;
  for (const auto& icon : selfAdIconList) {
    // An icon tied to an app needs that app ready in both orientations, so that GetAvaiableAd can
    // find its unit whichever orientation it is asked for.
    const bool usable =
        icon->isLoaded && (icon->id.empty() || (GetAdUnitByBundleId(icon->id, portraitSelfAdUnitList) &&
                                                GetAdUnitByBundleId(icon->id, landscapeSelfAdUnitList)));
    if (usable) {
      eligible.emplace_back(icon.get(), icon->priority);
      total += icon->priority;
    }
    spdlog::info("SelfAd icon {} usable {} total {}", icon->icon, usable, total);
  }
  // total serves the log; the pick works from the pairs. The pointer is good while selfAdIconList
  // keeps the icon, and ReadConfig clears that list.
  return WeightedPick(eligible, GetWorld().GetRandom());
}

SelfAdUnitData* SelfAd::GetRandomAdUnit(const std::vector<std::shared_ptr<SelfAdUnitData>>& list) {
  std::vector<std::pair<SelfAdUnitData*, int>> eligible;
  std::int64_t total = 0;
  for (const auto& unit : list) {
    const bool available = unit->IsLoaded();
    if (available) {
      eligible.emplace_back(unit.get(), unit->priority);
      total += unit->priority;
    }
    spdlog::info("SelfAd app {} available {} total {}", unit->id, available, total);
  }
  return WeightedPick(eligible, GetWorld().GetRandom());
}

SelfAdUnitData* SelfAd::GetAdUnitByBundleId(const std::string& bundleId,
                                            const std::vector<std::shared_ptr<SelfAdUnitData>>& list) {
  for (const auto& unit : list) {
    // Of several units with the same id the first ready one is returned, so one still waiting for
    // its pictures does not hide a ready one behind it.
    if (unit->IsLoaded() && unit->id == bundleId) return unit.get();
  }
  return nullptr;
}

}  // namespace tessera
