/*
 * Reads the served configuration text into plain records, and cuts and weighs the comma-separated
 * entries found in it. Parse tests nesting and the root first, then takes fields by type, so a
 * missing or wrongly typed field becomes empty text, an absent list or a default instead of an
 * exception. It leaves the entries uncut; SelfAd passes them through Split and EntryWeight
 * afterwards. The list caps apply during parsing, before an entry can start a download.
 */
#include "game/ads/SelfAdCatalogue.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "game/ads/WeightedPick.h"

namespace tessera {

namespace {

// Deeper than any configuration needs; refusing it keeps hostile text from costing stack or memory.
constexpr int kMaxJsonDepth = 16;

// The first `cap` entries of `list`, with a warning when there were more.
template <class T>
void Cap(std::vector<T>& list, std::size_t cap, const std::string& what) {
  if (list.size() <= cap) return;
  spdlog::warn("SelfAd: the configuration lists {} {}; only the first {} are used", list.size(), what, cap);
  list.resize(cap);
}

// A decimal integer with optional surrounding blanks and sign; nullopt for anything else.
std::optional<int> ParseWeight(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // from_chars takes a leading minus but not a plus, so the plus is stepped over by hand: " +7 "
  // gives 7.
  if (begin < end && text[begin] == '+') ++begin;
  int value = 0;
  const auto [ptr, error] = std::from_chars(text.data() + begin, text.data() + end, value);
  // The pointer test refuses trailing text: for "5x" from_chars reads 5 and stops at the x. A
  // number outside the range of int comes back as an error and is refused as well.
  if (error != std::errc() || ptr != text.data() + end || begin == end) return std::nullopt;
  return value;
}

// All or nothing: one item that is not a string makes the whole list nullopt. An empty array is a
// valid, empty list, which callers can tell from a missing one.
std::optional<std::vector<std::string>> Texts(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return std::nullopt;
  std::vector<std::string> texts;
  for (const auto& item : *it) {
    if (!item.is_string()) return std::nullopt;
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

// Missing and wrongly typed look the same to the caller: an id given as the number 7 reads as
// empty text.
std::string Text(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

namespace catalogue {

std::vector<std::string> Split(const std::string& entry) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = entry.find(',', start);
    // Empty parts are kept, so "a,,b" gives "a", "" and "b", and an empty entry gives one empty
    // part; parts[0] therefore exists for every entry. On the last part comma is npos, and substr
    // cuts the oversized count at the end of the text.
    parts.push_back(entry.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

std::optional<int> EntryWeight(const std::vector<std::string>& parts, const std::string& entry) {
  // "star.png" has no weight part and gets 1, while "star.png," has an empty one, which is not an
  // integer and gives nullopt.
  if (parts.size() < 2) return 1;
  auto weight = ParseWeight(parts[1]);
  if (!weight) {
    spdlog::error("SelfAd: the weight of '{}' is not an integer; the rest of the configuration is skipped", entry);
    return weight;
  }
  return CheckedWeight(*weight, entry);
}

}  // namespace catalogue

using namespace catalogue;

std::optional<catalogue::JsonSelfAd> catalogue::JsonSelfAd::Parse(const std::string& text) {
  bool tooDeep = false;
  // tooDeep stays set once raised, so from the first element past the limit on, the parser is told
  // to discard whatever it reports.
  const auto limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxJsonDepth) tooDeep = true;
    return !tooDeep;
  };
  // The last argument turns exceptions off; malformed text then yields a discarded value, which is
  // tested below.
  const nlohmann::json root = nlohmann::json::parse(text, limitDepth, false);
  // Tested before the root, because the refusals above can themselves leave the root discarded,
  // and the log would then give the wrong reason.
  if (tooDeep) {
    spdlog::error("SelfAd: the configuration is nested deeper than {} levels; it is ignored", kMaxJsonDepth);
    return std::nullopt;
  }
  if (root.is_discarded() || !root.is_object()) {
    spdlog::error("SelfAd: the configuration is not a JSON object; it is ignored");
    return std::nullopt;
  }
  JsonSelfAd conf;
  conf.show = Text(root, "show");
  conf.icon = Texts(root, "icon");
  if (conf.icon) Cap(*conf.icon, kMaxIcons, "icons");
  const auto apps = root.find("app");
  // Without an array conf.app stays nullopt, which ReadConfig logs as a missing list; an empty
  // array passes as a list of no apps.
  if (apps != root.end() && apps->is_array()) {
    conf.app.emplace();
    for (const auto& item : *apps) {
      if (!item.is_object()) continue;
      // Items that are not objects are skipped before this test and do not count. With 16 apps
      // kept, the warning appears when a 17th object turns up.
      if (conf.app->size() == kMaxApps) {
        spdlog::warn("SelfAd: the configuration lists more than {} apps; only the first {} are used", kMaxApps,
                     kMaxApps);
        break;
      }
      JsonSelfAdJsonApp app;
      app.portrait_pic = Texts(item, "portrait_pic").value_or(std::vector<std::string>{});
      app.lanscape_pic = Texts(item, "lanscape_pic").value_or(std::vector<std::string>{});
      Cap(app.portrait_pic, kMaxPicturesPerApp, "portrait pictures for " + Text(item, "id"));
      Cap(app.lanscape_pic, kMaxPicturesPerApp, "landscape pictures for " + Text(item, "id"));
      app.url = Text(item, "url");
      // A priority that is absent, a text or a fraction such as 2.5 leaves the default 0.
      const auto priority = item.find("priority");
      // The library stores non-negative integers as unsigned. Cast directly, 18446744073709551615
      // would turn into -1, so anything above kMaxWeight is passed on as kMaxWeight + 1, which is
      // still seen as too large rather than negative.
      if (priority != item.end() && priority->is_number_unsigned()) {
        app.priority = CheckedWeight(priority->get<std::uint64_t>() > std::uint64_t(kMaxWeight)
                                         ? std::int64_t(kMaxWeight) + 1
                                         : std::int64_t(priority->get<std::uint64_t>()),
                                     "the priority of " + Text(item, "id"));
      } else if (priority != item.end() && priority->is_number_integer()) {
        app.priority = CheckedWeight(priority->get<std::int64_t>(), "the priority of " + Text(item, "id"));
      }
      app.id = Text(item, "id");
      conf.app->push_back(std::move(app));
    }
  }
  return conf;
}

}  // namespace tessera
