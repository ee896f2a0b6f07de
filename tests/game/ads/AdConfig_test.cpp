/*
 * Checks how online parameter strings become advertising settings, working upwards: first the
 * helpers that cut pairs, integers and lists out of text, then whole configurations. Online
 * replaces the parameter source with a map: a test fills the map, calls Init or one of the Parse
 * methods, and reads the public fields of config. The map is read at the moment of each call, so a
 * test can swap the table between two parses and see which fields change.
 */
#include "game/ads/AdConfig.h"

#include <gtest/gtest.h>

#include <map>

#include "game/ads/Utils.h"

namespace {

using tessera::AdConfig;
using tessera::Utils;
using Pairs = AdConfig::Params;

struct ParamsCase {
  const char* text;
  Pairs pairs;
};

TEST(ParserParams, CutsAtSemicolonsKeepsOnlySingleEqualsPiecesAndTrimsNothing) {
  // A piece counts only if it holds exactly one equals sign. In "a=1=2;c;d=4" the first piece has
  // two and the second none, so only d is left, while "=1" and "a=" pass with an empty key or
  // value. Order and duplicates are kept, which later lets the last pair win.
  const ParamsCase cases[] = {
      {"", {}},
      {";;", {}},
      {"a=1;;b=2;", {{"a", "1"}, {"b", "2"}}},
      {"a=1=2;c;d=4", {{"d", "4"}}},
      {" a = 1", {{" a ", " 1"}}},
      {"=1;a=", {{"", "1"}, {"a", ""}}},
      {"a=1;a=2", {{"a", "1"}, {"a", "2"}}},
      {"Key=x\n;key=y", {{"Key", "x\n"}, {"key", "y"}}},
      {"admob=1;fb=0;vg=1;u3d=1;own=1", {{"admob", "1"}, {"fb", "0"}, {"vg", "1"}, {"u3d", "1"}, {"own", "1"}}},
      {"times=3;full_seq=v,f;video_cap=5;video_menu=10",
       {{"times", "3"}, {"full_seq", "v,f"}, {"video_cap", "5"}, {"video_menu", "10"}}},
  };
  for (const ParamsCase& c : cases) EXPECT_EQ(AdConfig::ParserParams(c.text), c.pairs) << '"' << c.text << '"';
}

TEST(ParserInt, ReadsSignedDecimalsInRangeWithSurroundingBlanks) {
  // 99 is the fallback handed in, so a row expecting 99 was refused as a whole: no valid beginning
  // is used, such as the 1 of "1.5" or the 0 of "0x10". One past either end of the int range falls
  // back too, instead of wrapping or stopping at the limit.
  const std::pair<const char*, int> cases[] = {
      {"5", 5},
      {" +7 ", 7},
      {"-3", -3},
      {"\t12\n", 12},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 99},
      {"-2147483649", 99},
      {"99999999999999999999", 99},
      {"", 99},
      {" ", 99},
      {"x", 99},
      {"1.5", 99},
      {"1 2", 99},
      {"+", 99},
      {"--1", 99},
      {"0x10", 99},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Utils::ParserInt(text, 99), expected) << '"' << text << '"';
}

TEST(SplitStr, EmptyIsAbsentAndEmptyPiecesStay) {
  EXPECT_FALSE(Utils::SplitStr("").has_value());
  EXPECT_EQ(Utils::SplitStr("f,,v"), (std::vector<std::string>{"f", "", "v"}));
  EXPECT_EQ(Utils::SplitStr(" v"), (std::vector<std::string>{" v"}));
  EXPECT_EQ(Utils::SplitStr(","), (std::vector<std::string>{"", ""}));
}

// An AdConfig over a fixed table of online parameters.
struct Online {
  std::map<std::string, std::string> params;
  // The lambda holds this, so an Online must stay where it was built: a copy's config would go on
  // reading the first object's params. A missing key reads as an empty string.
  AdConfig config{[this](const std::string& key) {
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
  }};
};

TEST(AdConfig, FullParametersGiveEveryField) {
  Online o;
  o.params = {{"ad_provider", "admob=1;fb=0;vg=1;u3d=1;own=1"},
              {"ad_opts", "banner_on=1;full_on=1;video_on=1;rewardedvideo_on=1"},
              {"full_opts_extra", "times=3;full_seq=v,f;video_cap=5;video_menu=10"}};
  o.config.Init();
  const AdConfig& c = o.config;
  EXPECT_TRUE(c.isInit);
  // fb is left out because its value is 0; the others keep the order of the parameter string.
  EXPECT_EQ(c.providers, (std::vector<std::string>{"admob", "vg", "u3d", "own"}));
  EXPECT_TRUE(c.showBanner);
  EXPECT_TRUE(c.showInterstitial);
  EXPECT_TRUE(c.showVideo);
  EXPECT_TRUE(c.showRewardedVideo);
  EXPECT_EQ(c.showInterval, 3);
  EXPECT_EQ(c.adSort, (std::vector<std::string>{"v", "f"}));
  EXPECT_EQ(c.showVideoTimes, 5);
  EXPECT_EQ(c.menuVideoInterval, 10);
}

