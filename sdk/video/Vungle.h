/*
 * Defines the interface of the Vungle player and the events through which it answers. The play
 * calls return nothing, so a caller subscribes to learn that an advert is available, has started
 * or has ended. A subscription lasts until Unsubscribe gets the id that Subscribe returned.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

struct VungleAdFinished {
  double watchedSeconds = 0;
  double totalSeconds = 0;
  bool callToActionClicked = false;
  bool isCompletedView = false;
};

// The Vungle video network: one process-wide player. Events arrive on the main thread.
class Vungle {
 public:
  virtual ~Vungle() = default;
  virtual void Init(const std::string& androidAppId, const std::string& iosAppId, const std::string& windowsAppId) = 0;
  virtual bool IsAdvertAvailable() = 0;
  virtual void PlayAd(bool incentivized, const std::string& user, int orientation) = 0;
  virtual void PlayAdWithOptions(const std::map<std::string, bool>& options) = 0;

  // The player's events reach every subscriber, in subscription order.
  template <class... Args>
  class Event {
   public:
    using Id = std::uint64_t;
    // Ids count up from 1, so 0 names no subscription. fn must not be empty, because Fire calls it
    // unchecked.
    Id Subscribe(std::function<void(Args...)> fn) {
      handlers_.emplace_back(++last_, std::move(fn));
      return last_;
    }
    void Unsubscribe(Id id) {
      std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    // A handler added during a Fire first runs at the next one; one removed meanwhile still runs
    // in this one.
    void Fire(Args... args) const {
      const auto copy = handlers_;  // a handler may unsubscribe
      for (const auto& h : copy) h.second(args...);
    }

   private:
    std::vector<std::pair<Id, std::function<void(Args...)>>> handlers_;
    Id last_ = 0;
  };

  Event<> onAdStartedEvent;
  Event<const VungleAdFinished&> onAdFinishedEvent;
  Event<bool> adPlayableEvent;
  Event<const std::string&> onLogEvent;
};

}  // namespace sdk
