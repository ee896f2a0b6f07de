#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/AtomicFile.h"

namespace engine {
class World;
}

namespace tessera {

// Shared helpers of the advertising code.
class Utils {
 public:
  // A decimal integer in the signed 32-bit range, optionally signed and surrounded by white space;
  // `defVal` for anything else.
  static int ParserInt(const std::string& text, int defVal);
  // The text cut at every ",", empty pieces kept, nothing trimmed; absent for the empty text.
  static std::optional<std::vector<std::string>> SplitStr(const std::string& str);
  // The text cut at every `sep`, empty pieces kept: one empty piece for the empty text.
  static std::vector<std::string> Split(const std::string& text, char sep);
  // A whole number from 0 to max - 1 from the world's generator; 0 when max is 0 or less.
  static int GetRandomInt(engine::World& world, int max);

  // Part of the temporary names CreateFile writes to before the rename.
  static constexpr std::string_view kPartialMark = engine::kAtomicWriteMark;
  // 32 lower-case hex digits of the MD5 digest of the text's bytes: the cache name of an address.
  static std::string Md5Sum(std::string_view strToEncrypt);
  static bool isFileExists(const std::string& path);
  // Writes `content` to a temporary name beside `filePath` and renames it into place, so the final
  // name only ever holds a whole file. False (logged) when the folder or the file cannot be written.
  static bool CreateFile(const std::string& filePath, std::string_view content);
  static bool CreateFolder(const std::string& path);
  static void DeleteFile(const std::string& fileName);
  // The persistent data directory; a temporary one (logged) when the world has none.
  static std::string GetDataPath(engine::World& world);
  static std::int64_t GetUnixTime();
  // Whether the phone reports the package as installed; false where there is no phone.
  static bool IsPackageInstalled(engine::World& world, const std::string& packageName);
};

}  // namespace tessera
