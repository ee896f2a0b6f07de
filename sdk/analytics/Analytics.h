#pragma once

#include <string>

namespace sdk {

// The analytics service: level reports and labelled events, fire-and-forget.
class Analytics {
 public:
  virtual ~Analytics() = default;

  virtual bool Available() const = 0;
  virtual void Init() = 0;
  virtual void SetDebugMode(bool on) = 0;
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
  virtual void StartLevel(const std::string& level) = 0;
  virtual void FinishLevel(const std::string& level) = 0;
  virtual void FailLevel(const std::string& level) = 0;
  // A game event with an id and a label.
  virtual void OnEvent(const std::string& eventId, const std::string& label) = 0;
  // A plain event of the online-configuration side, id only.
  virtual void OnPlainEvent(const std::string& eventId) = 0;
};

}  // namespace sdk
