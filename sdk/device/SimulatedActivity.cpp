/*
 * Answers the game's calls to the phone's activity from the device config and writes each one to
 * the journal, without moving a real task or opening a real link.
 */
#include "sdk/device/SimulatedActivity.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/platform/LinkOpener.h"
#include "sdk/device/SimulatedDevice.h"

namespace sdk {

void SimulatedActivity::MoveTaskToBack() { device_.Journal().Write("activity", "moveTaskToBack"); }

bool SimulatedActivity::IsPackageInstalled(const std::string& packageId) {
  const auto& installed = device_.Config().installed;
  // Compares whole strings, case included, so "com.Game" does not match an entry "com.game".
  const bool found = std::find(installed.begin(), installed.end(), packageId) != installed.end();
  device_.Journal().Write("activity", "isPackageInstalled", {{"package", packageId}, {"installed", found}});
  return found;
}

bool SimulatedActivity::OpenLink(const std::string& url) {
  const bool allowed = engine::LinkOpener::IsAllowed(url);  // the same rule as the game's own opener
  if (!allowed) spdlog::warn("Not opening {}: only http, https and market links leave the app", url);
  // Refused links are journaled too, with "opened" false.
  device_.Journal().Write("activity", "openLink", {{"url", url}, {"opened", allowed}});
  return allowed;
}

}  // namespace sdk
