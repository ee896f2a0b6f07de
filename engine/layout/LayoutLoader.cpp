/*
 * Builds scene objects from JSON layouts. Read fetches a layout's text, has ScanLayout check its
 * nesting and cut out the deferred nodes, and parses the rest; BuildNode then creates or copies an
 * object for a node, and FillNode gives it its settings, children, grid and components, calling
 * BuildNode again for the nodes below. A deferred node leaves an inactive placeholder, tied by
 * object id to its text in deferredTexts_, until Realize fills that same object. Templates are
 * built once under an inactive holder, kept by path and copied for each use. Problems are logged,
 * and a bad child, component or setting is mostly left out while the rest is built.
 */
#include "engine/layout/LayoutLoader.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/render/Color.h"

namespace engine {

namespace {

std::string Replace(std::string text, const std::string& key, const std::string& value) {
  // The search goes on behind the inserted value, so a value that contains the key is not expanded
  // again. The key must not be empty, since an empty one matches at each position.
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
    text.replace(at, key.size(), value);
  }
  return text;
}

// The characters that matter to the scan below; everything else (most of a layout: blanks, names,
// numbers) is stepped over a table look-up at a time.
constexpr auto kStructural = [] {
  // One entry for each byte value, so a look-up by unsigned char needs no range check; the bytes
  // of multi-byte UTF-8 characters count as plain text.
  std::array<bool, 256> table{};
  for (unsigned char c : std::string_view("\"{}[],")) table[c] = true;
  return table;
}();

// A string's end: the index just past its closing quote (or the text's end), from its opening quote.
std::size_t StringEnd(std::string_view text, std::size_t open) {
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      // Steps over the escaped character, so that an escaped quote does not end the string.
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return text.size();
}

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) ++at;
  return at;
}

// When depth is past the limit the scan stopped early, and text is incomplete and not to be
// parsed.
struct ScannedLayout {
  std::string text;  // with the deferred nodes replaced by stubs
  int depth = 0;     // the deepest nesting of objects and arrays, counted up to one past the limit
};

// One pass over the characters, no tree. It measures the nesting (a layout nested deeper than `limit` is
// refused before the parser's recursion could take the stack), and takes every outermost node that says
// "deferred": true out whole into `setAside`, leaving a stub with its name and its index there: the text
// of a screen built later is parsed only then. Broken text is left to the parser to report.
ScannedLayout ScanLayout(std::string_view text, int limit, std::vector<std::string>& setAside) {
  struct Open {
    std::size_t start;
    bool object;
    // Set after '{' and after each comma in an object, it tells a key from a value: in {"a":
    // "deferred"} the second string is not taken for a key.
    bool keyNext;
    // Kept with its quotes and escapes as written, so it can go into the stub unchanged.
    std::string_view name;
    bool deferred;
  };
  std::vector<Open> open;
  ScannedLayout out;
  std::size_t copied = 0;  // text before this is in out.text
  int deferredOpen = 0;    // open nodes that are deferred
  for (std::size_t i = 0; i < text.size(); ++i) {
    while (i < text.size() && !kStructural[static_cast<unsigned char>(text[i])]) ++i;
    if (i >= text.size()) break;
    const char c = text[i];
    if (c == '"') {
      const std::size_t end = StringEnd(text, i);
      if (!open.empty() && open.back().object && open.back().keyNext) {
        Open& node = open.back();
        node.keyNext = false;
        // If the text breaks off right after an opening quote, end is i + 1 and the key is empty;
        // without the test the length would wrap around.
        const std::string_view key = text.substr(i + 1, end >= i + 2 ? end - i - 2 : 0);
        std::size_t value = SkipBlanks(text, end);
        if (value < text.size() && text[value] == ':') value = SkipBlanks(text, value + 1);
        // A repeated key must not count twice, because closing the node lowers deferredOpen by
        // one.
        if (key == "deferred" && text.substr(value, 4) == "true" && !node.deferred) {
          node.deferred = true;
          ++deferredOpen;
        }
        if (key == "name" && value < text.size() && text[value] == '"') {
          node.name = text.substr(value, StringEnd(text, value) - value);
        }
      }
      // The loop's own step then lands just past the string, so brackets and commas inside strings
      // are not taken for structure.
      i = end - 1;
    } else if (c == '{' || c == '[') {
      open.push_back({i, c == '{', c == '{', {}, false});
      out.depth = std::max(out.depth, static_cast<int>(open.size()));
      // One level too many settles it. Nodes set aside before this point stay in setAside, and the
      // caller has to drop them.
      if (out.depth > limit) return out;
    } else if (c == ',') {
      if (!open.empty() && open.back().object) open.back().keyNext = true;
    } else if (!open.empty()) {  // '}' or ']'
      const Open node = open.back();
      open.pop_back();
      if (node.deferred) --deferredOpen;
      // A deferred node inside another finds deferredOpen still above zero and stays part of the
      // outer node's text. The root is not taken out either, as nothing would be left to hold a
      // stub.
      if (node.deferred && deferredOpen == 0 && node.object && !open.empty()) {
        out.text.append(text.substr(copied, node.start - copied));
        // The first node set aside, if named "Shop", leaves {"name": "Shop", "(deferred)": 0}. The
        // number is its place in the loader's whole list, so it goes on counting from one layout
        // to the next.
        out.text += "{\"name\": ";
        out.text += node.name.empty() ? std::string_view("\"Object\"") : node.name;
        out.text += ", \"(deferred)\": " + std::to_string(setAside.size()) + "}";
        setAside.emplace_back(text.substr(node.start, i + 1 - node.start));
        copied = i + 1;
      }
    }
  }
  // Adds what follows the last stub, or the whole text when nothing was deferred.
  out.text.append(text.substr(copied));
  return out;
}

