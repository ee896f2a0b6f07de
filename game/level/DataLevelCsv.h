#pragma once

#include <string>
#include <vector>

#include "game/progress/Singleton.h"
#include "game/rules/ChapterCatalog.h"
#include "game/rules/LevelText.h"

namespace tessera {

// The level catalogue: reads every chapter resource once, when it is created, keeps the lines as text
// and decodes one line into a level grid whenever a level starts.
class DataLevelCsv : public Singleton<DataLevelCsv> {
  ENGINE_COMPONENT(DataLevelCsv)

 public:
  // Resource names of the chapter catalogue, in chapter order.
  std::vector<std::string> nconf = Resources(GameMode::normal);
  std::vector<std::string> rconf = Resources(GameMode::rotate);
  std::vector<std::string> dconf = Resources(GameMode::daily);

  // Entry k - 1 holds the lines of chapter k; line n - 1 is level n.
  std::vector<std::vector<std::string>> normalLevelData;
  std::vector<std::vector<std::string>> rotateLevelData;
  std::vector<std::vector<std::string>> dailyLevelData;

  void Awake() override;

  // Appends the lines of "Level/" + dataName to the list of `type`. A missing resource still takes its
  // place as a chapter without lines, so the chapters after it keep their numbers.
  void InitData(const std::string& type, const std::string& dataName);
  // The grid of one level; an empty grid, with an error line, when the mode, chapter or level does not
  // exist or the line does not decode.
  LevelGrid GetLevelData(const std::string& type, int chapter, int level);
  // Why a level cannot be played (no such mode, chapter or level, or its line does not decode); empty
  // when it can.
  std::string LevelProblem(const std::string& type, int chapter, int level);

 private:
  static std::vector<std::string> Resources(GameMode mode);
  std::vector<std::vector<std::string>>* ListFor(const std::string& type);
};

}  // namespace tessera
