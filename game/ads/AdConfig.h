#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessera {

// The online ad parameters turned into switches, weights and pacing numbers. Each getter reads its
// parameter afresh; only the fields set by the two parse operations are kept.
class AdConfig {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;
  using OnlineParam = std::function<std::string(const std::string& key)>;

  // `onlineParam` is the mediator's GetOnlineParam.
  explicit AdConfig(OnlineParam onlineParam) : onlineParam_(std::move(onlineParam)) {}

  std::vector<std::string> providers;
  bool showBanner = false;
  bool showInterstitial = false;
  bool showVideo = false;
  bool showRewardedVideo = false;
  int showInterval = 0;
  int showVideoTimes = 0;
  int menuVideoInterval = 0;
  std::optional<std::vector<std::string>> adSort = std::vector<std::string>{};
  bool isInit = false;

  void Init();
  void ParseProvider();
  void ParseAdOpts();

  Params GetAdConfiguration(const std::string& key) const;
  Params GetBannerOpts() const;
  Params GetInterstitialOpts() const;
  Params GetVideoOpts() const;
  Params GetAdBuildOpts() const;
  Params GetOwnOpts() const;
  Params GetFBShareOpts() const;

  // "k=v;k2=v2" as ordered pairs: pieces cut at ";", a piece taken only when it has exactly one "=",
  // nothing trimmed, repeated keys kept.
  static Params ParserParams(const std::string& paramStr);

 private:
  std::string Online(const std::string& key) const { return onlineParam_ ? onlineParam_(key) : std::string(); }

  OnlineParam onlineParam_;
};

}  // namespace tessera