// A value that is not a string is treated like a missing one.
std::string TextOr(const LayoutJson& node, const char* key, std::string fallback) {
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// A single number serves both axes, so 2 means {2, 2}. A list needs exactly two numbers; if either
// is bad the whole fallback is used, not a mix of both.
Vec2 LayoutVec2(const LayoutJson& value, Vec2 fallback) {
  if (const auto v = LayoutNumber<float>(value)) return {*v, *v};
  if (value.is_array() && value.size() == 2) {
    const auto x = LayoutNumber<float>(value[0]);
    const auto y = LayoutNumber<float>(value[1]);
    if (x && y) return {*x, *y};
  }
  return fallback;
}

Color LayoutColor(const LayoutJson& value, const Color& fallback) {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fallback;
    std::uint8_t bytes[4] = {255, 255, 255, 255};
    // "#FF8000" gives the pairs FF, 80 and 00, so 255, 128 and 0, and alpha keeps its preset 255;
    // a nine-character string fills the fourth byte as well.
    for (std::size_t i = 1, k = 0; i + 1 < s.size(); i += 2, ++k) {
      const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return fallback;
      bytes[k] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color::Rgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // Numbers in a list are taken as they are, not divided by 255; with three of them alpha stays
    // 1.
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto v = LayoutNumber<float>(value[i]);
      if (!v) return fallback;
      c[i] = *v;
    }
    return {c[0], c[1], c[2], c[3]};
  }
  return fallback;
}

LayoutLoader::LayoutLoader(World& world, TextSource source) : world_(world), source_(std::move(source)) {}

std::optional<LayoutJson> LayoutLoader::Read(const std::string& path) {
  std::optional<std::string> text = source_ ? source_(path) : std::nullopt;
  if (!text) {
    spdlog::error("Layout '{}' not found", path);
    return std::nullopt;
  }
  // A layout that fails takes its own texts off the end again; those of earlier layouts keep their
  // indices, which their placeholders rely on.
  const std::size_t firstDeferred = deferredTexts_.size();
  const ScannedLayout scanned = ScanLayout(*text, kMaxDepth, deferredTexts_);
  if (scanned.depth > kMaxDepth) {
    deferredTexts_.resize(firstDeferred);
    spdlog::error("Layout '{}' nests deeper than {} levels", path, kMaxDepth);
    return std::nullopt;
  }
  std::optional<LayoutJson> json = Parse(scanned.text, path);
  if (!json) deferredTexts_.resize(firstDeferred);
  return json;
}

std::optional<LayoutJson> LayoutLoader::Parse(std::string_view text, const std::string& where) {
  // With the last argument false the parser reports broken text through a discarded value instead
  // of an exception.
  LayoutJson json = LayoutJson::parse(text, nullptr, false);
  if (json.is_discarded()) {
    spdlog::error("Layout '{}' is not valid JSON", where);
    return std::nullopt;
  }
  if (!json.is_object()) {
    spdlog::error("Layout '{}' must hold one object node", where);
    return std::nullopt;
  }
  return json;
}

bool LayoutLoader::IsDeferred(const SceneObject& object) const { return placeholders_.count(object.Id()) != 0; }

