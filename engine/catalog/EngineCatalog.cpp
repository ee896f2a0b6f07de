/*
 * Binds layout JSON to the engine's component types. It first enters the component names in the
 * world's registry, then gives the layout loader small functions that copy JSON settings into a
 * component's fields. Those functions lean on the shared readers at the top, which leave a field
 * as it was when its key is absent, so a layout names just what should differ. Settings common to
 * several types are registered once for a base such as Component, Graphic, Tweener or Collider,
 * and the word tables turn names in the JSON into enum values.
 */
#include "engine/catalog/EngineCatalog.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSource.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/RectMask.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FillScreen.h"
#include "engine/ui/FitInside.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "engine/uigfx/Image.h"
#include "engine/uigfx/Text.h"

namespace engine {

namespace {

// Reads `key` into `out` when present and of the right kind.
template <class T>
void Read(const LayoutJson& j, const char* key, T& out) {
  // An absent key is no error and is not logged: `out` keeps whatever the component already holds.
  auto it = j.find(key);
  if (it == j.end()) return;
  // C++ counts bool as arithmetic, so it is excluded by hand and goes through the JSON library's
  // own conversion. That one refuses a number, so "loop": 1 is logged as the wrong kind instead of
  // being read as true.
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    // Checked before converting: 1e300 into a float or an int is undefined.
    if (const auto v = LayoutNumber<T>(*it)) {
      out = *v;
    } else {
      spdlog::error("Layout: setting \"{}\" must be a number that fits", key);
    }
  } else {
    try {
      // A failed conversion throws before the assignment, so `out` keeps its old value, and the
      // catch lets the settings after this one still be read.
      out = it->template get<T>();
    } catch (const std::exception&) {
      spdlog::error("Layout: setting \"{}\" has the wrong kind of value", key);
    }
  }
}

// Only the key's presence is checked here. Judging the value is left to LayoutVec2, which gets the
// current value next to the JSON.
void ReadVec2(const LayoutJson& j, const char* key, Vec2& out) {
  if (auto it = j.find(key); it != j.end()) out = LayoutVec2(*it, out);
}

void ReadColor(const LayoutJson& j, const char* key, Color& out) {
  if (auto it = j.find(key); it != j.end()) out = LayoutColor(*it, out);
}

// Looks a named choice up in a table; logs and keeps `out` for an unknown name.
template <class E, std::size_t N>
void ReadChoice(const LayoutJson& j, const char* key, const std::pair<const char*, E> (&table)[N], E& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  // A value that is not a string becomes an empty name, which no table holds, so "style": 3 ends
  // in the same error as an unknown word.
  const std::string name = it->is_string() ? it->get<std::string>() : std::string();
  for (const auto& [n, v] : table) {
    // The comparison is exact, including case: "Loop" does not match "loop".
    if (name == n) {
      out = v;
      return;
    }
  }
  spdlog::error("Layout: \"{}\" cannot be \"{}\"", key, name);
}

// The words a layout may use for each enum. ReadChoice deduces a table's length from its type, so
// a new word needs one new row and no count to update.
constexpr std::pair<const char*, TweenStyle> kStyles[] = {
    {"once", TweenStyle::Once}, {"loop", TweenStyle::Loop}, {"pingPong", TweenStyle::PingPong}};
constexpr std::pair<const char*, Ease> kEases[] = {{"linear", Ease::Linear},
                                                   {"easeIn", Ease::EaseIn},
                                                   {"easeOut", Ease::EaseOut},
                                                   {"easeInOut", Ease::EaseInOut},
                                                   {"swing", Ease::Swing}};
constexpr std::pair<const char*, Image::Type> kImageTypes[] = {
    {"simple", Image::Type::Simple}, {"sliced", Image::Type::Sliced}, {"filled", Image::Type::Filled}};
constexpr std::pair<const char*, Image::FillMethod> kFillMethods[] = {{"horizontal", Image::FillMethod::Horizontal},
                                                                      {"vertical", Image::FillMethod::Vertical}};
constexpr std::pair<const char*, TextAnchor> kAnchors[] = {
    {"upperLeft", TextAnchor::UpperLeft},       {"upperCenter", TextAnchor::UpperCenter},
    {"upperRight", TextAnchor::UpperRight},     {"middleLeft", TextAnchor::MiddleLeft},
    {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
    {"lowerLeft", TextAnchor::LowerLeft},       {"lowerCenter", TextAnchor::LowerCenter},
    {"lowerRight", TextAnchor::LowerRight}};
constexpr std::pair<const char*, ScrollView::Movement> kMovements[] = {
    {"unrestricted", ScrollView::Movement::Unrestricted},
    {"elastic", ScrollView::Movement::Elastic},
    {"clamped", ScrollView::Movement::Clamped}};
constexpr std::pair<const char*, TweenPath::Shape> kPathShapes[] = {{"linear", TweenPath::Shape::Linear},
                                                                    {"curve", TweenPath::Shape::Curve}};

// Registers the "from" and "to" settings for a tween type T that has both fields. The type of
// `from` picks the reader at compile time, and the branch not taken is not compiled for that T, so
// one template serves tweens between points and tweens between plain numbers.
template <class T>
void FromTo(LayoutLoader& layouts) {
  layouts.RegisterApplier<T>([](T& t, const LayoutJson& j) {
    if constexpr (std::is_same_v<decltype(t.from), Vec2>) {
      ReadVec2(j, "from", t.from);
      ReadVec2(j, "to", t.to);
    } else {
      Read(j, "from", t.from);
      Read(j, "to", t.to);
    }
  });
}

}  // namespace

// None of the appliers below captures anything, so they stay valid for as long as the loader keeps
// them. Each writes straight into the component it is handed.
void RegisterEngineComponents(World& world, LayoutLoader& layouts) {
  ComponentRegistry& r = world.Registry();
  // Graphic, Tweener and Collider get no name here, only appliers further down: a layout names the
  // concrete types.
  r.Register<Image>("Image");
  r.Register<Text>("Text");
  r.Register<CanvasGroup>("CanvasGroup");
  r.Register<RectMask>("RectMask");
  r.Register<TweenPosition>("TweenPosition");
  r.Register<TweenScale>("TweenScale");
  r.Register<TweenRotation>("TweenRotation");
  r.Register<TweenAlpha>("TweenAlpha");
  r.Register<TweenPath>("TweenPath");
  r.Register<Button>("Button");
  r.Register<Toggle>("Toggle");
  r.Register<InputField>("InputField");
  r.Register<ScrollView>("ScrollView");
  r.Register<BoxCollider>("BoxCollider");
  r.Register<CircleCollider>("CircleCollider");
  r.Register<AudioSource>("AudioSource");
  r.Register<CanvasScaler>("CanvasScaler");
  r.Register<SafeArea>("SafeArea");
  r.Register<FillScreen>("FillScreen");
  r.Register<FitInside>("FitInside");

  layouts.RegisterApplier<SafeArea>([](SafeArea& a, const LayoutJson& j) { Read(j, "strips", a.strips); });
  // "content": [[x0, y0], [x1, y1]], "margins": [left, top, right, bottom].
  layouts.RegisterApplier<FitInside>([](FitInside& f, const LayoutJson& j) {
    // Exactly two points are needed. With another length or kind both corners stay as they were,
    // and nothing is logged here.
    if (auto it = j.find("content"); it != j.end() && it->is_array() && it->size() == 2) {
      f.contentMin = LayoutVec2((*it)[0], f.contentMin);
      f.contentMax = LayoutVec2((*it)[1], f.contentMax);
    }
    if (auto it = j.find("margins"); it != j.end() && it->is_array() && it->size() == 4) {
      // The order of these pointers is the order of the JSON numbers: [10, 20, 30, 40] gives left
      // 10, top 20, right 30 and bottom 40.
      float* sides[] = {&f.margins.left, &f.margins.top, &f.margins.right, &f.margins.bottom};
      for (std::size_t k = 0; k < 4; ++k) {
        // Each side stands alone: a number that LayoutNumber refuses leaves that side unchanged
        // while the other three are still set.
        if (const auto v = LayoutNumber<float>((*it)[k])) *sides[k] = *v;
      }
    }
    Read(j, "maxScale", f.maxScale);
  });
  layouts.RegisterApplier<Component>([](Component& c, const LayoutJson& j) {
    // The state is changed through SetEnabled and not as a field, so Read cannot be used. A value
    // other than true or false is skipped without a log.
    if (auto it = j.find("enabled"); it != j.end() && it->is_boolean()) c.SetEnabled(it->get<bool>());
  });
  layouts.RegisterApplier<Graphic>([](Graphic& g, const LayoutJson& j) {
    ReadColor(j, "color", g.color);
    Read(j, "raycastTarget", g.raycastTarget);
  });
  layouts.RegisterApplier<Image>([](Image& i, const LayoutJson& j) {
    if (auto it = j.find("sprite"); it != j.end() && it->is_string()) i.SetSprite(it->get<std::string>());
    // The key differs from the field's name here, as it does for "align" and `alignment` in Text
    // below. Renaming the field must not rename the key, or existing layouts would lose the
    // setting.
    ReadChoice(j, "imageType", kImageTypes, i.type);
    Read(j, "preserveAspect", i.preserveAspect);
    Read(j, "borderScale", i.borderScale);
    Read(j, "fillAmount", i.fillAmount);
    ReadChoice(j, "fillMethod", kFillMethods, i.fillMethod);
    Read(j, "fillFromEnd", i.fillFromEnd);
  });
  layouts.RegisterApplier<Text>([](Text& t, const LayoutJson& j) {
    if (auto it = j.find("text"); it != j.end() && it->is_string()) t.SetText(it->get<std::string>());
    Read(j, "fontSize", t.fontSize);
    ReadChoice(j, "align", kAnchors, t.alignment);
    Read(j, "bold", t.bold);
    Read(j, "wrap", t.wrap);
    Read(j, "shrinkToFit", t.shrinkToFit);
    Read(j, "outlineWidth", t.outlineWidth);
    ReadColor(j, "outlineColor", t.outlineColor);
    ReadVec2(j, "shadowOffset", t.shadowOffset);
    ReadColor(j, "shadowColor", t.shadowColor);
  });
  layouts.RegisterApplier<CanvasGroup>([](CanvasGroup& g, const LayoutJson& j) { Read(j, "alpha", g.alpha); });
  layouts.RegisterApplier<Tweener>([](Tweener& t, const LayoutJson& j) {
    Read(j, "duration", t.duration);
    Read(j, "delay", t.delay);
    ReadChoice(j, "style", kStyles, t.style);
    ReadChoice(j, "ease", kEases, t.ease);
  });
  // TweenPath is not in this group, since its route comes from a list of "points" below.
  FromTo<TweenPosition>(layouts);
  FromTo<TweenScale>(layouts);
  FromTo<TweenRotation>(layouts);
  FromTo<TweenAlpha>(layouts);
  // TweenPosition and TweenAlpha already have an applier from FromTo. This relies on a second
  // registration for the same type adding to the first and not replacing it.
  layouts.RegisterApplier<TweenPosition>(
      [](TweenPosition& t, const LayoutJson& j) { Read(j, "anchored", t.anchored); });
  layouts.RegisterApplier<TweenAlpha>(
      [](TweenAlpha& t, const LayoutJson& j) { Read(j, "includeChildren", t.includeChildren); });
  layouts.RegisterApplier<TweenPath>([](TweenPath& t, const LayoutJson& j) {
    if (auto it = j.find("points"); it != j.end() && it->is_array()) {
      // The list from the layout replaces the old points as a whole, so applying a layout twice
      // does not append them twice. An empty array leaves no points, while a missing key keeps the
      // old ones.
      t.points.clear();
      // Every entry adds one point, so the path has as many points as the array has entries. There
      // is no earlier value to pass along, hence the empty one.
      for (const auto& p : *it) t.points.push_back(LayoutVec2(p, {}));
    }
    ReadChoice(j, "shape", kPathShapes, t.shape);
    Read(j, "anchored", t.anchored);
  });
  layouts.RegisterApplier<Button>([](Button& b, const LayoutJson& j) { Read(j, "interactable", b.interactable); });
  layouts.RegisterApplier<Toggle>([](Toggle& t, const LayoutJson& j) {
    Read(j, "interactable", t.interactable);
    Read(j, "checkmark", t.checkmark);
    // Read needs a variable to write into, so the state is copied out and put back through the
    // setter. Without "isOn", or with a value of the wrong kind, the toggle is given the state it
    // already had.
    bool on = t.IsOn();
    Read(j, "isOn", on);
    t.SetIsOnWithoutNotify(on);
  });
  layouts.RegisterApplier<InputField>([](InputField& f, const LayoutJson& j) {
    Read(j, "textPath", f.textPath);
    Read(j, "selectionPath", f.selectionPath);
    Read(j, "characterLimit", f.characterLimit);
    Read(j, "interactable", f.interactable);
    // Comes after "characterLimit" on purpose of order: whatever the order of the keys in the
    // JSON, the limit is in its field before SetText runs.
    if (auto it = j.find("text"); it != j.end() && it->is_string()) f.SetText(it->get<std::string>());
  });
  layouts.RegisterApplier<ScrollView>([](ScrollView& s, const LayoutJson& j) {
    Read(j, "horizontal", s.horizontal);
    Read(j, "vertical", s.vertical);
    ReadChoice(j, "movement", kMovements, s.movement);
    Read(j, "elasticity", s.elasticity);
    Read(j, "inertia", s.inertia);
    Read(j, "decelerationRate", s.decelerationRate);
    Read(j, "relayToParent", s.relayToParent);
    // The layout builds an object's children before its components, so the paths resolve here.
    if (auto it = j.find("content"); it != j.end() && it->is_string()) {
      // The lookup starts from the scroll view's own object, so the path is written relative to it
      // and not to the scene's root.
      s.SetContent(s.Object().Find(it->get<std::string>()));
    }
    if (auto it = j.find("viewport"); it != j.end() && it->is_string()) {
      s.SetViewport(s.Object().Find(it->get<std::string>()));
    }
  });
  // The offset is registered once for both shapes; the size and the radius belong to one shape
  // each.
  layouts.RegisterApplier<Collider>([](Collider& c, const LayoutJson& j) { ReadVec2(j, "offset", c.offset); });
  layouts.RegisterApplier<BoxCollider>([](BoxCollider& b, const LayoutJson& j) { ReadVec2(j, "size", b.size); });
  layouts.RegisterApplier<CircleCollider>([](CircleCollider& c, const LayoutJson& j) { Read(j, "radius", c.radius); });
  layouts.RegisterApplier<AudioSource>([](AudioSource& a, const LayoutJson& j) {
    // Stores the clip's name and starts nothing, since AudioSource looks at it at the next Play.
    // `mute` has no layout key.
    if (auto it = j.find("clip"); it != j.end() && it->is_string()) a.SetClip(it->get<std::string>());
    Read(j, "volume", a.volume);
    Read(j, "loop", a.loop);
    Read(j, "playOnEnable", a.playOnEnable);
  });
}

}  // namespace engine
