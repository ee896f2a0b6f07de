#include "game/level/DataLevelCsv.h"

#include <spdlog/spdlog.h>

#include "engine/assets/AssetStore.h"

namespace tessera {

void DataLevelCsv::Awake() {
  for (const std::string& name : nconf) InitData("normal", name);
  for (const std::string& name : rconf) InitData("rotate", name);
  for (const std::string& name : dconf) InitData("daily", name);
}

std::vector<std::vector<std::string>>* DataLevelCsv::ListFor(const std::string& type) {
  if (type == "normal") return &normalLevelData;
  if (type == "rotate") return &rotateLevelData;
  if (type == "daily") return &dailyLevelData;
  return nullptr;
}

void DataLevelCsv::InitData(const std::string& type, const std::string& dataName) {
  spdlog::debug("DataLevelCsv InitData dataName = {}", dataName);
  std::vector<std::string> lines;
  engine::AssetStore* assets = GetWorld().Service<engine::AssetStore>();
  const std::optional<std::string> text = assets ? assets->LoadText("Level/" + dataName) : std::optional<std::string>();
  if (text) {
    for (std::string_view line : SplitLevelText(*text)) lines.emplace_back(line);
  } else {
    spdlog::error("DataLevelCsv InitData: level resource 'Level/{}' is missing; its chapter has no levels", dataName);
  }
  if (auto* list = ListFor(type)) list->push_back(std::move(lines));
}

LevelGrid DataLevelCsv::GetLevelData(const std::string& type, int chapter, int level) {
  auto fail = [&](std::string_view why) {
    spdlog::error("GetLevelData chapter = {}, level = {}", chapter, level);
    if (!why.empty()) spdlog::error("GetLevelData: {}", why);
    return LevelGrid{};
  };
  const auto* list = ListFor(type);
  if (!list || chapter < 1 || static_cast<std::size_t>(chapter) > list->size()) return fail("");
  const std::vector<std::string>& lines = (*list)[chapter - 1];
  if (level < 1 || static_cast<std::size_t>(level) > lines.size()) return fail("no such level in the chapter");
  const std::string& line = lines[level - 1];
  LevelLineResult decoded = ParseLevelLine(line);
  if (!decoded.Ok() || decoded.grid.empty()) return fail(decoded.Ok() ? "empty line" : decoded.error);
  if (spdlog::should_log(spdlog::level::debug)) {
    spdlog::debug("GetLevelData chapter = {}, line = {}, columns = {}", chapter, line, decoded.grid.size());
    for (const auto& column : decoded.grid) {
      spdlog::debug("GetLevelData column of {} cells", column.size());
      for (std::int32_t cell : column) spdlog::debug("GetLevelData cell = {}", cell);
    }
  }
  return std::move(decoded.grid);
}

}  // namespace tessera
