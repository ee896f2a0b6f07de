#pragma once

// The game screen on its own: the real layout's UIGame (board, tray, buttons) under a canvas, with
// assets, templates and the engine's runtime services, but no screen controller (the normal mode).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/catalog/EngineCatalog.h"
#include "engine/driver/Runtime.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/uigfx/Image.h"
#include "game/app/GameCatalog.h"
#include "game/puzzle/UIBlock.h"
#include "game/puzzle/UIBlockBoardControl.h"
#include "game/puzzle/UIBlockContainer.h"
#include "game/ui/UIGame.h"

namespace tessera::test {

class PuzzleWorld {
 public:
  PuzzleWorld() : world(11) {
    world.Provide(engine::KeyValueStore::OpenInMemory());
    auto* assets =
        world.Provide(std::make_unique<engine::AssetStore>(std::filesystem::path(TESSERA_SOURCE_DIR) / "assets"));
    engine::RuntimeOptions runtime;
    runtime.headless = true;
    engine::InstallRuntime(world, runtime);
    layouts = world.Provide(std::make_unique<engine::LayoutLoader>(
        world, [assets](const std::string& path) { return assets->LoadText("layouts/" + path + ".json"); }));
    engine::RegisterEngineComponents(world, *layouts);
    RegisterGameComponents(world, *layouts);
    engine::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->SetRect({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {720, 1280}});
    canvas->SetLocalScale(0.01f);
    const auto scene = engine::LayoutJson::parse(*assets->LoadText("layouts/Game.json"));
    for (const auto& screen : scene["children"]) {
      if (screen.value("name", "") == "UIGame") game = layouts->Build(screen, canvas)->GetComponent<UIGame>();
    }
  }

  UIBlock& Cell(int column, int row) {
    return *game->mBlockBoardControl->blockColumnList()[std::size_t(column - 1)][std::size_t(row - 1)];
  }
  // A grid of 10 columns of 10 cells, all -1 but the listed ones.
  static LevelGrid Grid(const std::vector<std::tuple<int, int, int>>& cells) {
    LevelGrid grid(10, std::vector<std::int32_t>(10, -1));
    for (const auto& [column, row, value] : cells) grid[std::size_t(column - 1)][std::size_t(row - 1)] = value;
    return grid;
  }
  // Builds the board and the tray for a grid, as a level start does.
  void Start(const LevelGrid& grid) {
    game->CreatBlockBoard(grid);
    game->CreatBlockContainerBoard();
  }

  engine::World world;
  engine::LayoutLoader* layouts = nullptr;
  UIGame* game = nullptr;
};

inline std::string Sprite(UIBlock& cell) { return cell.GetImage()->SpriteName(); }
inline engine::Color Colour(UIBlock& cell) { return cell.GetImage()->color; }

}  // namespace tessera::test
