/*
 * Turns the JSON device file into a DeviceConfig. Load reads the file and hands its text to Parse,
 * which starts from a default DeviceConfig and overwrites the members that fit, using Read for
 * single values and ParseNetwork for each network entry. Only an unreadable file or a text that is
 * not a JSON object gives nullopt; a bad member costs no more than itself, so one typing mistake
 * leaves the other settings in force.
 */
#include "sdk/device/DeviceConfig.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sdk {

namespace {

using Json = nlohmann::json;

// Reads j[key] into `out` when it has the type of `out`; otherwise logs and leaves `out` alone.
template <class T>
void Read(const Json& j, const char* key, T& out, const std::string& where) {
  // A missing key is normal, since every member is optional, and is passed over without a warning.
  auto it = j.find(key);
  if (it == j.end()) return;
  bool fits = false;
  if constexpr (std::is_same_v<T, bool>) {
    fits = it->is_boolean();
  } else if constexpr (std::is_same_v<T, int>) {
    // Stricter than the double case below: 2 fits an int, but 2.0 is a floating-point number in
    // JSON and is refused.
    fits = it->is_number_integer();
  } else if constexpr (std::is_same_v<T, double>) {
    // Whole numbers count too, so a delay can be written as 1 or 1.5.
    fits = it->is_number();
  } else {
    fits = it->is_string();
  }
  if (!fits) {
    spdlog::warn("Device file {}: \"{}\" has the wrong type ({}); using the default", where, key, it->type_name());
    return;
  }
  out = it->get<T>();
}

// Starts from the defaults and puts each value that is out of range back to a usable one, so
// callers need not check the ranges again.
NetworkBehaviour ParseNetwork(const Json& j, const std::string& where) {
  NetworkBehaviour n;
  if (!j.is_object()) {
    spdlog::warn("Device file {}: expected an object; using the defaults", where);
    return n;
  }
  Read(j, "fills", n.fills, where);
  Read(j, "loadDelay", n.loadDelay, where);
  Read(j, "loadErrors", n.loadErrors, where);
  Read(j, "video", n.video, where);
  Read(j, "videoSeconds", n.videoSeconds, where);
  // Both ends are allowed: 0 and 3600 pass, while -1 and 3601 become 1.
  if (n.loadDelay < 0 || n.loadDelay > 3600) {
    spdlog::warn("Device file {}: loadDelay {} is out of range; using 1", where, n.loadDelay);
    n.loadDelay = 1;
  }
  if (n.loadErrors < 0) n.loadErrors = 0;
  if (n.video != "complete" && n.video != "skip" && n.video != "error") {
    spdlog::warn("Device file {}: video \"{}\" is not complete, skip or error; using complete", where, n.video);
    n.video = "complete";
  }
  // Zero is refused here, unlike for loadDelay, so a configured video has a positive length.
  if (n.videoSeconds <= 0 || n.videoSeconds > 600) {
    spdlog::warn("Device file {}: videoSeconds {} is out of range; using 15", where, n.videoSeconds);
    n.videoSeconds = 15;
  }
  return n;
}

}  // namespace

std::optional<DeviceConfig> DeviceConfig::Parse(const std::string& text, const std::string& source) {
  // The false argument turns exceptions off: malformed text comes back as a discarded value, which
  // the next test catches together with valid JSON of another kind, such as a list.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    spdlog::error("Device file {} is not a JSON object; running without the simulated device", source);
    return std::nullopt;
  }
  DeviceConfig c;
  if (auto online = j.find("online"); online != j.end()) {
    if (!online->is_object()) {
      spdlog::warn("Device file {}: \"online\" must be an object; no online parameters", source);
    } else {
      Read(*online, "url", c.onlineUrl, source + " online");
      if (auto params = online->find("params"); params != online->end()) {
        if (!params->is_object()) {
          spdlog::warn("Device file {}: \"online.params\" must be an object of texts", source);
        } else {
          // Each parameter is judged alone, so a number among the texts is left out and its
          // neighbours are kept.
          for (const auto& [key, value] : params->items()) {
            if (value.is_string()) {
              c.onlineParams[key] = value.get<std::string>();
            } else {
              spdlog::warn("Device file {}: online parameter \"{}\" is not a text; left out", source, key);
            }
          }
        }
      }
    }
  }
  if (auto networks = j.find("networks"); networks != j.end()) {
    if (!networks->is_object()) {
      spdlog::warn("Device file {}: \"networks\" must be an object; no network fills", source);
    } else {
      // The key is stored even when its value is not an object: "vg": 5 gives vg the default
      // behaviour, which fills after 1 second, while a file without vg makes Network return null.
      for (const auto& [key, value] : networks->items()) c.networks[key] = ParseNetwork(value, source + " " + key);
    }
  }
  Read(j, "share", c.share, source);
  if (c.share != "success" && c.share != "cancel" && c.share != "error") {
    spdlog::warn("Device file {}: share \"{}\" is not success, cancel or error; using success", source, c.share);
    c.share = "success";
  }
  if (auto installed = j.find("installed"); installed != j.end()) {
    if (!installed->is_array()) {
      spdlog::warn("Device file {}: \"installed\" must be a list of package ids", source);
    } else {
      for (const auto& id : *installed) {
        // Entries that are not texts are dropped without a warning.
        if (id.is_string()) c.installed.push_back(id.get<std::string>());
      }
    }
  }
  if (auto cutouts = j.find("cutouts"); cutouts != j.end()) {
    if (!cutouts->is_object()) {
      spdlog::warn("Device file {}: \"cutouts\" must be an object of pixels by edge; no cut-outs", source);
    } else {
      // Pairs each JSON key with the field it fills, so the four edges share one reading and range
      // check.
      const std::pair<const char*, float*> edges[] = {{"left", &c.cutouts.left},
                                                      {"top", &c.cutouts.top},
                                                      {"right", &c.cutouts.right},
                                                      {"bottom", &c.cutouts.bottom}};
      for (const auto& [key, out] : edges) {
        // Starts at 0 for each edge, so a missing or mistyped edge keeps nothing. It is read as a
        // double because Read has no float case.
        double pixels = 0;
        Read(*cutouts, key, pixels, source + " cutouts");
        if (pixels < 0 || pixels > 2000) {
          spdlog::warn("Device file {}: cut-out \"{}\" {} is out of range; using 0", source, key, pixels);
          pixels = 0;
        }
        *out = static_cast<float>(pixels);
      }
    }
  }
  // Read treats any type other than bool, int and double as a text, so the path goes through a
  // string first.
  std::string journal;
  Read(j, "journal", journal, source);
  Read(j, "promo", c.promo, source);
  c.journal = journal;
  return c;
}

std::optional<DeviceConfig> DeviceConfig::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    spdlog::error("Device file {} cannot be read; running without the simulated device", file.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

// The pointer refers into the networks map and is valid only while this config and that entry
// exist.
const NetworkBehaviour* DeviceConfig::Network(const std::string& key) const {
  auto it = networks.find(key);
  return it == networks.end() ? nullptr : &it->second;
}

}  // namespace sdk