bool LayoutLoader::Realize(SceneObject& object) {
  auto it = placeholders_.find(object.Id());
  if (it == placeholders_.end()) return true;
  // A copy, because the erase below ends the entry's life. The entry goes before anything is
  // built, so a call for the same object from inside the build returns true at once.
  const Placeholder held = it->second;
  placeholders_.erase(it);
  std::string text = std::move(deferredTexts_[held.text]);
  // The slot is emptied but stays in the list; removing it would shift the indices that other
  // placeholders hold.
  deferredTexts_[held.text].clear();
  const std::optional<LayoutJson> json = Parse(text, held.where);
  if (!json) return false;
  // Realize fills an object that already exists, whereas a template's copy would be a new one.
  if (json->contains("template")) {
    spdlog::error("Layout '{}': a deferred node cannot be a template's copy", held.where);
    return false;
  }
  // The object count starts afresh in an outermost call; a Realize made during another build adds
  // to that build's count.
  if (buildDepth_ == 0) objectsBuilt_ = 0;
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    // Runs on an exception as well; otherwise buildDepth_ would stay above zero and the count
    // would no longer start afresh.
    ~DepthGuard() { --depth; }
  } guard(buildDepth_);
  // FillNode appends the object's name to the path, so the last part is cut off first:
  // "main.json/Shop" is passed as "main.json".
  try {
    // Active unless its layout says otherwise, as a node built with the rest would be.
    FillNode(object, *json, object.Parent(), held.where.substr(0, held.where.rfind('/')), true);
  } catch (const std::exception& e) {
    spdlog::error("Layout '{}' could not be built: {}", held.where, e.what());
    return false;
  }
  return true;
}

SceneObject* LayoutLoader::Load(const std::string& path, SceneObject* parent) {
  std::optional<LayoutJson> json = Read(path);
  if (!json) return nullptr;
  try {
    return BuildNode(*json, parent, path);
  } catch (const std::exception& e) {
    spdlog::error("Layout '{}' could not be built: {}", path, e.what());
    return nullptr;
  }
}

// The node comes ready parsed and does not pass through ScanLayout, so its nesting is not measured
// and "deferred": true has no effect in it. Unlike Load, this lets exceptions through to the
// caller.
SceneObject* LayoutLoader::Build(const LayoutJson& node, SceneObject* parent) {
  return BuildNode(node, parent, "(layout)");
}

const SceneObject* LayoutLoader::Template(const std::string& path) {
  // A null kept from a failed build is returned here too, so a broken template is not read again
  // at each use.
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  if (!templateHolder_) {
    // Templates sit under an inactive holder: their components never wake, only their copies do.
    templateHolder_ = world_.CreateObject("(templates)");
    templateHolder_->SetActive(false);
    templateHolder_->dontDestroyOnLoad = true;
  }
  // The finished template is stored after its build, so the look-up above cannot stop a template
  // that reaches itself through others; this list of builds in progress does.
  if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), path) != loadingTemplates_.end()) {
    spdlog::error("Layout '{}': the template includes itself (through {})", path, loadingTemplates_.back());
    return nullptr;
  }
  if (int(loadingTemplates_.size()) >= kMaxTemplateChain) {
    spdlog::error("Layout '{}': templates nest more than {} deep", path, kMaxTemplateChain);
    return nullptr;
  }
  loadingTemplates_.push_back(path);
  std::optional<LayoutJson> json = Read(path);
  SceneObject* built = json ? BuildNode(*json, templateHolder_, path) : nullptr;
  loadingTemplates_.pop_back();
  templates_[path] = built;
  return built;
}

SceneObject* LayoutLoader::Instantiate(const std::string& path, SceneObject* parent) {
  const SceneObject* original = Template(path);
  if (!original) return nullptr;
  return world_.Instantiate(*original, parent);
}

