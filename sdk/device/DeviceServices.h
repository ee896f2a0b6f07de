#pragma once

#include <filesystem>
#include <optional>

namespace engine {
class World;
}

namespace sdk {

// Gives the world every third-party service: the simulated device's when a device file is given and
// readable, otherwise the null services of a platform without them (no ads, no journal). With the
// device, the world's link opener hands links to the phone's activity. An Android build links its own
// definition, with the JNI services.
// `journalDir` holds the journal unless the device file names another path.
void InstallDeviceServices(engine::World& world, const std::optional<std::filesystem::path>& deviceFile,
                           const std::filesystem::path& journalDir);

}  // namespace sdk
