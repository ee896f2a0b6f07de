#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What a served cross-promotion catalogue may hold, and how its entries read; SelfAd builds the
// catalogue from these, and the fuzz target checks them on any text.
namespace tessera::catalogue {

// More than a catalogue needs; past them entries are dropped, so one answer never starts thousands of
// downloads (each picture is one).
inline constexpr std::size_t kMaxIcons = 32;
inline constexpr std::size_t kMaxApps = 16;
inline constexpr std::size_t kMaxPicturesPerApp = 4;

// The configuration as sent by the server.
struct JsonSelfAdJsonApp {
  std::vector<std::string> portrait_pic;
  std::vector<std::string> lanscape_pic;
  std::string url;
  int priority = 0;
  std::string id;
};
struct JsonSelfAd {
  std::string show;
  std::optional<std::vector<std::string>> icon;  // absent or not a list of texts: nullopt
  std::optional<std::vector<JsonSelfAdJsonApp>> app;
  // Null (logged) for text that is not a JSON object of this shape; lists longer than the caps are cut.
  static std::optional<JsonSelfAd> Parse(const std::string& text);
};

// An entry "name[,weight[,id]]" cut at its commas.
std::vector<std::string> Split(const std::string& entry);

// The weight of part 1 of an entry held to 0..kMaxWeight, 1 when there is none; nullopt (logged) when it
// is not an integer.
std::optional<int> EntryWeight(const std::vector<std::string>& parts, const std::string& entry);

}  // namespace tessera::catalogue
