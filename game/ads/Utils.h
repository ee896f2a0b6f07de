#pragma once

#include <optional>
#include <string>
#include <vector>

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
};

}  // namespace tessera
