/*
 * Keeps one list of listeners per world and calls those registered for an event in the order they
 * subscribed, looking each up by id just before its call.
 */
#include "game/progress/StoreEvents.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace tessera {

StoreEvents& StoreEvents::Of(engine::World& world) { return world.Global<StoreEvents>(); }

StoreEvents::Id StoreEvents::Subscribe(StoreEvent event, std::function<void()> listener) {
  const Id id = next_++;
  listeners_.push_back({id, event, std::move(listener)});
  return id;
}

void StoreEvents::Unsubscribe(Id id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void StoreEvents::Announce(StoreEvent event) {
  // A listener may subscribe or unsubscribe while it runs: walk the ids as they were.
  std::vector<Id> ids;
  for (const Entry& e : listeners_) {
    if (e.event == event) ids.push_back(e.id);
  }
  for (Id id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == listeners_.end()) continue;
    // The call runs on a copy, since the listener may unsubscribe itself or make the vector
    // reallocate, and either would destroy the stored function while it runs.
    std::function<void()> listener = it->listener;
    listener();
  }
}

}  // namespace tessera
