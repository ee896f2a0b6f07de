#pragma once

#include <any>
#include <string>
#include <vector>

#include "game/progress/Singleton.h"
#include "sdk/bridge/JavaObject.h"

namespace sdk {
class ShareService;
struct ShareResult;
}  // namespace sdk

namespace tessera {

// The Facebook share wrapper on the phone's share service. It remembers a successful share in memory
// until the screen controller has turned it into a reward; where there is no share service every share
// ends on the error path.
class FBSdk : public Singleton<FBSdk> {
  ENGINE_COMPONENT(FBSdk)

 public:
  static constexpr const char* UNKNOWN_ERROR_MESSAGE = "unknown error message";
  sdk::JavaObject* sdk = nullptr;  // never assigned: SafeCall stays a no-op
  bool enableSdk = true;
  bool shareSuccess = false;

  void Awake() override;

  void Init();
  bool IsInitialized() const;
  // Starts a link share of the mediator's share link; the result arrives later.
  void Share();
  bool TodayShareSuccess() const { return shareSuccess; }
  void FinishTodayShareTask() { shareSuccess = false; }
  void ShareOnSuccess(const std::string& msg);
  void ShareOnError(const std::string& msg);

  void SafeCall(const std::string& method, const std::vector<std::any>& args);
  template <class T>
  T SafeCall(const std::string& method, const std::vector<std::any>& args);

 private:
  void OnShareResult(const sdk::ShareResult& result);
  sdk::ShareService* Service();

  sdk::ShareService* service_ = nullptr;
};

template <class T>
T FBSdk::SafeCall(const std::string& method, const std::vector<std::any>& args) {
  if (!enableSdk || !sdk) return T{};
  const std::any result = sdk->CallWithResult(method, args);
  const T* value = std::any_cast<T>(&result);
  return value ? *value : T{};
}

}  // namespace tessera
