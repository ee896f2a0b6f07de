#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/World.h"
#include "game/app/GameCatalog.h"
#include "game/flow/ScreenTable.h"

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

TEST(ScreenTable, EveryScreenIsARegisteredComponent) {
  engine::World world;
  engine::LayoutLoader layouts(world, [](const std::string&) { return std::string(); });
  tessera::RegisterGameComponents(world, layouts);
  for (const tessera::ScreenRow& row : tessera::ScreenTable()) {
    EXPECT_TRUE(world.Registry().Has(row.className)) << row.className;
  }
}

}  // namespace
