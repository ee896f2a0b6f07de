#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace sdk {

// Every call that reaches the simulated device, one JSON object per line:
//   {"t": 12.5, "service": "admob", "call": "showInterstitial", ...details}
// t is game time in seconds. Each line is flushed as it is written.
class DeviceJournal {
 public:
  DeviceJournal(std::filesystem::path file, std::function<double()> now);

  void Write(const std::string& service, const std::string& call, nlohmann::ordered_json details = {});
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  std::function<double()> now_;
  std::ofstream out_;
  bool failed_ = false;
};

}  // namespace sdk
