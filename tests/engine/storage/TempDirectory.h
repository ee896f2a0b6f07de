/*
 * Gives a test its own randomly named folder on disk for as long as the object lives; copying is
 * deleted because two owners would both remove the same folder.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace engine::test {

// A fresh directory under the system temp folder, removed with everything in it.
class TempDirectory {
 public:
  TempDirectory() {
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() / ("tessera-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(_path);
  }
  ~TempDirectory() {
    // With an error_code, a failed removal is not thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::string& name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

}  // namespace engine::test
