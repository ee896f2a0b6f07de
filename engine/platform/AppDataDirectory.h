#pragma once

#include <filesystem>

namespace engine {

// The app's persistent data directory as a World service: the save store, the download cache and the
// log live here.
struct AppDataDirectory {
  std::filesystem::path path;
};

}  // namespace engine
