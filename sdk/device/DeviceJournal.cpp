/*
 * Appends one JSON line per Write to a file that is opened on the first call, so a device that is
 * never used creates none.
 */
#include "sdk/device/DeviceJournal.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace sdk {

DeviceJournal::DeviceJournal(std::filesystem::path file, std::function<double()> now)
    : file_(std::move(file)), now_(std::move(now)) {}

void DeviceJournal::Write(const std::string& service, const std::string& call, nlohmann::ordered_json details) {
  // After one failed opening, later calls return here, so the error is logged once.
  if (failed_) return;
  if (!out_.is_open()) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    out_.open(file_, std::ios::binary | std::ios::app);
    if (!out_) {
      failed_ = true;
      spdlog::error("Device journal {} cannot be written; the device goes on without it", file_.string());
      return;
    }
  }
  nlohmann::ordered_json line;
  // Rounds to milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
  line["t"] = std::round(now_() * 1000) / 1000;
  line["service"] = service;
  line["call"] = call;
  if (details.is_object()) {
    for (auto& [key, value] : details.items()) line[key] = std::move(value);
  }
  // Invalid UTF-8 is replaced, where the default handler would throw.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace sdk
