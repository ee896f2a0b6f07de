#include "engine/render/AppLifecycle.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

AppLifecycle::Id AppLifecycle::AddListener(Listener listener) {
  const Id id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void AppLifecycle::RemoveListener(Id id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void AppLifecycle::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  spdlog::info("app {}", paused ? "paused" : "resumed");
  // Listeners may come and go while they are told: those added now wait for the next change, and
  // one removed now is not called (its owner may be gone).
  std::vector<Id> ids;
  for (const auto& entry : listeners_) ids.push_back(entry.first);
  for (Id id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& entry) { return entry.first == id; });
    if (it == listeners_.end() || !it->second) continue;
    Listener copy = it->second;  // survives its own removal
    copy(paused);
  }
}

}  // namespace engine
