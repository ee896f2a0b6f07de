#include "game/ads/Utils.h"

#include <cstdint>

#include "engine/scene/World.h"

namespace tessera {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

int Utils::ParserInt(const std::string& text, int defVal) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  bool negative = false;
  if (begin < end && (text[begin] == '+' || text[begin] == '-')) negative = text[begin++] == '-';
  if (begin == end) return defVal;
  std::int64_t value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return defVal;
    value = value * 10 + (text[i] - '0');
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

}  // namespace tessera