SceneObject* LayoutLoader::BuildNode(const LayoutJson& node, SceneObject* parent, const std::string& where) {
  if (!node.is_object()) {
    spdlog::error("Layout '{}': a node must be an object", where);
    return nullptr;
  }
  // One count covers a whole outermost build: children, grid cells and templates first loaded on
  // the way. A copy of a template built earlier adds one, however many objects it holds.
  if (buildDepth_ == 0) objectsBuilt_ = 0;
  if (++objectsBuilt_ > kMaxObjects) {
    // The count goes on rising past the limit, so the equality logs the message once per build.
    if (objectsBuilt_ == kMaxObjects + 1) spdlog::error("Layout '{}': more than {} objects", where, kMaxObjects);
    return nullptr;
  }
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
  } guard(buildDepth_);
  if (!parent) parent = &world_.Root();
  SceneObject* object = nullptr;
  if (auto t = node.find("template"); t != node.end()) {
    if (!t->is_string()) {
      spdlog::error("Layout '{}': \"template\" must be a path", where);
      return nullptr;
    }
    // Has to come before the copy below, because Template also creates templateHolder_ when it is
    // first needed.
    const SceneObject* original = Template(t->get<std::string>());
    if (!original) {
      spdlog::error("Layout '{}': template '{}' could not be built", where, t->get<std::string>());
      return nullptr;
    }
    // Copied under the inactive holder so that the copy wakes only once, with the node's settings.
    object = world_.Instantiate(*original, templateHolder_);
  } else {
    object = world_.CreateObject(TextOr(node, "name", "Object"), parent);
  }
  if (auto d = node.find("(deferred)"); d != node.end()) {
    // Built when first asked for (Realize): until then an inactive object of that name holds its place.
    const auto index = LayoutNumber<std::size_t>(*d);
    object->SetActive(false);
    // The stub carries an index, not the text. A "(deferred)" key that ScanLayout did not write
    // can hold any value, hence the range test.
    if (index && *index < deferredTexts_.size()) {
      placeholders_[object->Id()] = {*index, where + "/" + object->Name()};
    } else {
      spdlog::error("Layout '{}': a deferred node's text is missing", where + "/" + object->Name());
    }
    return object;
  }
  // Without an "active" setting, a copy keeps the state its template had and a new object the
  // state it was created with.
  FillNode(*object, node, parent, where, object->ActiveSelf());
  return object;
}

void LayoutLoader::FillNode(SceneObject& built, const LayoutJson& node, SceneObject* parent, const std::string& where,
                            bool activeByDefault) {
  SceneObject* object = &built;
  // Taken before a "name" setting can rename the object, so messages about a template's copy carry
  // the template's name.
  const std::string here = where + "/" + object->Name();
  const bool active =
      node.contains("active") && node["active"].is_boolean() ? node["active"].get<bool>() : activeByDefault;
  // Built switched off so that every component has its settings before it wakes.
  object->SetActive(false);
  ApplyObjectSettings(*object, node, here);
  if (auto ch = node.find("children"); ch != node.end()) {
    if (ch->is_array()) {
      // A child that cannot be built is left out, and its siblings are still built.
      for (const auto& child : *ch) BuildNode(child, object, here);
    } else {
      spdlog::error("Layout '{}': \"children\" must be a list", here);
    }
  }
  if (auto g = node.find("grid"); g != node.end()) AddGrid(*object, *g, here);
  // After the children, so that settings may name objects under this one.
  if (auto c = node.find("components"); c != node.end()) AddComponents(*object, *c, here);
  // A template's copy is still under the holder here, while a newly created object is already in
  // place. The move comes before the object is switched on, so that it wakes under its real
  // parent.
  if (object->Parent() != parent) object->SetParent(parent, false);
  object->SetActive(active);
}

void LayoutLoader::ApplyObjectSettings(SceneObject& object, const LayoutJson& node, const std::string& where) {
  if (auto n = node.find("name"); n != node.end() && n->is_string()) object.SetName(n->get<std::string>());
  if (auto r = node.find("rect"); r != node.end()) {
    // Starting from the present rect lets a template's copy change single fields and keep the
    // others.
    RectLayout rect = object.HasRect() ? object.Rect() : RectLayout{};
    // The anchors span the parent from corner to corner with no extra size; pivot and
    // anchoredPosition stay as they were.
    if (r->is_string() && r->get<std::string>() == "stretch") {
      rect.anchorMin = {0, 0};
      rect.anchorMax = {1, 1};
      rect.sizeDelta = {0, 0};
    } else if (r->is_object()) {
      // A missing key yields a null value, which LayoutVec2 answers with the fallback, here the
      // present setting.
      rect.anchorMin = LayoutVec2(r->value("anchorMin", LayoutJson()), rect.anchorMin);
      rect.anchorMax = LayoutVec2(r->value("anchorMax", LayoutJson()), rect.anchorMax);
      // Comes after the separate anchors and overrides both, pinning the rect to one point.
      if (r->contains("anchor")) rect.anchorMin = rect.anchorMax = LayoutVec2((*r)["anchor"], rect.anchorMin);
      rect.pivot = LayoutVec2(r->value("pivot", LayoutJson()), rect.pivot);
      rect.anchoredPosition = LayoutVec2(r->value("pos", LayoutJson()), rect.anchoredPosition);
      rect.sizeDelta = LayoutVec2(r->value("size", LayoutJson()), rect.sizeDelta);
    } else {
      spdlog::error("Layout '{}': \"rect\" must be an object or \"stretch\"", where);
    }
    object.SetRect(rect);
  }
  if (auto p = node.find("position"); p != node.end()) object.SetLocalPosition(LayoutVec2(*p, object.LocalPosition()));
  if (auto s = node.find("scale"); s != node.end()) object.SetLocalScale(LayoutVec2(*s, object.LocalScale()));
  if (auto rot = node.find("rotation"); rot != node.end()) {
    if (const auto degrees = LayoutNumber<float>(*rot)) {
      object.SetLocalRotation(*degrees);
    } else {
      spdlog::error("Layout '{}': \"rotation\" must be a number of degrees", where);
    }
  }
}

