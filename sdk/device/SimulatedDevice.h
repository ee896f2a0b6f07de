#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/device/DeviceConfig.h"
#include "sdk/device/DeviceJournal.h"

namespace engine {
class World;
}

namespace sdk {

class DeviceOverlay;

// The phone the simulated services share: the device file, the journal, the overlay they draw on and a
// timer that delivers their notifications on the main thread, on later frames, in game time.
class SimulatedDevice {
 public:
  SimulatedDevice(engine::World& world, DeviceConfig config, std::filesystem::path journalFile);
  SimulatedDevice(const SimulatedDevice&) = delete;
  SimulatedDevice& operator=(const SimulatedDevice&) = delete;

  const DeviceConfig& Config() const { return config_; }
  DeviceJournal& Journal() { return journal_; }
  engine::World& World() { return world_; }
  // The overlay, made on first use.
  DeviceOverlay& Overlay();
  // The overlay if it exists; null once the world is being torn down.
  DeviceOverlay* ExistingOverlay();
  double Now() const;

  // Runs `fn` on the first frame at least `seconds` from now (never in the current call).
  void After(double seconds, std::function<void()> fn);
  // Runs what is due; the world calls it once per frame.
  void Tick();

  struct LoadOutcome {
    bool filled = false;
    std::string error;  // why not, when not filled
    double delay = 1;
  };
  // The result of the next load of `kind` from `network`, counting toward that network's load errors.
  LoadOutcome NextLoad(const std::string& network, const std::string& kind);
  // The network's behaviour; the defaults of a network that never fills when the file does not name it.
  NetworkBehaviour Behaviour(const std::string& network) const;
  // Answers a load of `kind` from `ad` of `network` after the delay the device file gives it: journals
  // "loaded" or "failed" with `details` and the error, then hands the outcome to `answer`. Nothing happens
  // once `ad` is gone, or when `wanted` (if given) says the ad no longer waits for it.
  template <class Ad>
  void AnswerLoad(const std::string& network, const std::string& kind, const std::shared_ptr<Ad>& ad,
                  nlohmann::ordered_json details, std::function<void(Ad&, const LoadOutcome&)> answer,
                  std::function<bool(const Ad&)> wanted = nullptr) {
    const LoadOutcome outcome = NextLoad(network, kind);
    After(outcome.delay, [this, network, weak = std::weak_ptr<Ad>(ad), details = std::move(details),
                          answer = std::move(answer), wanted = std::move(wanted), outcome]() mutable {
      const std::shared_ptr<Ad> self = weak.lock();
      if (!self || (wanted && !wanted(*self))) return;
      details["error"] = outcome.error;
      journal_.Write(network, outcome.filled ? "loaded" : "failed", std::move(details));
      answer(*self, outcome);
    });
  }
  // Requests a video from `network` and journals the answer; video networks retry a failed load on their
  // own while the network fills. `onLoaded` runs once a load fills, unless `alive` has expired by then.
  void LoadVideo(const std::string& network, std::weak_ptr<bool> alive, std::function<void()> onLoaded);

 private:
  struct Timer {
    double due;
    std::uint64_t order;
    std::function<void()> fn;
  };

  engine::World& world_;
  DeviceConfig config_;
  DeviceJournal journal_;
  std::vector<Timer> timers_;
  std::uint64_t nextOrder_ = 0;
  std::map<std::pair<std::string, std::string>, int> loads_;
};

}  // namespace sdk
