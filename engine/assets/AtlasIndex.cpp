/*
 * Reads the JSON index of an atlas into sprites and checks each entry against the size of the
 * picture. A fault in the text as a whole ends Parse with an error, while a bad entry costs only
 * itself: a warning is noted and the loop goes on. ReadPixels checks one member at a time and
 * reports through its return value, where an empty string means success.
 */
#include "engine/assets/AtlasIndex.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;

std::string TypeOf(const Json& v) { return v.type_name(); }

// A whole number from 0 (or 1) that fits an int; an error text otherwise.
std::string ReadPixels(const Json& entry, const char* member, int lowest, int& out) {
  const auto it = entry.find(member);
  if (it == entry.end()) return std::string("\"") + member + "\" is missing";
  // A number written as 8.0 is a floating one to the parser and is refused just like 8.5.
  if (!it->is_number_integer()) return std::string("\"") + member + "\" must be a whole number, not " + TypeOf(*it);
  const bool negative = it->is_number_unsigned() ? false : it->get<std::int64_t>() < 0;
  // The upper bound is tested unsigned, so that a value of 2^63 or more cannot turn negative in
  // the signed read after it. For "w", 2147483648 fails here and 0 fails against the lowest value
  // of 1.
  if (negative || it->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()) ||
      it->get<std::int64_t>() < lowest) {
    return std::string("\"") + member + "\" = " + it->dump() + " is out of range";
  }
  out = int(it->get<std::int64_t>());
  return {};
}

}  // namespace

std::optional<AtlasIndex> AtlasIndex::Parse(std::string_view text, int width, int height, const std::string& file,
                                            std::string& error) {
  // The last argument turns exceptions off: bad text gives a discarded value instead.
  const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) {
    error = file + ": not valid JSON";
    return std::nullopt;
  }
  // The object is const, and operator[] on a const object must not be asked for a missing key, so
  // contains has to come first.
  if (!json.is_object() || !json.contains("sprites") || !json["sprites"].is_array()) {
    error = file + ": needs an object with a \"sprites\" list";
    return std::nullopt;
  }
  const Json& list = json["sprites"];
  if (list.size() > kMaxSprites) {
    error = file + ": " + std::to_string(list.size()) + " sprites, more than " + std::to_string(kMaxSprites);
    return std::nullopt;
  }
  AtlasIndex index;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    const std::string where = file + ", sprite " + std::to_string(i + 1);
    auto skip = [&](const std::string& why) { index.warnings.push_back(where + ": " + why + "; skipped"); };
    if (!entry.is_object()) {
      skip("not an object but " + TypeOf(entry));
      continue;
    }
    Sprite s;
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
      skip("\"name\" must be a text that is not empty");
      continue;
    }
    s.name = name->get<std::string>();
    const std::string named = where + " (\"" + s.name + "\")";
    // Each read runs only while no fault is known, so the warning names the first one and the
    // rectangle test sees four valid numbers.
    std::string why = ReadPixels(entry, "x", 0, s.x);
    if (why.empty()) why = ReadPixels(entry, "y", 0, s.y);
    if (why.empty()) why = ReadPixels(entry, "w", 1, s.w);
    if (why.empty()) why = ReadPixels(entry, "h", 1, s.h);
    // In 64 bits: x + w of two large ints must not wrap round and pass.
    if (why.empty() && (std::int64_t(s.x) + s.w > width || std::int64_t(s.y) + s.h > height)) {
      // Touching the edge is allowed: in a picture 64 wide, x 56 with w 8 ends at 64 and passes, x
      // 57 does not.
      why = "its rectangle is outside the picture";
    }
    if (!why.empty()) {
      index.warnings.push_back(named + ": " + why + "; skipped");
      continue;
    }
    if (const auto b = entry.find("border"); b != entry.end()) {
      bool ok = b->is_array() && b->size() == 4;
      float v[4] = {0, 0, 0, 0};
      // The loop ends at the first bad number, and v is used only if all four passed, so a border
      // is taken whole or not at all.
      for (std::size_t k = 0; ok && k < 4; ++k) {
        ok = (*b)[k].is_number() && std::isfinite((*b)[k].get<double>()) && (*b)[k].get<double>() >= 0 &&
             (*b)[k].get<double>() <= double(std::max(s.w, s.h));
        if (ok) v[k] = (*b)[k].get<float>();
      }
      if (ok) {
        s.border = {v[0], v[1], v[2], v[3]};  // left, bottom, right, top
      } else {
        index.warnings.push_back(named + ": \"border\" must be four numbers from 0 to the sprite's size; dropped");
      }
    }
    index.sprites.push_back(std::move(s));
  }
  // An empty list is a valid index without sprites. Repeated names are kept here; Atlas decides
  // which one is found.
  return index;
}

}  // namespace engine
