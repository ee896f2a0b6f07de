#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

using LayoutJson = nlohmann::ordered_json;

// Builds scene trees from layout files (JSON) and keeps object templates.
//
// A node: {"name": "Panel", "active": true, "position": [x, y], "scale": s | [sx, sy], "rotation": deg,
//          "rect": {"anchorMin": [..], "anchorMax": [..], "pivot": [..], "pos": [..], "size": [..]}
//                  or "rect": "stretch" (fills the parent),
//          "components": [{"type": "Image", ...settings}], "children": [...]}
// "template": "Prefabs/UIBlock" makes the node a copy of that template; the node's own keys override.
// "grid": {"columns": 10, "rows": 10, "step": [57, -57], "origin": [x, y], "name": "Block{c}_{r}",
//          "node": {...}} adds columns × rows copies of "node" named by column and row, from 1.
// Components are created through the world's registry by type name; their settings are handed to every
// applier registered for a type the component is (base classes first, in registration order).
class LayoutLoader {
 public:
  // Layouts are read only from our own files, yet a broken one must fail with a message, not take the
  // stack or the memory: JSON nesting, template chains and grids are bounded.
  static constexpr int kMaxDepth = 64;
  static constexpr int kMaxTemplateChain = 16;
  static constexpr int kMaxGridSide = 100;
  static constexpr int kMaxObjects = 20000;  // per layout read, templates and grids included (Game: 656)

  using TextSource = std::function<std::optional<std::string>(const std::string& path)>;

  LayoutLoader(World& world, TextSource source);

  template <class T>
  void RegisterApplier(std::function<void(T&, const LayoutJson&)> apply) {
    appliers_.push_back([apply = std::move(apply)](Component& c, const LayoutJson& settings) {
      if (auto* t = dynamic_cast<T*>(&c)) apply(*t, settings);
    });
  }

  // The tree of the layout at `path` under `parent` (the scene root if null); null on failure, logged.
  SceneObject* Load(const std::string& path, SceneObject* parent = nullptr);
  SceneObject* Build(const LayoutJson& node, SceneObject* parent = nullptr);

  // A node that says "deferred": true is built when first asked for: until then it is an inactive
  // object of its name with nothing under it, and its text is kept unparsed (a broken one is reported
  // when it is built). Realize builds it in place, its activity as its layout says; true when there was
  // nothing to build or it was built.
  bool IsDeferred(const SceneObject& object) const;
  bool Realize(SceneObject& object);

  // The template at `path`, read once and kept hidden; null when it cannot be read.
  const SceneObject* Template(const std::string& path);
  // A fresh copy of the template under `parent`; null when the template cannot be read.
  SceneObject* Instantiate(const std::string& path, SceneObject* parent = nullptr);

 private:
  std::optional<LayoutJson> Read(const std::string& path);
  static std::optional<LayoutJson> Parse(std::string_view text, const std::string& where);
  SceneObject* BuildNode(const LayoutJson& node, SceneObject* parent, const std::string& where);
  // Everything of a node but its creation: settings, children, grid, components, then its activity.
  void FillNode(SceneObject& object, const LayoutJson& node, SceneObject* parent, const std::string& where,
                bool activeByDefault);
  void ApplyObjectSettings(SceneObject& object, const LayoutJson& node, const std::string& where);
  void AddComponents(SceneObject& object, const LayoutJson& list, const std::string& where);
  void AddGrid(SceneObject& parent, const LayoutJson& grid, const std::string& where);

  World& world_;
  TextSource source_;
  std::vector<std::function<void(Component&, const LayoutJson&)>> appliers_;
  std::map<std::string, SceneObject*, std::less<>> templates_;
  std::vector<std::string> loadingTemplates_;
  int buildDepth_ = 0;    // BuildNode calls in progress
  int objectsBuilt_ = 0;  // by the outermost BuildNode call in progress  // the chain being read, to refuse a template
                          // that includes itself
  SceneObject* templateHolder_ = nullptr;
  struct Placeholder {
    std::size_t text;   // in deferredTexts_
    std::string where;  // for its log lines
  };
  std::vector<std::string> deferredTexts_;
  std::map<std::uint64_t, Placeholder> placeholders_;  // by object id
};

// A JSON number as T when it is finite and T can hold it (a whole number for integer types); nullopt
// otherwise, so that 1e300 never reaches a float or an int.
template <class T>
std::optional<T> LayoutNumber(const LayoutJson& v) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  if (!v.is_number()) return std::nullopt;
  if constexpr (std::is_integral_v<T>) {
    if (v.is_number_unsigned()) {
      const auto u = v.template get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
      return static_cast<T>(u);
    }
    if (v.is_number_integer()) {
      const auto i = v.template get<std::int64_t>();
      if constexpr (std::is_signed_v<T>) {
        if (i < std::int64_t(std::numeric_limits<T>::min()) || i > std::int64_t(std::numeric_limits<T>::max()))
          return std::nullopt;
      } else if (i < 0 || std::uint64_t(i) > std::uint64_t(std::numeric_limits<T>::max())) {
        return std::nullopt;
      }
      return static_cast<T>(i);
    }
    const double d = v.template get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < double(std::numeric_limits<T>::min()) ||
        d >= double(std::numeric_limits<T>::max()) + 1.0)
      return std::nullopt;
    return static_cast<T>(d);
  } else {
    const double d = v.template get<double>();
    if (!std::isfinite(d) || std::abs(d) > double(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(d);
  }
}

// Reads [x, y] (or a single number for both) into a vector; `fallback` when absent or malformed.
Vec2 LayoutVec2(const LayoutJson& value, Vec2 fallback);
// Reads "#rrggbb", "#rrggbbaa" or [r, g, b, a] (0..1) into a colour; `fallback` when malformed.
struct Color;
Color LayoutColor(const LayoutJson& value, const Color& fallback);

}  // namespace engine
