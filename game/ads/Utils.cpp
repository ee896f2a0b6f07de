/*
 * Gives the advertising code strict text parsing, MD5 names, small file operations and a few
 * questions to the world's services. The functions are static and keep no state, so those that
 * need the random generator, the data directory or the phone take the World. ParserInt, Md5Sum and
 * CreateFile report failure through their result: the default, an empty string or false.
 */
#include "game/ads/Utils.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/platform/AppDataDirectory.h"
#include "engine/scene/World.h"
#include "sdk/bridge/Activity.h"

namespace tessera {

namespace {
// A fixed ASCII set: std::isspace would depend on the locale and is undefined for negative char
// values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

int Utils::ParserInt(const std::string& text, int defVal) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  bool negative = false;
  if (begin < end && (text[begin] == '+' || text[begin] == '-')) negative = text[begin++] == '-';
  // Reached for empty or blank text and for a lone sign.
  if (begin == end) return defVal;
  std::int64_t value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return defVal;
    value = value * 10 + (text[i] - '0');
    // The limit is one above INT32_MAX so that "-2147483648" passes here and is negated below;
    // "2147483648" passes too and is refused by the final range test. Stopping this early also
    // keeps a long run of digits from overflowing the 64-bit value.
    if (value > std::int64_t{INT32_MAX} + 1) return defVal;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return defVal;
  return static_cast<int>(value);
}

std::vector<std::string> Utils::Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    // The last piece runs to the end of the text, so "a,,b" gives "a", "", "b" and "a," gives "a"
    // and "".
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::optional<std::vector<std::string>> Utils::SplitStr(const std::string& str) {
  if (str.empty()) return std::nullopt;
  return Split(str, ',');
}

int Utils::GetRandomInt(engine::World& world, int max) { return max <= 0 ? 0 : world.GetRandom().Range(0, max); }

std::string Utils::Md5Sum(std::string_view strToEncrypt) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The unique_ptr frees the context on the failure return as well.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), strToEncrypt.data(), strToEncrypt.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
    spdlog::error("MD5 digest failed");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so the byte 0x0a becomes "0a" and each byte keeps two digits.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

bool Utils::isFileExists(const std::string& path) {
  std::error_code ec;
  // The error_code form returns false instead of throwing; a folder also gives false.
  return std::filesystem::is_regular_file(path, ec);
}

bool Utils::CreateFolder(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  std::filesystem::create_directories(path, ec);
  if (ec) {
    spdlog::error("Cannot create the folder {}: {}", path, ec.message());
    return false;
  }
  return true;
}

bool Utils::CreateFile(const std::string& filePath, std::string_view content) {
  spdlog::info("CreateFile {}", filePath);
  const auto slash = filePath.rfind('/');
  // A bare file name or a file directly under "/" has no folder to create.
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = filePath.substr(0, slash);
    spdlog::info("CreateFile folder {}", folder);
    if (!CreateFolder(folder)) return false;
  }
  std::string error;
  if (!engine::WriteFileAtomically(filePath, content, error)) {
    spdlog::error("Cannot write {}: {}", filePath, error);
    return false;
  }
  return true;
}

void Utils::DeleteFile(const std::string& fileName) {
  std::error_code ec;
  // Only a regular file is removed, and a failed removal is dropped silently.
  if (isFileExists(fileName)) std::filesystem::remove(fileName, ec);
}

std::string Utils::GetDataPath(engine::World& world) {
  // The path is only returned; creating it is left to the caller, for instance through CreateFile.
  if (const auto* data = world.Service<engine::AppDataDirectory>()) return data->path.string();
  const auto fallback = std::filesystem::temp_directory_path() / "tessera";
  spdlog::warn("No data directory was given; files go to {}", fallback.string());
  return fallback.string();
}

std::int64_t Utils::GetUnixTime() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool Utils::IsPackageInstalled(engine::World& world, const std::string& packageName) {
  auto* activity = world.Service<sdk::Activity>();
  return activity && !packageName.empty() && activity->IsPackageInstalled(packageName);
}

}  // namespace tessera
