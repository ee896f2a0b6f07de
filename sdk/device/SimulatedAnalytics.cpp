/*
 * Turns each analytics call into one journal line under "analytics", with the call's arguments as
 * details. It keeps no state and checks no order, so a finishLevel without a startLevel is written
 * just the same.
 */
#include "sdk/device/SimulatedAnalytics.h"

#include "sdk/device/SimulatedDevice.h"

namespace sdk {

void SimulatedAnalytics::Init() { device_.Journal().Write("analytics", "init"); }
void SimulatedAnalytics::SetDebugMode(bool on) { device_.Journal().Write("analytics", "setDebugMode", {{"on", on}}); }
void SimulatedAnalytics::OnPause() { device_.Journal().Write("analytics", "onPause"); }
void SimulatedAnalytics::OnResume() { device_.Journal().Write("analytics", "onResume"); }
void SimulatedAnalytics::StartLevel(const std::string& level) {
  device_.Journal().Write("analytics", "startLevel", {{"level", level}});
}
void SimulatedAnalytics::FinishLevel(const std::string& level) {
  device_.Journal().Write("analytics", "finishLevel", {{"level", level}});
}
void SimulatedAnalytics::FailLevel(const std::string& level) {
  device_.Journal().Write("analytics", "failLevel", {{"level", level}});
}
void SimulatedAnalytics::OnEvent(const std::string& eventId, const std::string& label) {
  device_.Journal().Write("analytics", "onEvent", {{"id", eventId}, {"label", label}});
}
// Has its own journal name, so an event sent without a label can be told from an onEvent whose
// label is empty.
void SimulatedAnalytics::OnPlainEvent(const std::string& eventId) {
  device_.Journal().Write("analytics", "onPlainEvent", {{"id", eventId}});
}

}  // namespace sdk