TEST(AdConfig, MalformedIntegersTakeTheirEntryDefaultsAndMissingOnesStayZero) {
  Online o;
  // These keys are present but unreadable, so each takes the default of its own entry: 3, 100 and
  // 10. An empty full_seq gives no list at all.
  o.params = {{"ad_provider", "admob=1"}, {"full_opts_extra", "times=x;video_cap= ;video_menu=1.5;full_seq="}};
  o.config.Init();
  EXPECT_EQ(o.config.showInterval, 3);
  EXPECT_EQ(o.config.showVideoTimes, 100);
  EXPECT_EQ(o.config.menuVideoInterval, 10);
  EXPECT_FALSE(o.config.adSort.has_value());

  Online missing;
  missing.params = {{"ad_provider", "admob=1"}, {"full_opts_extra", "full_seq=f,,v"}};
  missing.config.Init();
  EXPECT_EQ(missing.config.showInterval, 0);
  EXPECT_EQ(missing.config.showVideoTimes, 0);
  EXPECT_EQ(missing.config.menuVideoInterval, 0);
  EXPECT_EQ(missing.config.adSort, (std::vector<std::string>{"f", "", "v"}));
}

TEST(AdConfig, SwitchesAreOnOnlyForExactlyOneAndTheLastPairWins) {
  Online o;
  o.params = {{"ad_opts", "banner_on=1;banner_on=0;full_on=true;video_on= 1;rewardedvideo_on=0;rewardedvideo_on=1"}};
  o.config.ParseAdOpts();
  EXPECT_FALSE(o.config.showBanner);
  EXPECT_FALSE(o.config.showInterstitial);
  EXPECT_FALSE(o.config.showVideo);
  EXPECT_TRUE(o.config.showRewardedVideo);
}

TEST(AdConfig, ProvidersCountEveryPairWithOneAndAnyNonEmptyValueCompletesTheConfiguration) {
  Online twice;
  twice.params = {{"ad_provider", "admob=1;admob=1;xyz=1"}};
  twice.config.ParseProvider();
  EXPECT_EQ(twice.config.providers, (std::vector<std::string>{"admob", "admob", "xyz"}));

  Online off;
  off.params = {{"ad_provider", "admob=0"}};
  off.config.ParseProvider();
  EXPECT_TRUE(off.config.isInit);
  EXPECT_TRUE(off.config.providers.empty());

  Online none;
  none.config.Init();
  EXPECT_FALSE(none.config.isInit);
  EXPECT_TRUE(none.config.providers.empty());
  // Before any parse adSort holds an empty list, which differs from the absent one that
  // "full_seq=" produces.
  EXPECT_EQ(none.config.adSort, std::vector<std::string>{});
}

TEST(AdConfig, RepeatedParsesOverwriteOnlyWhatTheirPairsName) {
  Online o;
  o.params = {{"ad_opts", "banner_on=1;full_on=1"}, {"full_opts_extra", "times=4;video_cap=2"}};
  o.config.ParseAdOpts();
  // The second table no longer names banner_on or times, so those fields keep the first parse's
  // values, on and 4. ParseAdOpts reads both ad_opts and full_opts_extra.
  o.params = {{"ad_opts", "full_on=0"}, {"full_opts_extra", "video_cap=7"}};
  o.config.ParseAdOpts();
  EXPECT_TRUE(o.config.showBanner);
  EXPECT_FALSE(o.config.showInterstitial);
  EXPECT_EQ(o.config.showInterval, 4);
  EXPECT_EQ(o.config.showVideoTimes, 7);
}

TEST(AdConfig, GettersReadTheirParameterAfreshEveryCall) {
  Online o;
  o.params = {{"fb_share", "url=a"}};
  EXPECT_EQ(o.config.GetFBShareOpts(), (Pairs{{"url", "a"}}));
  o.params = {{"fb_share", "url=b;url="}, {"banner_opts", "admob_b=60"}, {"admob_ids", "admob_b=B"}};
  EXPECT_EQ(o.config.GetFBShareOpts(), (Pairs{{"url", "b"}, {"url", ""}}));
  EXPECT_EQ(o.config.GetBannerOpts(), (Pairs{{"admob_b", "60"}}));
  EXPECT_EQ(o.config.GetAdConfiguration("admob_ids"), (Pairs{{"admob_b", "B"}}));
  EXPECT_TRUE(o.config.GetOwnOpts().empty());
}

}  // namespace
