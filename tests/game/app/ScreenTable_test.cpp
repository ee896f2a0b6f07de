#include "game/flow/ScreenTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/catalog/EngineCatalog.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/World.h"
#include "game/app/GameCatalog.h"
#include "tests/engine/render/LogCapture.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> TableNames() {
  std::set<std::string> names;
  for (const tessera::ScreenRow& row : tessera::ScreenTable()) names.emplace(row.className);
  return names;
}

// The screen table is the one list of screens: the layout script, the scene it writes and the
// component registry must agree with it, so a screen missing from one of them is caught here.
TEST(ScreenTable, TheLayoutScriptListsEveryScreenOfTheTable) {
  const std::string script = ReadFile(std::string(TESSERA_SOURCE_DIR) + "/tools/layouts/make_layouts.py");
  const std::size_t begin = script.find("SCREENS = [");
  ASSERT_NE(begin, std::string::npos);
  const std::string body = script.substr(begin, script.find(']', begin) - begin);
  std::set<std::string> listed;
  for (std::size_t q = body.find('"'); q != std::string::npos; q = body.find('"', q)) {
    const std::size_t close = body.find('"', q + 1);
    if (close == std::string::npos) break;
    listed.insert(body.substr(q + 1, close - q - 1));
    q = close + 1;
  }
  // Home and the two cross-promotion dialogs are built around the list (home first, the ads last).
  listed.insert({"UIHome", "SelfAdInterstitial", "SelfAdQuitDialog"});
  EXPECT_EQ(listed, TableNames());
}

TEST(ScreenTable, TheSceneHoldsOneObjectOfEachScreenUnderTheCanvas) {
  const auto scene = nlohmann::json::parse(ReadFile(std::string(TESSERA_SOURCE_DIR) + "/assets/layouts/Game.json"));
  const nlohmann::json* canvas = nullptr;
  std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& node) {
    if (node.value("name", "") == "Canvas") canvas = &node;
    for (const auto& child : node.value("children", nlohmann::json::array())) find(child);
  };
  find(scene);
  ASSERT_NE(canvas, nullptr);
  std::set<std::string> screens;
  for (const auto& child : canvas->value("children", nlohmann::json::array())) {
    const std::string name = child.value("name", "");
    for (const auto& component : child.value("components", nlohmann::json::array())) {
      if (component.value("type", "") == name && name != "UIControl") screens.insert(name);
    }
  }
  EXPECT_EQ(screens, TableNames());
}

// Most screens are built only when first opened, and a broken layout of one is reported only then: here
// every one is built (under an inactive holder, so nothing wakes) and must build with its screen and
// without an error line.
TEST(ScreenTable, EveryScreenOfTheSceneBuildsWithoutAnError) {
  engine::World world;
  engine::LayoutLoader layouts(world, [](const std::string& path) -> std::optional<std::string> {
    const std::string text = ReadFile(std::string(TESSERA_SOURCE_DIR) + "/assets/layouts/" + path + ".json");
    if (text.empty()) return std::nullopt;
    return text;
  });
  engine::RegisterEngineComponents(world, layouts);
  tessera::RegisterGameComponents(world, layouts);
  engine::testing::LogCapture log;
  engine::SceneObject* holder = world.CreateObject("holder");
  holder->SetActive(false);
  engine::SceneObject* scene = layouts.Load("Game", holder);
  ASSERT_NE(scene, nullptr);
  int deferred = 0;
  for (const tessera::ScreenRow& row : tessera::ScreenTable()) {
    engine::SceneObject* screen = scene->FindDeep(row.className);
    ASSERT_NE(screen, nullptr) << row.className;
    if (layouts.IsDeferred(*screen)) ++deferred;
    EXPECT_TRUE(layouts.Realize(*screen)) << row.className;
    const auto& components = screen->Components();
    EXPECT_TRUE(std::any_of(components.begin(), components.end(), [&row](const auto& c) {
      return c->TypeName() == row.className;
    })) << row.className;
  }
  EXPECT_GT(deferred, 0) << "the scene defers its screens";
  for (const std::string& line : log.Lines()) {
    EXPECT_NE(line.rfind("error", 0), 0u) << line;
  }
}

TEST(ScreenTable, EveryScreenIsARegisteredComponent) {
  engine::World world;
  engine::LayoutLoader layouts(world, [](const std::string&) { return std::string(); });
  tessera::RegisterGameComponents(world, layouts);
  for (const tessera::ScreenRow& row : tessera::ScreenTable()) {
    EXPECT_TRUE(world.Registry().Has(row.className)) << row.className;
  }
}

}  // namespace
