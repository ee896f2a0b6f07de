#include "game/ads/SelfAd.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"
#include "engine/platform/PlatformInfo.h"
#include "game/ads/SelfAdDefine.h"
#include "game/ads/Utils.h"
#include "game/ads/WeightedPick.h"

namespace tessera {

namespace {

// Deeper than any configuration needs; refusing it keeps hostile text from costing stack or memory.
constexpr int kMaxJsonDepth = 16;
// More than a catalogue needs; past them entries are dropped, so one answer never starts thousands of
// downloads (each picture is one).
constexpr std::size_t kMaxIcons = 32;
constexpr std::size_t kMaxApps = 16;
constexpr std::size_t kMaxPicturesPerApp = 4;

// The first `cap` entries of `list`, with a warning when there were more.
template <class T>
void Cap(std::vector<T>& list, std::size_t cap, const std::string& what) {
  if (list.size() <= cap) return;
  spdlog::warn("SelfAd: the configuration lists {} {}; only the first {} are used", list.size(), what, cap);
  list.resize(cap);
}

std::vector<std::string> Split(const std::string& entry) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = entry.find(',', start);
    parts.push_back(entry.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// A decimal integer with optional surrounding blanks and sign; nullopt for anything else.
std::optional<int> ParseWeight(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (begin < end && text[begin] == '+') ++begin;
  int value = 0;
  const auto [ptr, error] = std::from_chars(text.data() + begin, text.data() + end, value);
  if (error != std::errc() || ptr != text.data() + end || begin == end) return std::nullopt;
  return value;
}

// The weight of part 1 of an entry, 1 when there is none; nullopt (logged) when it is not an integer.
std::optional<int> EntryWeight(const std::vector<std::string>& parts, const std::string& entry) {
  if (parts.size() < 2) return 1;
  auto weight = ParseWeight(parts[1]);
  if (!weight) {
    spdlog::error("SelfAd: the weight of '{}' is not an integer; the rest of the configuration is skipped", entry);
    return weight;
  }
  return CheckedWeight(*weight, entry);
}

std::optional<std::vector<std::string>> Texts(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return std::nullopt;
  std::vector<std::string> texts;
  for (const auto& item : *it) {
    if (!item.is_string()) return std::nullopt;
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

std::string Text(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A tap on a promotion opens this link outside the game, so only the browser and the store may get it.
bool IsStoreLink(const std::string& url) {
  for (const char* scheme : {"http://", "https://", "market://"}) {
    if (url.rfind(scheme, 0) == 0 && url.size() > std::string_view(scheme).size()) return true;
  }
  return false;
}

}  // namespace

std::optional<SelfAd::JsonSelfAd> SelfAd::JsonSelfAd::Parse(const std::string& text) {
  bool tooDeep = false;
  const auto limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxJsonDepth) tooDeep = true;
    return !tooDeep;
  };
  const nlohmann::json root = nlohmann::json::parse(text, limitDepth, false);
  if (tooDeep) {
    spdlog::error("SelfAd: the configuration is nested deeper than {} levels; it is ignored", kMaxJsonDepth);
    return std::nullopt;
  }
  if (root.is_discarded() || !root.is_object()) {
    spdlog::error("SelfAd: the configuration is not a JSON object; it is ignored");
    return std::nullopt;
  }
  JsonSelfAd conf;
  conf.show = Text(root, "show");
  conf.icon = Texts(root, "icon");
  if (conf.icon) Cap(*conf.icon, kMaxIcons, "icons");
  const auto apps = root.find("app");
  if (apps != root.end() && apps->is_array()) {
    conf.app.emplace();
    for (const auto& item : *apps) {
      if (!item.is_object()) continue;
      if (conf.app->size() == kMaxApps) {
        spdlog::warn("SelfAd: the configuration lists more than {} apps; only the first {} are used", kMaxApps,
                     kMaxApps);
        break;
      }
      JsonSelfAdJsonApp app;
      app.portrait_pic = Texts(item, "portrait_pic").value_or(std::vector<std::string>{});
      app.lanscape_pic = Texts(item, "lanscape_pic").value_or(std::vector<std::string>{});
      Cap(app.portrait_pic, kMaxPicturesPerApp, "portrait pictures for " + Text(item, "id"));
      Cap(app.lanscape_pic, kMaxPicturesPerApp, "landscape pictures for " + Text(item, "id"));
      app.url = Text(item, "url");
      const auto priority = item.find("priority");
      if (priority != item.end() && priority->is_number_unsigned()) {
        app.priority = CheckedWeight(priority->get<std::uint64_t>() > std::uint64_t(kMaxWeight)
                                         ? std::int64_t(kMaxWeight) + 1
                                         : std::int64_t(priority->get<std::uint64_t>()),
                                     "the priority of " + Text(item, "id"));
      } else if (priority != item.end() && priority->is_number_integer()) {
        app.priority = CheckedWeight(priority->get<std::int64_t>(), "the priority of " + Text(item, "id"));
      }
      app.id = Text(item, "id");
      conf.app->push_back(std::move(app));
    }
  }
  return conf;
}

engine::HttpOptions SelfAd::DefaultOptions() {
  engine::HttpOptions options;
  options.maxBytes = 256u * 1024u;
  return options;
}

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
  if (!conf) return;
  showAd = conf->show == "true";
  selfAdIconList.clear();
  if (!conf->icon) {
    spdlog::error("SelfAd: the configuration has no list of icons; the rest is skipped");
    return;
  }
  const SelfAdDefine& define = GetWorld().Global<SelfAdDefine>();
  for (const std::string& entry : *conf->icon) {
    const auto parts = Split(entry);
    const auto weight = EntryWeight(parts, entry);
    if (!weight) return;
    auto icon = std::make_shared<SelfAdIconData>(parts[0], define.icon_url + parts[0], *weight,
                                                 parts.size() > 2 ? parts[2] : "");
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
  unit->packageInstalled = Utils::IsPackageInstalled(GetWorld(), app.id);
  const SelfAdDefine& define = GetWorld().Global<SelfAdDefine>();
  for (const std::string& entry : picList) {
    const auto parts = Split(entry);
    const auto weight = EntryWeight(parts, entry);
    if (!weight) return nullptr;
    auto asset = std::make_shared<SelfAdUnitAsset>(parts[0], define.pic_url + parts[0], *weight);
    asset->FetchPicture(GetWorld());
    unit->assets.push_back(std::move(asset));
  }
  return unit;
}

bool SelfAd::IsShowAd() const {
  if (!showAd) return false;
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
  SelfAdUnitData* unit = GetRandomAdUnit(portrait ? portraitSelfAdUnitList : landscapeSelfAdUnitList);
  return unit ? unit->GetAdAsset(GetWorld(), adType) : nullptr;
}

std::unique_ptr<SelfAdUnit> SelfAd::GetAvaiableAd(const SelfAdIconData& iconData, bool portrait) {
  const auto& list = portrait ? portraitSelfAdUnitList : landscapeSelfAdUnitList;
  SelfAdUnitData* unit = iconData.id.empty() ? GetRandomAdUnit(list) : GetAdUnitByBundleId(iconData.id, list);
  return unit ? unit->GetAdAsset(GetWorld(), iconData.icon) : nullptr;
}

SelfAdIconData* SelfAd::GetRandomIcon() {
  std::vector<std::pair<SelfAdIconData*, int>> eligible;
  std::int64_t total = 0;
  for (const auto& icon : selfAdIconList) {
    const bool usable =
        icon->isLoaded && (icon->id.empty() || (GetAdUnitByBundleId(icon->id, portraitSelfAdUnitList) &&
                                                GetAdUnitByBundleId(icon->id, landscapeSelfAdUnitList)));
    if (usable) {
      eligible.emplace_back(icon.get(), icon->priority);
      total += icon->priority;
    }
    spdlog::info("SelfAd icon {} usable {} total {}", icon->icon, usable, total);
  }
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
    if (unit->IsLoaded() && unit->id == bundleId) return unit.get();
  }
  return nullptr;
}

}  // namespace tessera
