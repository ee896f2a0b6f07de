#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace tessera {

// What the stores announce after a change is saved, so that screens showing counts refresh themselves.
enum class StoreEvent { wallet, progress };

class StoreEvents {
 public:
  using Id = std::uint64_t;

  // This world's announcements.
  static StoreEvents& Of(engine::World& world);

  Id Subscribe(StoreEvent event, std::function<void()> listener);
  void Unsubscribe(Id id);
  void Announce(StoreEvent event);

  // Unsubscribes when it goes, as the screen that holds it does.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(StoreEvents& events, StoreEvent event, std::function<void()> listener)
        : events_(&events), id_(events.Subscribe(event, std::move(listener))) {}
    Subscription(Subscription&& o) noexcept : events_(std::exchange(o.events_, nullptr)), id_(o.id_) {}
    Subscription& operator=(Subscription&& o) noexcept {
      if (this != &o) {
        Reset();
        events_ = std::exchange(o.events_, nullptr);
        id_ = o.id_;
      }
      return *this;
    }
    // A copy (a component copied from its template) listens to nothing until it subscribes itself.
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription& o) {
      if (this != &o) Reset();
      return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
      if (events_) events_->Unsubscribe(id_);
      events_ = nullptr;
    }

   private:
    StoreEvents* events_ = nullptr;
    Id id_ = 0;
  };

 private:
  struct Entry {
    Id id;
    StoreEvent event;
    std::function<void()> listener;
  };
  std::vector<Entry> listeners_;
  Id next_ = 1;
};

}  // namespace tessera