void LayoutLoader::AddComponents(SceneObject& object, const LayoutJson& list, const std::string& where) {
  if (!list.is_array()) {
    spdlog::error("Layout '{}': \"components\" must be a list", where);
    return;
  }
  for (const auto& settings : list) {
    const std::string type = settings.is_object() ? TextOr(settings, "type", "") : std::string();
    std::unique_ptr<Component> component = world_.Registry().Create(type);
    if (!component) {
      spdlog::error("Layout '{}': unknown component type '{}'", where, type);
      // Skips this entry alone; the components after it are still added.
      continue;
    }
    // The component is on its object before its settings arrive; FillNode keeps the object
    // switched off until they are in.
    Component* added = object.AddComponent(std::move(component));
    // Each applier is offered each component and has to tell for itself whether it applies. The
    // try sits inside the loop, so one that throws does not keep the others from running.
    for (const auto& apply : appliers_) {
      try {
        apply(*added, settings);
      } catch (const std::exception& e) {
        // A setting of the wrong kind leaves that setting at its default, never the whole layout.
        spdlog::error("Layout '{}': component {}: {}", where, type, e.what());
      }
    }
  }
}

void LayoutLoader::AddGrid(SceneObject& parent, const LayoutJson& grid, const std::string& where) {
  if (!grid.is_object() || !grid.contains("node")) {
    spdlog::error("Layout '{}': \"grid\" needs an object with a \"node\"", where);
    return;
  }
  const auto side = [&](const char* key) {
    auto it = grid.find(key);
    // A side left out counts as 0, as does a bad one after its message, and a grid with a side of
    // 0 has no cells.
    const std::optional<int> n = it == grid.end() ? std::optional<int>(0) : LayoutNumber<int>(*it);
    if (!n || *n < 0 || *n > kMaxGridSide) {
      spdlog::error("Layout '{}': grid \"{}\" must be a whole number from 0 to {}", where, key, kMaxGridSide);
      return 0;
    }
    return *n;
  };
  const int columns = side("columns");
  const int rows = side("rows");
  const Vec2 step = LayoutVec2(grid.value("step", LayoutJson()), {0, 0});
  const Vec2 origin = LayoutVec2(grid.value("origin", LayoutJson()), {0, 0});
  const std::string pattern = TextOr(grid, "name", "Cell{c}_{r}");
  // Column-major, like the level text: column 1 top to bottom, then column 2.
  for (int c = 1; c <= columns; ++c) {
    for (int r = 1; r <= rows; ++r) {
      // A fresh copy for each cell, because the name and the position are written into it.
      LayoutJson node = grid["node"];
      node["name"] = Replace(Replace(pattern, "{c}", std::to_string(c)), "{r}", std::to_string(r));
      // With origin {50, 0} and step {100, -100}, column 2, row 3 lies at {150, -200} and is
      // called "Cell2_3" by the default pattern.
      const Vec2 at = origin + Vec2{step.x * static_cast<float>(c - 1), step.y * static_cast<float>(r - 1)};
      // A node with a rect object is placed by its "pos"; others, a "stretch" rect included, get
      // "position". Either way the cell's place replaces one written in the node.
      if (node.contains("rect") && node["rect"].is_object()) {
        node["rect"]["pos"] = {at.x, at.y};
      } else {
        node["position"] = {at.x, at.y};
      }
      BuildNode(node, &parent, where);
    }
  }
}

}  // namespace engine
