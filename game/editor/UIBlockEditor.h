#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "game/editor/LevelReport.h"
#include "game/editor/SolutionCounter.h"
#include "game/progress/Define.h"
#include "game/flow/UIDialog.h"
#include "game/rules/BoardGeometry.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace tessera {

// The level editor: a designer paints a grid of cells with piece numbers, reads it as one level line
// in the text field, draws a line typed or pasted there, and clears the grid. Beside the grid, the
// colour buttons, the text field, clear and draw, a status panel says after every change how many
// solutions the level has in each mode (counted on another thread), whether its pieces fit the tray,
// how many pieces it has against the chosen chapter's range, and which pieces fall apart or which
// cells hold no coloured value; "Play" tries the level in the game screen, "Save" and "Load" write
// and read one level of a chapter file in a chosen level folder.
class UIBlockEditor : public UIDialog {
  ENGINE_COMPONENT(UIBlockEditor)

 public:
  UIBlockEditor() = default;
  // Settings only: the widgets and the counter belong to the original.
  UIBlockEditor(const UIBlockEditor& o) : UIDialog(o), x(o.x), y(o.y) {}

  int x = BoardGeometry::kSide;
  int y = BoardGeometry::kSide;
  std::vector<engine::Button*> uiColorBtn;
  engine::SceneObject* parentBlockImage = nullptr;
  engine::InputField* uiTextInput = nullptr;
  std::vector<std::vector<engine::SceneObject*>> blocks;  // labels, by column and row
  engine::Color selectedColor{1, 1, 1, 1};
  std::string selectedNumber;
  std::vector<std::vector<engine::SceneObject*>> boardblocks;  // cell buttons, by column and row
  std::vector<engine::SceneObject*> btnObj;
  engine::Button* restart = nullptr;
  engine::Button* drawboard = nullptr;

  static constexpr std::uint64_t kCountCap = 1000;

  void Awake() override;
  void Start() override;
  void Update() override;
  // The editor stays until the program ends: the back key does not close it.
  void DoClose() override {}

  // Painting, export, clear and draw, callable as the buttons call them.
  void ChooseColor(int button);
  void PaintCell(int column, int row);
  void UpdateText();
  void ClearBoard();
  // False, with the grid and the text unchanged and the reason on screen, for a line that is too
  // short or holds a value without a colour button.
  bool DrawBoard();

  // Trying the level, and writing or reading it in a chapter file.
  bool Play(GameMode mode);
  bool SaveToChapter();
  bool LoadFromChapter();
  void ChooseChapter(int step);  // through the chapter table, wrapping around
  void StepLevel(int step);

  // What the status panel and the message line say now.
  std::string ChapterName() const;
  int LevelNumber() const;
  std::filesystem::path LevelFolder() const;
  const LevelReport& Report() const { return report_; }
  std::string StatusText(
      const std::string& row) const;  // "Normal", "Rotate", "Difficulty", "Tray", "Pieces", "Shapes", "Colours"
  std::string MessageText() const;
  const SolutionCounter& Counter() const { return *counter_; }

 private:
  engine::Text* LabelText(int column, int row) const;
  // The status of the grid; a new count too when the grid may have changed.
  void Refresh(bool recount = true);
  void ShowCounts();
  void Say(const std::string& message, bool bad);
  void SetStatus(const std::string& row, const std::string& text, bool bad);
  std::vector<std::vector<std::string>> Labels() const;
  engine::Color ButtonColor(int value) const;
  void BindButton(const char* name, std::function<void()> action);
  void ShowChapter();
  // Gives the data folder's level folder a copy of the build's chapter before its first save there.
  bool SeedChapter(const std::filesystem::path& chapter, std::string& error);

  std::unique_ptr<SolutionCounter> counter_;
  LevelReport report_;
  bool counting_ = false;
  bool countsShown_ = false;  // the running count's solutions are on the panel; its difficulty may not be
  bool openedOverGame_ = false;
  std::size_t chapter_ = 0;
  engine::InputField* levelField_ = nullptr;
  engine::InputField* folderField_ = nullptr;
  engine::Text* chapterName_ = nullptr;
  engine::Text* message_ = nullptr;
  // The save the player was asked to confirm (folder, chapter, level and line); a second Save of the
  // same writes it.
  std::string askedSave_;
};

}  // namespace tessera
