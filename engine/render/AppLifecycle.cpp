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
  // A listener may add or remove listeners; work on a copy.
  const auto snapshot = listeners_;
  for (const auto& [id, listener] : snapshot) {
    if (listener) listener(paused);
  }
}

}  // namespace engine
