/*
 * Serves text parameters from a map that an update fills, either directly from the device config
 * or through an HTTP fetch. With a URL, UpdateOnlineConfig starts the request and Poll requeues
 * itself on the device's timer until it is done. Fetched then replaces the map and saves the body,
 * or falls back to UseStored. GetConfigParams reads whatever the map holds at that moment: nothing
 * before the first update, the former values while a fetch is running.
 */
#include "sdk/device/SimulatedOnlineConfig.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "sdk/device/SimulatedDevice.h"

namespace sdk {

namespace {

constexpr std::size_t kMaxBytes = 64 * 1024;

// A JSON object's text members; nullopt when the text is not a JSON object. With `strict`, a member
// that is not a text makes the whole text unusable (its name in `bad`); otherwise it is left out.
std::optional<std::map<std::string, std::string>> ParseParams(const std::string& text, bool strict = false,
                                                              std::string* bad = nullptr) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value. In
  // that case `bad` stays untouched, which lets Fetched word the two failures differently.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  std::map<std::string, std::string> params;
  for (const auto& [key, value] : j.items()) {
    if (value.is_string()) {
      params[key] = value.get<std::string>();
    } else if (strict) {
      if (bad) *bad = key;
      return std::nullopt;
    } else {
      spdlog::warn("Online parameter \"{}\" is not a text; left out", key);
    }
  }
  return params;
}

}  // namespace

void SimulatedOnlineConfig::SetDebugMode(bool on) { device_.Journal().Write("online", "setDebugMode", {{"on", on}}); }

void SimulatedOnlineConfig::UpdateOnlineConfig() {
  const std::string& url = device_.Config().onlineUrl;
  device_.Journal().Write("online", "updateOnlineConfig", {{"url", url}});
  if (url.empty()) {
    // Inline parameters are ready as soon as this call returns, and neither the network nor the
    // store is involved.
    params_ = device_.Config().onlineParams;
    return;
  }
  if (request_ && !request_->IsDone()) return;  // one fetch at a time
  engine::World& world = device_.World();
  engine::HttpClient* http = world.Service<engine::HttpClient>();
  if (!http) http = &engine::HttpClient::Install(world);
  engine::HttpOptions options;
  options.connectTimeout = std::chrono::seconds(5);
  options.totalTimeout = std::chrono::seconds(10);
  options.maxBytes = kMaxBytes;
  request_ = http->Get(url, options);
  // Called directly, so a request that is already done takes effect within this update.
  Poll();
}

void SimulatedOnlineConfig::Poll() {
  if (request_->IsDone()) {
    Fetched();
  } else {
    // Checking again on a later Tick keeps a slow server from blocking the frame.
    device_.After(0, [this] { Poll(); });
  }
}

void SimulatedOnlineConfig::Fetched() {
  const std::string& url = device_.Config().onlineUrl;
  std::string why = request_->Error();
  if (request_->Succeeded()) {
    // Only an answer that is wholly an object of texts replaces the last good one.
    std::string bad;
    // For {"a":"1","b":2} this yields nothing and sets bad to "b", leaving params_ and the stored
    // copy as they were.
    if (auto params = ParseParams(request_->Body(), true, &bad)) {
      params_ = std::move(*params);
      // The raw body is saved and parsed again by UseStored. A world without a store still gets
      // the fetched values, but has nothing to fall back on later.
      if (auto* store = device_.World().Service<engine::KeyValueStore>()) store->Set(kStoreKey, request_->Body());
      spdlog::info("Online parameters: {} fetched from {}", params_.size(), url);
      device_.Journal().Write("online", "fetched", {{"url", url}, {"count", params_.size()}});
      request_.reset();
      return;
    }
    why = bad.empty() ? "the answer is not a JSON object of texts"
                      : "the answer is not a JSON object of texts (\"" + bad + "\" is not a text)";
  }
  // `why` is a copy, so the request can be released before the fallback uses it.
  request_.reset();
  UseStored(why);
}

void SimulatedOnlineConfig::UseStored(const std::string& why) {
  const std::string& url = device_.Config().onlineUrl;
  auto* store = device_.World().Service<engine::KeyValueStore>();
  const std::optional<std::string> stored = store ? store->Get(kStoreKey) : std::nullopt;
  // Parsed without strict: a stored member that is not a text is left out and the others are still
  // used.
  auto params = stored ? ParseParams(*stored) : std::nullopt;
  device_.Journal().Write("online", "fetchFailed", {{"url", url}, {"error", why}, {"stored", params.has_value()}});
  // A missing store, a missing entry and an unreadable one all end here, with params_ left
  // unchanged.
  if (!params) {
    spdlog::error("Online parameters: {} failed ({}) and none are stored; no online parameters this run", url, why);
    return;
  }
  params_ = std::move(*params);
  spdlog::warn("Online parameters: {} failed ({}); using the {} stored from the last good fetch", url, why,
               params_.size());
}

std::string SimulatedOnlineConfig::GetConfigParams(const std::string& key) {
  auto it = params_.find(key);
  // An unknown key gives an empty string, which the caller cannot tell from a parameter that is
  // set to empty.
  std::string value = it == params_.end() ? std::string() : it->second;
  device_.Journal().Write("online", "getConfigParams", {{"key", key}, {"value", value}});
  return value;
}

}  // namespace sdk
