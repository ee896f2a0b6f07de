/*
 * Fetches parameter strings through the callback given at construction and splits them into key
 * and value pairs. Init stores the providers, switches and pacing numbers in fields, while the
 * getters fetch and parse again on each call and leave interpretation to the caller. An empty
 * parameter yields no pairs, so it changes none of the fields.
 */
#include "game/ads/AdConfig.h"

#include <spdlog/spdlog.h>

#include "game/ads/Utils.h"

namespace tessera {

AdConfig::Params AdConfig::ParserParams(const std::string& paramStr) {
  Params pairs;
  if (paramStr.empty()) return pairs;
  for (const std::string& piece : Utils::Split(paramStr, ';')) {
    std::vector<std::string> kv = Utils::Split(piece, '=');
    // From "a=1;b;c=2=3" only a survives: b splits into one part and c into three.
    if (kv.size() == 2) pairs.emplace_back(std::move(kv[0]), std::move(kv[1]));
  }
  return pairs;
}

void AdConfig::Init() {
  ParseProvider();
  ParseAdOpts();
}

void AdConfig::ParseProvider() {
  const std::string providerStr = Online("ad_provider");
  spdlog::info("ParseProvider providerStr = {}", providerStr);
  // Leaves isInit false, which tells a missing provider list from one that is present but enables
  // nobody.
  if (providerStr.empty()) return;
  for (const auto& [key, value] : ParserParams(providerStr)) {
    // "x=1;y=0" adds only x, and enabled providers keep the order of the parameter.
    if (value == "1") providers.push_back(key);
  }
  isInit = true;
}

void AdConfig::ParseAdOpts() {
  const std::string adOpts = Online("ad_opts");
  for (const auto& [key, value] : ParserParams(adOpts)) {
    // Any value other than exactly "1" switches the feature off, while a key that is absent leaves
    // its switch alone.
    const bool on = value == "1";
    if (key == "banner_on") {
      showBanner = on;
    } else if (key == "full_on") {
      showInterstitial = on;
    } else if (key == "video_on") {
      showVideo = on;
    } else if (key == "rewardedvideo_on") {
      showRewardedVideo = on;
    }
  }
  const std::string extra = Online("full_opts_extra");
  // Without this parameter the pacing fields keep their current values; the 3, 100 and 10 below
  // are used only when their key is present.
  if (extra.empty()) return;
  for (const auto& [key, value] : ParserParams(extra)) {
    if (key == "times") {
      showInterval = Utils::ParserInt(value, 3);
    } else if (key == "full_seq") {
      adSort = Utils::SplitStr(value);
    } else if (key == "video_cap") {
      showVideoTimes = Utils::ParserInt(value, 100);
    } else if (key == "video_menu") {
      menuVideoInterval = Utils::ParserInt(value, 10);
    }
  }
}

// AdBase::Init passes the provider key plus "_ids" here; the other getters have fixed parameter
// names.
AdConfig::Params AdConfig::GetAdConfiguration(const std::string& key) const { return ParserParams(Online(key)); }
AdConfig::Params AdConfig::GetBannerOpts() const { return ParserParams(Online("banner_opts")); }
AdConfig::Params AdConfig::GetInterstitialOpts() const { return ParserParams(Online("full_opts")); }
AdConfig::Params AdConfig::GetVideoOpts() const { return ParserParams(Online("video_opts")); }
AdConfig::Params AdConfig::GetAdBuildOpts() const { return ParserParams(Online("ad_build")); }
AdConfig::Params AdConfig::GetOwnOpts() const { return ParserParams(Online("own_opts")); }
AdConfig::Params AdConfig::GetFBShareOpts() const { return ParserParams(Online("fb_share")); }

}  // namespace tessera
