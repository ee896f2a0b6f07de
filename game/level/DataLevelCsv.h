#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/progress/Singleton.h"
#include "game/rules/LevelText.h"

namespace tessera {

// The level catalogue: reads every chapter resource once, when it is created, keeps the lines as text
// and decodes one line into a level grid whenever a level starts.
class DataLevelCsv : public Singleton<DataLevelCsv> {
  ENGINE_COMPONENT(DataLevelCsv)

 public:
  // Resource names; the number before the dot is the chapter number within its mode.
  std::array<std::string, 11> nconf{"1.Beginner",   "2.Steady",     "3.Proceed",     "4.Colorful",
                                    "5.Proficient", "6.Champion",   "7.Honor",       "8.Leader",
                                    "9.knight",     "10.SteadyPro", "11.ColorfulPro"};
  std::array<std::string, 10> rconf{"1.RNovice",   "2.RSteady", "3.RColorful", "4.RRainbow", "5.RProficient",
                                    "6.RChampion", "7.RHonor",  "8.RLeader",   "9.Rknight",  "10.RKing"};
  std::array<std::string, 3> dconf{"1.dailylv1", "2.dailylv2", "3.dailylv3"};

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
  std::vector<std::vector<std::string>>* ListFor(const std::string& type);
};

}  // namespace tessera
