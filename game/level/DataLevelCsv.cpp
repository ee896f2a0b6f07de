/*
 * Reads chapter resources into one list of text lines per mode and turns a single line into a grid
 * on request. Awake fills the three lists, and until it has run every chapter is out of range.
 * GetLevelData and LevelProblem share Decode, so a level for which LevelProblem returns an empty
 * text is one GetLevelData can deliver. Decoded grids are not kept: each request parses its line
 * again.
 */
#include "game/level/DataLevelCsv.h"

#include <spdlog/spdlog.h>

#include "engine/assets/AssetStore.h"

namespace tessera {

void DataLevelCsv::Awake() {
  // InitData appends, so the order of the names decides the chapter numbers: the third name in
  // nconf becomes normal chapter 3. Running this twice would append every chapter a second time.
  for (const std::string& name : nconf) InitData("normal", name);
  for (const std::string& name : rconf) InitData("rotate", name);
  for (const std::string& name : dconf) InitData("daily", name);
}

std::vector<std::string> DataLevelCsv::Resources(GameMode mode) {
  std::vector<std::string> names;
  for (const ChapterEntry* c : ChapterCatalog::Of(mode)) names.emplace_back(c->resource);
  return names;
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
  // Without an asset store this takes the same path as a missing resource: an error is logged and
  // the chapter stays empty.
  const std::optional<std::string> text = assets ? assets->LoadText("Level/" + dataName) : std::optional<std::string>();
  if (text) {
    for (std::string_view line : SplitLevelText(*text)) lines.emplace_back(line);
  } else {
    spdlog::error("DataLevelCsv InitData: level resource 'Level/{}' is missing; its chapter has no levels", dataName);
  }
  // For an unknown type ListFor gives null and the lines just read are dropped.
  if (auto* list = ListFor(type)) list->push_back(std::move(lines));
}

namespace {

struct Decoded {
  LevelGrid grid;
  // Doubles as the success flag: empty means that the grid is good and `line` is set.
  std::string problem;
  // Points into the catalogue's own text, not a copy; null when the mode, chapter or level is out
  // of range.
  const std::string* line = nullptr;
};

// The line feed after the last level leaves an empty line that is no level; so do blank lines after it.
std::size_t LevelCount(const std::vector<std::string>& lines) {
  // Only the tail is trimmed: "a", "", "b", "" counts 3, so the blank line in the middle keeps its
  // number and "b" stays level 3.
  std::size_t n = lines.size();
  while (n > 0 && lines[n - 1].find_first_not_of(" \t\r") == std::string::npos) --n;
  return n;
}

// Tests run from the outside in, mode, chapter, level, then text, so each index is known to be in
// range before it is used.
Decoded Decode(const std::vector<std::vector<std::string>>* list, const std::string& type, int chapter, int level) {
  Decoded d;
  if (!list) {
    d.problem = "mode '" + type + "' is not normal, rotate or daily";
  } else if (chapter < 1 || static_cast<std::size_t>(chapter) > list->size()) {
    d.problem = type + " has chapters 1 to " + std::to_string(list->size()) + ", not " + std::to_string(chapter);
  } else if (const std::size_t levels = LevelCount((*list)[std::size_t(chapter - 1)]);
             level < 1 || static_cast<std::size_t>(level) > levels) {
    d.problem = type + " chapter " + std::to_string(chapter) +
                (levels == 0 ? std::string(" has no levels")
                             : " has levels 1 to " + std::to_string(levels) + ", not " + std::to_string(level));
  } else {
    d.line = &(*list)[std::size_t(chapter - 1)][std::size_t(level - 1)];
    LevelLineResult decoded = ParseLevelLine(*d.line);
    // Tested before the parser's verdict, so a blank line between levels gets its own message.
    if (d.line->find_first_not_of(" \t\r") == std::string::npos) {
      d.problem =
          type + " chapter " + std::to_string(chapter) + " level " + std::to_string(level) + " is an empty line";
    } else if (!decoded.Ok()) {
      d.problem = type + " chapter " + std::to_string(chapter) + " level " + std::to_string(level) +
                  " does not decode: " + decoded.error;
    } else {
      d.grid = std::move(decoded.grid);
      CompactPieceNumbers(d.grid);
    }
  }
  return d;
}

}  // namespace

LevelGrid DataLevelCsv::GetLevelData(const std::string& type, int chapter, int level) {
  Decoded decoded = Decode(ListFor(type), type, chapter, level);
  if (!decoded.problem.empty()) {
    spdlog::error("GetLevelData chapter = {}, level = {}", chapter, level);
    spdlog::error("GetLevelData: {}", decoded.problem);
    return {};
  }
  // Spares the walk over every cell when debug output is off.
  if (spdlog::should_log(spdlog::level::debug)) {
    spdlog::debug("GetLevelData chapter = {}, line = {}, columns = {}", chapter, *decoded.line, decoded.grid.size());
    for (const auto& column : decoded.grid) {
      spdlog::debug("GetLevelData column of {} cells", column.size());
      for (std::int32_t cell : column) spdlog::debug("GetLevelData cell = {}", cell);
    }
  }
  // The grid is a member of a local, so without the move it would be copied.
  return std::move(decoded.grid);
}

std::string DataLevelCsv::LevelProblem(const std::string& type, int chapter, int level) {
  return Decode(ListFor(type), type, chapter, level).problem;
}

}  // namespace tessera
