// A device file of any text: it reads or is refused, never worse, and what reads is in range.
#include <set>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "sdk/device/DeviceConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto config = sdk::DeviceConfig::Parse(std::string(FuzzText(data, size)), "fuzz");
  if (!config) return 0;
  static const std::set<std::string> videos = {"complete", "skip", "error"};
  for (const auto& [key, network] : config->networks) {
    FUZZ_CHECK(network.loadDelay >= 0 && network.loadDelay <= 3600);
    FUZZ_CHECK(network.loadErrors >= 0);
    FUZZ_CHECK(network.videoSeconds > 0 && network.videoSeconds <= 600);
    FUZZ_CHECK(videos.count(network.video) == 1);
    FUZZ_CHECK(config->Network(key) == &network);
  }
  return 0;
}
