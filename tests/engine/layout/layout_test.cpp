/*
 * Builds scene objects from small JSON layouts held in memory and checks the resulting tree, the
 * component settings and the logged errors. A test puts texts into a fixture's map, and the loader
 * asks for them by path through a callback, so no layout file on disk is involved. Two nested
 * component types record when they wake and with what settings, which shows that settings arrive
 * before waking. The later tests feed the loader broken, recursive or oversized input and expect a
 * logged error, a default value or a null result. The last two call the number, colour and vector
 * converters directly.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/layout/LayoutLoader.h"
#include "engine/render/Color.h"
#include "tests/engine/render/LogCapture.h"

namespace {

using engine::Component;
using engine::LayoutJson;
using engine::LayoutLoader;
using engine::SceneObject;
using engine::World;

class Tag : public Component {
  ENGINE_COMPONENT(Tag)
 public:
  std::string label;
  // Copy of the label as it stood when Awake ran. Comparing label alone could not tell settings
  // applied before waking from settings applied after it.
  std::string labelAtAwake;
  // Counts calls instead of setting a flag, so that a second wake shows up as well as a missing
  // one.
  int awakes = 0;
  void Awake() override {
    ++awakes;
    labelAtAwake = label;
  }
};

// Derives from Tag so that one component has settings at two levels: label belongs to the base
// class, extra to this one.
class SubTag : public Tag {
  ENGINE_COMPONENT(SubTag)
 public:
  int extra = 0;
};

// The loader takes the world by reference and its callback captures this, so world and files are
// declared before loader, which makes them outlive it. The callback looks in files at the time of
// each call, so a test may add texts after construction as long as it does so before loading them.
struct Fixture {
  World world{1};
  std::map<std::string, std::string> files;
  LayoutLoader loader{world, [this](const std::string& path) -> std::optional<std::string> {
                        auto it = files.find(path);
                        // An absent path is reported as nullopt, which keeps a missing file
                        // distinct from an empty one.
                        if (it == files.end()) return std::nullopt;
                        return it->second;
                      }};
  Fixture() {
    world.Registry().Register<Tag>("Tag");
    world.Registry().Register<SubTag>("SubTag");
    // A missing label leaves the current value in place instead of clearing it.
    loader.RegisterApplier<Tag>([](Tag& t, const LayoutJson& j) { t.label = j.value("label", t.label); });
    // Handles extra alone. The label of a SubTag is set only if the loader also runs the applier
    // registered for Tag.
    loader.RegisterApplier<SubTag>([](SubTag& t, const LayoutJson& j) { t.extra = j.value("extra", 0); });
  }
};

TEST(Layout, BuildsTreeRectsAndComponentsWithSettingsBeforeAwake) {
  Fixture f;
  f.files["Scene"] = R"({"name": "Canvas", "rect": {"size": [720, 1280]}, "scale": 0.01,
    "children": [
      {"name": "Top", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 100]},
       "components": [{"type": "SubTag", "label": "top", "extra": 3}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Tag", "label": "h"}]},
      {"name": "Broken", "components": [{"type": "Nope"}, {"label": "no type"}]}
    ]})";
  SceneObject* canvas = f.loader.Load("Scene");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->LocalScale(), (engine::Vec2{0.01f, 0.01f}));
  SceneObject* top = canvas->Find("Top");
  ASSERT_NE(top, nullptr);
  // The anchors span the parent's full width, so the width is 720 + 0. They meet vertically, so
  // the height is the plain 100.
  EXPECT_EQ(top->RectSize(), (engine::Vec2{720, 100}));
  // The pivot sits at the middle of the parent's top edge. Measured from the centre of a 1280 high
  // canvas, that is 1280 / 2 = 640 up.
  EXPECT_EQ(top->LocalPosition(), (engine::Vec2{0, 640}));
  auto* sub = top->GetComponent<SubTag>();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->labelAtAwake, "top");  // base-class applier ran too, before Awake
  EXPECT_EQ(sub->extra, 3);
  EXPECT_EQ(sub->awakes, 1);
  SceneObject* hidden = canvas->Find("Hidden");
  EXPECT_FALSE(hidden->ActiveSelf());
  // An inactive object still gets its component and settings, but the component does not wake.
  EXPECT_EQ(hidden->GetComponent<Tag>()->awakes, 0);
  // A component with an unknown type or none is dropped, while the object that listed it stays.
  EXPECT_TRUE(canvas->Find("Broken")->Components().empty());
}

// A deferred node is an inactive object of its name until it is realized; its text is parsed only then,
// so a broken one is reported then, and it is built in place with its own activity and settings.
TEST(Layout, DeferredNodesAreBuiltInPlaceWhenRealized) {
  Fixture f;
  // The label of Later holds an unmatched brace, an unmatched bracket and an escaped quote, so
  // finding where a deferred node ends must not count brackets inside strings. Broken lacks a
  // comma between its children but its brackets balance, so its end can be found and After still
  // loads.
  f.files["Scene"] = R"({"name": "Canvas", "children": [
      {"name": "Home", "components": [{"type": "Tag", "label": "home"}]},
      {"name": "Later", "deferred": true, "rect": "stretch", "components": [{"type": "Tag", "label": "{[\"x"}],
       "children": [{"name": "Inner", "deferred": true, "children": [{"name": "Leaf"}]},
                    {"name": "Off", "active": false, "deferred": false}]},
      {"deferred": true, "name": "Broken", "children": [{"name": "A"} {"name": "B"}]},
      {"name": "After", "components": [{"type": "Tag", "label": "after"}]}]})";
  SceneObject* canvas = f.loader.Load("Scene");
  ASSERT_NE(canvas, nullptr);
  ASSERT_EQ(canvas->ChildCount(), 4u) << "siblings keep their order and a broken deferred node spoils nothing";
  EXPECT_EQ(canvas->Find("After")->GetComponent<Tag>()->label, "after");
  SceneObject* later = canvas->Find("Later");
  ASSERT_NE(later, nullptr);
  EXPECT_TRUE(f.loader.IsDeferred(*later));
  EXPECT_FALSE(later->ActiveSelf());
  EXPECT_EQ(later->ChildCount(), 0u);
  EXPECT_TRUE(later->Components().empty());

  ASSERT_TRUE(f.loader.Realize(*later));
  EXPECT_FALSE(f.loader.IsDeferred(*later));
  EXPECT_TRUE(later->ActiveInHierarchy());
  EXPECT_TRUE(later->HasRect());
  auto* tag = later->GetComponent<Tag>();
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->label, R"({["x)");
  EXPECT_EQ(tag->awakes, 1);
  EXPECT_FALSE(later->Find("Off")->ActiveSelf());
  SceneObject* inner = later->Find("Inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_FALSE(f.loader.IsDeferred(*inner)) << "built with the node that holds it";
  EXPECT_NE(inner->Find("Leaf"), nullptr);
  // Realizing a node twice succeeds and adds nothing: the children are still Inner and Off.
  EXPECT_TRUE(f.loader.Realize(*later)) << "nothing left to build";
  EXPECT_EQ(later->ChildCount(), 2u);

  // Capturing starts after the load, so the error checked below has to come from Realize.
  engine::testing::LogCapture log;
  SceneObject* broken = canvas->Find("Broken");
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(f.loader.Realize(*broken));
  EXPECT_TRUE(log.Has("error", "Canvas/Broken"));
  EXPECT_EQ(broken->ChildCount(), 0u);
}

TEST(Layout, GridNamesCellsByColumnAndRow) {
  Fixture f;
  f.files["Board"] = R"({"name": "Board", "grid": {"columns": 3, "rows": 2, "step": [57, -57],
    "origin": [-57, 28.5], "name": "Block{c}_{r}", "node": {"components": [{"type": "Tag"}]}}})";
  SceneObject* board = f.loader.Load("Board");
  ASSERT_NE(board, nullptr);
  // Cells run down each column before moving to the next, and both numbers in a name start at 1.
  // With 3 columns and 2 rows, child 1 is therefore Block1_2, and child 5, the last, is Block3_2.
  ASSERT_EQ(board->ChildCount(), 6u);
  EXPECT_EQ(board->Child(0)->Name(), "Block1_1");
  EXPECT_EQ(board->Child(1)->Name(), "Block1_2");
  EXPECT_EQ(board->Child(5)->Name(), "Block3_2");
  // Two steps right and one down from the origin: -57 + 2 * 57 = 57 and 28.5 - 57 = -28.5.
  EXPECT_EQ(board->Find("Block3_2")->LocalPosition(), (engine::Vec2{57, -28.5f}));
}

TEST(Layout, TemplatesAreReadOnceAndCopiesWakeOnce) {
  Fixture f;
  f.files["Prefabs/Cell"] = R"({"name": "Cell", "components": [{"type": "Tag", "label": "cell"}],
    "children": [{"name": "Shade"}]})";
  f.files["Scene"] = R"({"name": "Root", "children": [
      {"template": "Prefabs/Cell", "name": "A", "position": [5, 6]},
      {"template": "Prefabs/Cell", "name": "B"}]})";
  SceneObject* root = f.loader.Load("Scene");
  ASSERT_NE(root, nullptr);
  SceneObject* a = root->Find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->LocalPosition(), (engine::Vec2{5, 6}));
  EXPECT_NE(a->Find("Shade"), nullptr);
  EXPECT_EQ(a->GetComponent<Tag>()->awakes, 1);
  EXPECT_EQ(a->GetComponent<Tag>()->labelAtAwake, "cell");
  // The template itself never wakes.
  EXPECT_EQ(f.loader.Template("Prefabs/Cell")->GetComponent<Tag>()->awakes, 0);
  SceneObject* c = f.loader.Instantiate("Prefabs/Cell", root);
  ASSERT_NE(c, nullptr);
  // No name is given here, so the copy keeps the template's own, unlike A and B above.
  EXPECT_EQ(c->Name(), "Cell");
  EXPECT_EQ(root->ChildCount(), 3u);
}

TEST(Layout, BadInputIsLoggedAndYieldsNothing) {
  Fixture f;
  f.files["NotJson"] = "{ nope";
  f.files["List"] = "[1, 2]";
  f.files["BadTemplate"] = R"({"name": "X", "children": [{"template": "Prefabs/Missing"}, {"template": 3}]})";
  EXPECT_EQ(f.loader.Load("Missing"), nullptr);
  EXPECT_EQ(f.loader.Load("NotJson"), nullptr);
  EXPECT_EQ(f.loader.Load("List"), nullptr);
  SceneObject* x = f.loader.Load("BadTemplate");
  ASSERT_NE(x, nullptr);
  // Each child with an unusable template is left out, one for a missing file and one for a number
  // in place of a path, yet the parent is still built.
  EXPECT_EQ(x->ChildCount(), 0u);
  EXPECT_EQ(f.loader.Instantiate("Prefabs/Missing"), nullptr);
}

// Wraps an empty object in depth levels of children. Nested(1) gives {"name": "N", "children":
// [{}]}, which is valid JSON, so depth is the one thing wrong with it.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  text += "{}";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

// Malformed layouts: each fails with an error naming the file, or builds with the bad part left at
// its default; none throws, none takes the stack, the memory or minutes.
struct Malformed {
  const char* name;
  std::map<std::string, std::string> files;  // "Root" is loaded
  // Whether Load returns an object. An error line is expected either way.
  bool builds;
  const char* says;           // in an error line
  const char* file = "Root";  // the file at fault, named in an error line
};

// GoogleTest finds this overload by argument-dependent lookup and prints the short name, not the
// raw bytes of the struct.
void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }

class LayoutMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(LayoutMalformed, FailsWithTheFileNamedOrDefaultsThePart) {
  const Malformed& c = GetParam();
  Fixture f;
  f.files = c.files;
  engine::testing::LogCapture log;
  SceneObject* root = f.loader.Load("Root");
  EXPECT_EQ(root != nullptr, c.builds);
  // On failure the message shows the last captured line, or says that nothing was logged.
  EXPECT_TRUE(log.Has("error", c.says)) << (log.Lines().empty() ? "(no log)" : log.Lines().back());
  EXPECT_TRUE(log.Has("error", std::string("Layout '") + c.file)) << "the file is named";
}

// The two template cases differ in where the loop closes: Root includes itself at once, while in
// the other A reaches itself through B, so the error names A. GridsOfGrids keeps each grid within
// the limit of 100 a side, but 10000 cells of 10000 cells would be 100 million objects, so a
// separate limit on the total has to stop it. The lambda at the end turns each name into part of
// the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    , LayoutMalformed,
    ::testing::Values(
        Malformed{"NestedTwentyThousandDeep", {{"Root", Nested(20000)}}, false, "nests deeper than 64 levels"},
        Malformed{"TemplateOfItself",
                  {{"Root", R"({"name": "R", "children": [{"template": "Root"}]})"}},
                  true,
                  "the template includes itself"},
        Malformed{"TemplatesOfEachOther",
                  {{"Root", R"({"children": [{"template": "A"}]})"},
                   {"A", R"({"children": [{"template": "B"}]})"},
                   {"B", R"({"children": [{"template": "A"}]})"}},
                  true,
                  "the template includes itself",
                  "A"},
        Malformed{"GridOfAMillionColumns",
                  {{"Root", R"({"grid": {"columns": 1000000, "rows": 1, "node": {}}})"}},
                  true,
                  "grid \"columns\" must be a whole number from 0 to 100"},
        Malformed{"GridColumnsAsText",
                  {{"Root", R"({"grid": {"columns": "3", "rows": 1, "node": {}}})"}},
                  true,
                  "grid \"columns\""},
        Malformed{"GridsOfGrids",
                  {{"Root", R"({"grid": {"columns": 100, "rows": 100, "node": {"grid": {"columns": 100, "rows": 100,
                     "node": {}}}}})"}},
                  true,
                  "more than 20000 objects"},
        Malformed{"SettingOfTheWrongType",
                  {{"Root", R"({"components": [{"type": "Tag", "label": 5}]})"}},
                  true,
                  "component Tag"},
        Malformed{"TypeNotAText", {{"Root", R"({"components": [{"type": 7}]})"}}, true, "unknown component type"},
        Malformed{"RotationAsText",
                  {{"Root", R"({"name": 5, "rotation": "north"})"}},
                  true,
                  "\"rotation\" must be a number"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Layout, NumbersThatDoNotFitAreTheirDefaults) {
  Fixture f;
  f.files["Root"] = R"({"name": 5, "position": [1e300, 2], "scale": 1e39, "rotation": 1e300,
                        "rect": {"size": [1e300, 10]}})";
  SceneObject* root = f.loader.Load("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "Object");
  // 1e39 is a valid double but exceeds the largest float, about 3.4e38, so the scale stays at 1.
  EXPECT_EQ(root->LocalScale(), (engine::Vec2{1, 1}));
  EXPECT_EQ(root->LocalRotation(), 0);
  // One bad number discards the whole pair, so the valid 10 is not kept either.
  EXPECT_EQ(root->Rect().sizeDelta, engine::RectLayout{}.sizeDelta);
  // 3e9 is whole but above 2147483647, the largest 32-bit int. The 2.5 on the next line is in
  // range but not whole, and it is refused, not rounded.
  EXPECT_EQ(engine::LayoutNumber<int>(LayoutJson(3e9)), std::nullopt);
  EXPECT_EQ(engine::LayoutNumber<int>(LayoutJson(2.5)), std::nullopt);
  EXPECT_EQ(engine::LayoutNumber<int>(LayoutJson(-7)), -7);
  EXPECT_EQ(engine::LayoutNumber<float>(LayoutJson(1e39)), std::nullopt);
}

TEST(Layout, ColoursAndVectors) {
  // Eight digits carry alpha last: 80 in hexadecimal is 128.
  EXPECT_EQ(engine::LayoutColor("#ff000080", engine::Color::White()), engine::Color::Rgba8(255, 0, 0, 128));
  EXPECT_EQ(engine::LayoutColor("#00ff00", engine::Color::White()), engine::Color::Rgba8(0, 255, 0));
  // One bad digit pair rejects the whole text, and the fallback colour is returned.
  EXPECT_EQ(engine::LayoutColor("#zz0000", engine::Color::White()), engine::Color::White());
  EXPECT_EQ(engine::LayoutColor(LayoutJson::array({0, 0, 1}), engine::Color::White()), (engine::Color{0, 0, 1, 1}));
  // A single number fills both axes, which is how "scale": 0.01 in the first test becomes (0.01,
  // 0.01).
  EXPECT_EQ(engine::LayoutVec2(LayoutJson(2), {}), (engine::Vec2{2, 2}));
  EXPECT_EQ(engine::LayoutVec2(LayoutJson("x"), {1, 1}), (engine::Vec2{1, 1}));
}

}  // namespace
