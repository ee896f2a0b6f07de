#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ScreenInsets.h"

namespace sdk {

// How one simulated ad network behaves.
struct NetworkBehaviour {
  bool fills = true;               // loads succeed (after the failures below); false: every load reports no fill
  double loadDelay = 1;            // seconds of game time from request to result
  int loadErrors = 0;              // the first N loads of each kind fail with a network error
  std::string video = "complete";  // "complete", "skip" (stops on its own half-way) or "error" (cannot play)
  double videoSeconds = 15;
};

// The device file: what the simulated phone answers. Every member is optional in the file.
//   {"online": {"params": {"ad_provider": "admob=1"}} | {"url": "http://..."},
//    "networks": {"admob": {"fills": true, "loadDelay": 1, "loadErrors": 0}, "vg": {"video": "complete"}},
//    "share": "success" | "cancel" | "error", "installed": ["com.example.app"], "journal": "path",
//    "promo": "http://127.0.0.1:8080/", "cutouts": {"top": 90, "bottom": 40}}
struct DeviceConfig {
  std::map<std::string, std::string> onlineParams;
  std::string onlineUrl;                             // fetched at start-up instead of the inline parameters when set
  std::map<std::string, NetworkBehaviour> networks;  // by provider key; a network not named never fills
  std::string share = "success";
  std::vector<std::string> installed;
  std::filesystem::path journal;  // empty: <data-dir>/device-journal.jsonl
  std::string promo;              // another cross-promotion server than the build's; empty: the build's
  engine::Insets cutouts;         // screen pixels along each edge that the phone keeps (a notch, the gesture bar)

  // Members of the wrong type or value are logged and keep their defaults. Nullopt (logged) when the text
  // is not a JSON object at all.
  static std::optional<DeviceConfig> Parse(const std::string& text, const std::string& source);
  static std::optional<DeviceConfig> Load(const std::filesystem::path& file);

  const NetworkBehaviour* Network(const std::string& key) const;
};

}  // namespace sdk
