/*
 * Lets a designer paint a level grid, see what is wrong with it, play it and store it as one line
 * of a chapter file. The texts of the cell labels are the grid's state: painting, clearing and
 * drawing change them, then UpdateText writes them out as the level line and Refresh turns them
 * into report_, which Play and SaveToChapter rely on. Awake finds the widgets and creates the
 * counter; Start needs both, binds the buttons and makes the first report. Solution counts come
 * from the counter's own thread and are polled in Update while counting_ is set. Throughout, value
 * v belongs to colour button v + 1, so the first button stands for -1.
 */
#include "game/editor/UIBlockEditor.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/platform/AppDataDirectory.h"
#include "engine/scene/World.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/uigfx/Image.h"
#include "engine/uigfx/Text.h"
#include "game/editor/ChapterFile.h"
#include "game/flow/Navigator.h"
#include "game/rules/ChapterCatalog.h"

namespace tessera {

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kBad{1.0f, 0.35f, 0.35f, 1};
const engine::Color kGood{0.55f, 0.95f, 0.6f, 1};

// Keeps empty parts: "1;;2" gives "1", "" and "2". An empty text gives one empty part, so the
// result is never empty, and DrawBoard has to test for an empty line itself.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// The data folder's level folder; the build's when there is no data folder.
std::filesystem::path DefaultLevelFolder(engine::World& world) {
  if (const auto* data = world.Service<engine::AppDataDirectory>(); data && !data->path.empty())
    return data->path / "Level";
  if (const auto* assets = world.Service<engine::AssetStore>()) return assets->Root() / "Level";
  return {};
}

// Whether `folder`, with its links followed, lies in a checkout of the sources (a folder with .git above).
bool InSourceTree(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path at = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  for (; !at.empty(); at = at.parent_path()) {
    if (std::filesystem::exists(at / ".git", ec)) return true;
    // A root folder is its own parent, so without this test the climb would never end.
    if (at == at.parent_path()) break;
  }
  return false;
}

std::string List(const std::vector<int>& numbers) {
  std::string out;
  for (int n : numbers) out += (out.empty() ? "" : ", ") + std::to_string(n);
  return out;
}

// Names at most `most` entries and counts the rest: six names with `most` at 4 give four names and
// " and 2 more".
std::string List(const std::vector<std::string>& names, std::size_t most) {
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < most; ++i) out += (i ? ", " : "") + names[i];
  if (names.size() > most) out += " and " + std::to_string(names.size() - most) + " more";
  return out;
}

// The first object named `name` with a text under `root`, not looking inside `skip`.
engine::SceneObject* FindLabel(engine::SceneObject& root, const std::string& name, const engine::SceneObject* skip) {
  // Labels and cell buttons share names such as "Block1_1", so the search leaves out the branch of
  // the buttons and also insists on a text. An object with the right name but no text is still
  // searched inside.
  for (const auto& child : root.Children()) {
    if (child.get() == skip) continue;
    if (child->Name() == name && child->GetComponent<engine::Text>()) return child.get();
    if (engine::SceneObject* found = FindLabel(*child, name, skip)) return found;
  }
  return nullptr;
}

}  // namespace

void UIBlockEditor::Awake() {
  UIDialog::Awake();
  engine::SceneObject& self = Object();
  parentBlockImage = self.FindDeep("BlockImages");
  if (engine::SceneObject* field = self.FindDeep("TextInput")) uiTextInput = field->GetComponent<engine::InputField>();
  if (engine::SceneObject* field = self.FindDeep("LevelField")) levelField_ = field->GetComponent<engine::InputField>();
  if (engine::SceneObject* field = self.FindDeep("FolderField"))
    folderField_ = field->GetComponent<engine::InputField>();
  if (engine::SceneObject* o = self.FindDeep("ChapterName")) chapterName_ = o->GetComponent<engine::Text>();
  if (engine::SceneObject* o = self.FindDeep("Message")) message_ = o->GetComponent<engine::Text>();
  // The order of the children decides the values: the first button is -1, the second 0, the third
  // 1. Moving a button in the layout changes which number its colour paints.
  uiColorBtn.clear();
  if (engine::SceneObject* colours = self.FindDeep("ColorButtons")) {
    for (const auto& child : colours->Children()) {
      if (auto* b = child->GetComponent<engine::Button>()) uiColorBtn.push_back(b);
    }
  }
  auto button = [&self](const char* name) -> engine::Button* {
    engine::SceneObject* o = self.FindDeep(name);
    return o ? o->GetComponent<engine::Button>() : nullptr;
  };
  restart = button("BtnClear");
  drawboard = button("BtnDraw");
  if (!parentBlockImage) spdlog::error("UIBlockEditor: the layout has no BlockImages");
  if (!uiTextInput) spdlog::error("UIBlockEditor: the layout has no TextInput field");
  // Two buttons cover the values -1 and 0, and the highest value is reckoned elsewhere as the
  // number of buttons minus 2.
  if (uiColorBtn.size() < 2)
    spdlog::error("UIBlockEditor: the layout has {} colour buttons, at least 2 are needed", uiColorBtn.size());
  // Has to exist before Start runs, because the first Refresh may hand it a grid and does not test
  // for null.
  counter_ = std::make_unique<SolutionCounter>(kCountCap);
}

void UIBlockEditor::Start() {
  engine::SceneObject& self = Object();
  // Both tables count from 0 while names and handlers count from 1: "Block3_2" is held at [2][1].
  // A negative size is taken as 0, and a cell the layout lacks stays null, which the readers of
  // the tables check for.
  blocks.assign(std::size_t(std::max(x, 0)), std::vector<engine::SceneObject*>(std::size_t(std::max(y, 0)), nullptr));
  boardblocks = blocks;
  btnObj.clear();
  for (int c = 1; c <= x; ++c) {
    for (int r = 1; r <= y; ++r) {
      const std::string name = "Block" + std::to_string(c) + "_" + std::to_string(r);
      spdlog::debug("Block Name = {}", name);
      engine::SceneObject* label = FindLabel(self, name, parentBlockImage);
      if (label) {
        auto* text = label->GetComponent<engine::Text>();
        text->color = kWhite;
        text->SetText("-1");
      } else {
        spdlog::error("UIBlockEditor: no label {}", name);
      }
      engine::SceneObject* cell = parentBlockImage ? parentBlockImage->FindDeep(name) : nullptr;
      if (auto* b = cell ? cell->GetComponent<engine::Button>() : nullptr) {
        b->onClick.push_back([this, c, r] { PaintCell(c, r); });
      } else {
        spdlog::error("UIBlockEditor: no cell button {}", name);
      }
      blocks[std::size_t(c - 1)][std::size_t(r - 1)] = label;
      boardblocks[std::size_t(c - 1)][std::size_t(r - 1)] = cell;
    }
  }
  for (std::size_t i = 0; i < uiColorBtn.size(); ++i) {
    // The name is more than a label: ChooseColor takes it as the number to paint, so button 0 has
    // to be called "-1", button 1 "0" and so on.
    uiColorBtn[i]->Object().SetName(std::to_string(int(i) - 1));
    uiColorBtn[i]->onClick.push_back([this, i] { ChooseColor(int(i)); });
  }
  if (restart) restart->onClick.push_back([this] { ClearBoard(); });
  if (drawboard) drawboard->onClick.push_back([this] { DrawBoard(); });
  BindButton("BtnPlayNormal", [this] { Play(GameMode::normal); });
  BindButton("BtnPlayRotate", [this] { Play(GameMode::rotate); });
  BindButton("BtnSave", [this] { SaveToChapter(); });
  BindButton("BtnLoad", [this] { LoadFromChapter(); });
  BindButton("BtnChapterPrev", [this] { ChooseChapter(-1); });
  BindButton("BtnChapterNext", [this] { ChooseChapter(1); });
  BindButton("BtnLevelPrev", [this] { StepLevel(-1); });
  BindButton("BtnLevelNext", [this] { StepLevel(1); });
  // Saves go to the player's data folder, never into the build's levels (a link into the sources).
  if (folderField_ && folderField_->GetText().empty()) {
    if (const std::filesystem::path folder = DefaultLevelFolder(GetWorld()); !folder.empty())
      folderField_->SetText(folder.string());
  }
  if (levelField_ && levelField_->GetText().empty()) levelField_->SetText("1");
  ShowChapter();
  // Comes last because it reads the labels filled above. It also gives report_ its first content,
  // on which Play and SaveToChapter decide.
  UpdateText();
}

// Adds the action to the button's handlers. A button missing from the layout costs only its own
// function: it is logged and the editor goes on.
void UIBlockEditor::BindButton(const char* name, std::function<void()> action) {
  engine::SceneObject* o = Object().FindDeep(name);
  if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr) {
    b->onClick.push_back(std::move(action));
  } else {
    spdlog::warn("UIBlockEditor: the layout has no button {}", name);
  }
}

void UIBlockEditor::Update() {
  UIDialog::Update();
  engine::World& world = GetWorld();
  // Asked again each frame until a navigator turns up, then done once. Repeating it later would
  // close the game screens that Play opens.
  if (!openedOverGame_) {
    // The editor's scene holds the whole game for "Play"; whatever the game's start-up opened gives way.
    if (Navigator::Of(world)) {
      openedOverGame_ = true;
      for (UIDialog* dialog : world.FindObjectsOfType<UIDialog>()) {
        if (dialog != this) dialog->Close(false, false, nullptr);
      }
    }
  }
  // Polling ends by itself: ShowCounts clears counting_ once the rated result has arrived.
  if (counting_) ShowCounts();
}

// Column and row count from 1. Gives null outside the grid and for a label the layout lacks. The
// column test comes before blocks[0] is read, so an empty grid is refused before that access.
engine::Text* UIBlockEditor::LabelText(int column, int row) const {
  if (column < 1 || row < 1 || std::size_t(column) > blocks.size() || std::size_t(row) > blocks[0].size()) {
    return nullptr;
  }
  engine::SceneObject* label = blocks[std::size_t(column - 1)][std::size_t(row - 1)];
  return label ? label->GetComponent<engine::Text>() : nullptr;
}

// Value -1 is button 0 and value 3 is button 4. A value without a button, or a button without an
// image, gives white.
engine::Color UIBlockEditor::ButtonColor(int value) const {
  const int index = value + 1;
  if (index < 0 || std::size_t(index) >= uiColorBtn.size()) return kWhite;
  const auto* image = uiColorBtn[std::size_t(index)]->Object().GetComponent<engine::Image>();
  return image ? image->color : kWhite;
}

void UIBlockEditor::ChooseColor(int button) {
  if (button < 0 || std::size_t(button) >= uiColorBtn.size()) return;
  engine::SceneObject& o = uiColorBtn[std::size_t(button)]->Object();
  selectedNumber = o.Name();
  selectedColor = ButtonColor(button - 1);
  spdlog::debug("On Color Button Click selectedNumber = {}, selectedColor = ({}, {}, {}, {})", selectedNumber,
                selectedColor.r, selectedColor.g, selectedColor.b, selectedColor.a);
  // Buttons 0 and 1 (values -1 and 0) stay available for repeated use. The others are piece
  // colours: they are remembered here and hidden by the next UpdateText, so that a number is not
  // picked again for another piece. The selection outlives the hiding, so the piece can still be
  // painted cell by cell.
  if (button >= 2) btnObj.push_back(&o);
}

// Column and row must lie inside the grid, as boardblocks is indexed without a test; the handlers
// bound in Start pass only such pairs. The label's text is what counts for the report and the
// saved line, the image's colour is only for the eye.
void UIBlockEditor::PaintCell(int column, int row) {
  engine::Text* label = LabelText(column, row);
  engine::SceneObject* cell = boardblocks[std::size_t(column - 1)][std::size_t(row - 1)];
  if (auto* image = cell ? cell->GetComponent<engine::Image>() : nullptr) image->color = selectedColor;
  if (label) label->SetText(selectedNumber);
  UpdateText();
}

std::vector<std::vector<std::string>> UIBlockEditor::Labels() const {
  std::vector<std::vector<std::string>> labels(blocks.size());
  for (std::size_t c = 0; c < blocks.size(); ++c) {
    for (std::size_t r = 0; r < blocks[c].size(); ++r) {
      const engine::Text* text = LabelText(int(c + 1), int(r + 1));
      // A missing label yields an empty string rather than being left out, so the later rows keep
      // their places and the report lists the cell as having no colour.
      labels[c].push_back(text ? text->GetText() : std::string());
    }
  }
  return labels;
}

// Rebuilds the level line from the labels, columns parted by commas and rows within a column by
// semicolons: a first column of -1, 1 and a second of 2, 0 give "-1;1,2;0". Whatever was typed
// into the field is overwritten. To be called after each change of the labels, since it is also
// what brings report_ and the counts up to date.
void UIBlockEditor::UpdateText() {
  std::string line;
  const auto labels = Labels();
  for (std::size_t c = 0; c < labels.size(); ++c) {
    if (c) line += ',';
    for (std::size_t r = 0; r < labels[c].size(); ++r) line += (r ? ";" : "") + labels[c][r];
  }
  if (uiTextInput) uiTextInput->SetText(line);
  for (engine::SceneObject* o : btnObj) o->SetActive(false);
  Refresh();
}

void UIBlockEditor::ClearBoard() {
  for (int c = 1; c <= x; ++c) {
    for (int r = 1; r <= y; ++r) {
      if (engine::Text* label = LabelText(c, r)) {
        label->color = kWhite;
        label->SetText("-1");
      }
      engine::SceneObject* cell = boardblocks[std::size_t(c - 1)][std::size_t(r - 1)];
      // The look of a fresh grid: the "no cell" button's colour.
      if (auto* image = cell ? cell->GetComponent<engine::Image>() : nullptr) image->color = ButtonColor(-1);
    }
  }
  UpdateText();
  // UpdateText has just hidden the chosen buttons, so they are shown after it and the list emptied
  // last. Showing them before the call, with the list still full, would hide them again.
  for (engine::SceneObject* o : btnObj) o->SetActive(true);
  btnObj.clear();
  Say("", false);
}

// Draws the typed line onto the grid, all or nothing: each cell is checked before the first one is
// changed, so a refused line leaves the grid as it was. Columns and rows beyond the grid's size
// are ignored, and they vanish from the field when UpdateText writes the line anew.
bool UIBlockEditor::DrawBoard() {
  const std::string text = uiTextInput ? uiTextInput->GetText() : std::string();
  // One button stands for -1 and one for 0, so ten buttons give values up to 8.
  const int highest = int(uiColorBtn.size()) - 2;
  const std::vector<std::string> columns = Split(text, ',');
  std::vector<std::vector<std::string>> cells;
  auto refuse = [&](const std::string& why) {
    Say("Not drawn: " + why, true);
    return false;
  };
  if (text.empty() || int(columns.size()) < x) {
    return refuse("the line has " + std::to_string(text.empty() ? 0 : columns.size()) + " columns, the grid " +
                  std::to_string(x));
  }
  for (int c = 1; c <= x; ++c) {
    cells.push_back(Split(columns[std::size_t(c - 1)], ';'));
    if (int(cells.back().size()) < y) {
      return refuse("column " + std::to_string(c) + " has " + std::to_string(cells.back().size()) +
                    " cells, the grid " + std::to_string(y));
    }
    for (int r = 1; r <= y; ++r) {
      const std::string& cell = cells.back()[std::size_t(r - 1)];
      int value = 0;
      if (!ParseCellValue(cell, value)) {
        return refuse("column " + std::to_string(c) + ", row " + std::to_string(r) + ": '" + cell +
                      "' is not a number");
      }
      if (value < -1 || value > highest) {
        return refuse("column " + std::to_string(c) + ", row " + std::to_string(r) + ": " + std::to_string(value) +
                      " has no colour (-1 to " + std::to_string(highest) + ")");
      }
    }
  }
  for (int c = 1; c <= x; ++c) {
    for (int r = 1; r <= y; ++r) {
      const std::string& cell = cells[std::size_t(c - 1)][std::size_t(r - 1)];
      int value = 0;
      // Cannot fail here, as the loop above has parsed the same cells. The label below gets the
      // cell's text as typed, not the number.
      ParseCellValue(cell, value);
      if (engine::Text* label = LabelText(c, r)) label->SetText(cell);
      engine::SceneObject* image =
          parentBlockImage ? parentBlockImage->FindDeep("Block" + std::to_string(c) + "_" + std::to_string(r))
                           : nullptr;
      if (auto* i = image ? image->GetComponent<engine::Image>() : nullptr) i->color = ButtonColor(value);
    }
  }
  // The list is emptied before UpdateText, which would otherwise hide these buttons again. All
  // colours are therefore on offer after drawing, including those already in the grid.
  for (engine::SceneObject* o : btnObj) o->SetActive(true);
  btnObj.clear();
  UpdateText();
  Say("", false);
  return true;
}

// Makes the report anew and fills the status rows. With `recount` false only the cheap rows change
// and a count under way goes on; ChooseChapter uses that, since another chapter changes the
// allowed number of pieces but not the solutions. Red rows for shapes, tray and pieces are advice:
// playing and saving ask only that each cell has a colour and that there is a piece.
void UIBlockEditor::Refresh(bool recount) {
  report_ = ReportLevel(Labels(), int(uiColorBtn.size()) - 2);
  const std::size_t pieces = report_.pieceNumbers.size();
  SetStatus("Colours", report_.valid ? "every cell has a colour" : "no colour: " + List(report_.withoutColour, 4),
            !report_.valid);
  SetStatus("Shapes",
            report_.disconnected.empty() ? "every piece in one part" : "in parts: piece " + List(report_.disconnected),
            !report_.disconnected.empty());
  if (pieces == 0) {
    SetStatus("Tray", "no pieces", false);
  } else if (report_.outsideTray.empty()) {
    SetStatus("Tray", "all " + std::to_string(pieces) + " pieces fit", false);
  } else {
    SetStatus("Tray", "outside: piece " + List(report_.outsideTray), true);
  }
  const ChapterEntry& chapter = ChapterCatalog::All()[chapter_];
  const bool inRange = int(pieces) >= chapter.minPieces && int(pieces) <= chapter.maxPieces;
  SetStatus("Pieces",
            std::to_string(pieces) + " (" + std::to_string(chapter.minPieces) + " to " +
                std::to_string(chapter.maxPieces) + " in " + std::string(chapter.resource) + ")",
            !inRange);
  if (!recount) return;
  // An invalid or empty grid is not handed to the counter, whose latest result then still belongs
  // to the grid before. Without this reset Update would write those old counts over the rows set
  // below.
  counting_ = false;
  if (!report_.valid) {
    SetStatus("Normal", "-", false);
    SetStatus("Rotate", "-", false);
    SetStatus("Difficulty", "-", false);
  } else if (pieces == 0) {
    SetStatus("Normal", "no pieces", false);
    SetStatus("Rotate", "no pieces", false);
    SetStatus("Difficulty", "no pieces", false);
  } else {
    counter_->Start(report_.grid);
    counting_ = true;
    countsShown_ = false;
    SetStatus("Normal", "counting…", false);
    SetStatus("Rotate", "counting…", false);
    SetStatus("Difficulty", "counting…", false);
    ShowCounts();
  }
}

// Shows the result in up to two steps: the unrated counts once, then the rated ones, which also
// end the polling. If the rating is finished by the first look, a single call does both.
void UIBlockEditor::ShowCounts() {
  const std::optional<SolutionCounter::Counts> counts = counter_->Latest();
  if (!counts) return;
  // The counts come first; the difficulty row keeps saying so until its slower search is done.
  counting_ = !counts->rated;
  // The counts are on screen and the rating is still running, so there is nothing new to write
  // this frame.
  if (countsShown_ && counting_) return;
  countsShown_ = true;
  // For example 0 reads "no solution" in red, 1 reads "1 solution", 12 reads "12 solutions", and
  // 12 at the cap reads "≥ 12 solutions".
  auto show = [this](const char* row, std::uint64_t n, bool capped) {
    if (n == 0) {
      SetStatus(row, "no solution", true);
    } else if (capped) {
      SetStatus(row, "≥ " + std::to_string(n) + " solutions", false);
    } else {
      SetStatus(row, std::to_string(n) + (n == 1 ? " solution" : " solutions"), false);
    }
  };
  show("Normal", counts->normal, counts->normalCapped);
  show("Rotate", counts->rotate, counts->rotateCapped);
  if (counts->rated) SetStatus("Difficulty", DifficultyText(counts->normalDifficulty, counts->rotateDifficulty), false);
}

// The row's name has to match an object under "Status" that holds a "Value" with a text. A row the
// layout lacks is skipped without a log line.
void UIBlockEditor::SetStatus(const std::string& row, const std::string& text, bool bad) {
  engine::SceneObject* status = Object().FindDeep("Status");
  engine::SceneObject* line = status ? status->Find(row) : nullptr;
  engine::SceneObject* value = line ? line->Find("Value") : nullptr;
  auto* t = value ? value->GetComponent<engine::Text>() : nullptr;
  if (!t) return;
  t->SetText(text);
  t->color = bad ? kBad : kWhite;
}

std::string UIBlockEditor::StatusText(const std::string& row) const {
  engine::SceneObject* status = Object().FindDeep("Status");
  engine::SceneObject* line = status ? status->Find(row) : nullptr;
  engine::SceneObject* value = line ? line->Find("Value") : nullptr;
  auto* t = value ? value->GetComponent<engine::Text>() : nullptr;
  return t ? t->GetText() : std::string();
}

// An empty message wipes the line on screen and is not logged. Other messages reach the log even
// when the layout has no message text.
void UIBlockEditor::Say(const std::string& message, bool bad) {
  if (!message.empty()) {
    if (bad) {
      spdlog::warn("Level editor: {}", message);
    } else {
      spdlog::info("Level editor: {}", message);
    }
  }
  if (!message_) return;
  message_->SetText(message);
  message_->color = bad ? kBad : kGood;
}

std::string UIBlockEditor::MessageText() const { return message_ ? message_->GetText() : std::string(); }

// Judges by report_, not by the text field, so a typed line has to be drawn before it can be
// played.
bool UIBlockEditor::Play(GameMode mode) {
  if (!report_.valid || report_.pieceNumbers.empty()) {
    Say(report_.valid ? "Nothing to play: paint a piece first" : "Not played: some cells have no colour", true);
    return false;
  }
  // Tested before closing: otherwise the editor would disappear with no game to take its place.
  if (!Navigator::Of(GetWorld())) {
    Say("Not played: this scene has no game screen", true);
    return false;
  }
  Say("", false);
  Close(false, false, nullptr);
  // The editor passes itself as the dialog to return to, and the grid is the one the last Refresh
  // reported.
  return Navigator::Of(GetWorld())->PlayPaintedLevel(report_.grid, mode, this);
}

std::string UIBlockEditor::ChapterName() const { return std::string(ChapterCatalog::All()[chapter_].resource); }

// Gives 0 for a missing field, a text that is no number and a number below 1. Levels count from 1,
// so callers can take 0 as "none".
int UIBlockEditor::LevelNumber() const {
  int level = 0;
  if (!levelField_ || !ParseCellValue(levelField_->GetText(), level) || level < 1) return 0;
  return level;
}

std::filesystem::path UIBlockEditor::LevelFolder() const {
  return folderField_ ? std::filesystem::path(folderField_->GetText()) : std::filesystem::path();
}

void UIBlockEditor::ChooseChapter(int step) {
  const int count = int(ChapterCatalog::All().size());
  // The remainder of a negative number is negative in C++, hence the second round. With 5
  // chapters, a step of -1 from 0 gives -1, then 4; a step of 1 from 4 gives 0, then 5, then 0.
  chapter_ = std::size_t(((int(chapter_) + step) % count + count) % count);
  ShowChapter();
  Refresh(false);
}

void UIBlockEditor::StepLevel(int step) {
  // Never goes below 1. An unusable text counts as 0, so a step either way from it leads to level
  // 1.
  if (levelField_) levelField_->SetText(std::to_string(std::max(1, LevelNumber() + step)));
}

void UIBlockEditor::ShowChapter() {
  if (chapterName_) chapterName_->SetText(ChapterName());
}

// Writes the painted grid as one level of the chosen chapter, in a fixed order: check the input,
// seed the chapter file, ask if something would be overwritten, write. Each refusal leaves its
// reason in the message line.
bool UIBlockEditor::SaveToChapter() {
  const int level = LevelNumber();
  if (level < 1) {
    Say("Not saved: the level must be a number from 1", true);
    return false;
  }
  if (!report_.valid || report_.pieceNumbers.empty()) {
    Say(report_.valid ? "Not saved: the grid has no piece" : "Not saved: some cells have no colour", true);
    return false;
  }
  // The grid as painted, whatever has been typed into the field since.
  std::string line;
  const auto labels = Labels();
  for (std::size_t c = 0; c < labels.size(); ++c) {
    if (c) line += ',';
    for (std::size_t r = 0; r < labels[c].size(); ++r) line += (r ? ";" : "") + labels[c][r];
  }
  const std::filesystem::path folder = LevelFolder();
  const ChapterFile file(folder / ChapterName());
  std::string error;
  // Comes before the question so that the levels copied from the build are seen as already there.
  // The copy may thus be made by a first press that then only asks.
  if (!SeedChapter(file.Path(), error)) {
    Say("Not saved: " + error, true);
    return false;
  }
  // Asked once: writing into the sources, or over a level that is there.
  std::string question;
  if (InSourceTree(folder)) question = folder.string() + " is in the game's sources. ";
  // A failed read only means that there is no level to ask about; the reason left in `error` is
  // not shown, and WriteLevel reports its own.
  std::string existing;
  if (file.ReadLevel(level, existing, error))
    question += "Level " + std::to_string(level) + " of " + ChapterName() + " is there. ";
  // The consent holds for exactly this folder, chapter, level and grid. After a question about
  // level 3, stepping to level 4 or painting one more cell changes the text, and a level that is
  // there is asked about again.
  const std::string save = folder.string() + '\n' + ChapterName() + '\n' + std::to_string(level) + '\n' + line;
  if (!question.empty() && askedSave_ != save) {
    askedSave_ = save;
    Say(question + "Press Save again to write over it", true);
    return false;
  }
  // Forgotten before writing, so the next save over the same level asks anew, whether this write
  // succeeds or fails.
  askedSave_.clear();
  if (!file.WriteLevel(level, line, error)) {
    Say("Not saved: " + error, true);
    return false;
  }
  Say("Saved as level " + std::to_string(level) + " of " + ChapterName(), false);
  return true;
}

// Copies the build's chapter into the default folder when it is not there yet. True also when
// there is nothing to copy, and the save then goes on without a seed; false only when writing the
// copy fails.
bool UIBlockEditor::SeedChapter(const std::filesystem::path& chapter, std::string& error) {
  std::error_code ec;
  // The folders are compared as they are spelled, without following links. A folder of the
  // designer's own choice is never seeded.
  if (std::filesystem::exists(chapter, ec) || chapter.parent_path() != DefaultLevelFolder(GetWorld())) return true;
  auto* assets = GetWorld().Service<engine::AssetStore>();
  if (!assets) return true;
  // The data folder starts with a copy of the build's chapter, so level numbers mean the same in both.
  std::ifstream in(assets->Root() / "Level" / chapter.filename(), std::ios::binary);
  // Also the way out when the default folder is the build's own: the file to copy from is then the
  // very one that is missing.
  if (!in) return true;
  std::ostringstream copy;
  copy << in.rdbuf();
  std::filesystem::create_directories(chapter.parent_path(), ec);
  return engine::WriteFileAtomically(chapter, copy.str(), error);
}

// Puts the stored line into the text field and draws it from there, so a loaded level passes the
// same checks as a typed one. Loading writes no file; the build's chapter is read in place.
bool UIBlockEditor::LoadFromChapter() {
  const int level = LevelNumber();
  if (level < 1) {
    Say("Not loaded: the level must be a number from 1", true);
    return false;
  }
  std::filesystem::path path = LevelFolder() / ChapterName();
  std::error_code ec;
  // Until the first save, the data folder's chapter is the build's.
  if (auto* assets = GetWorld().Service<engine::AssetStore>();
      assets && !std::filesystem::exists(path, ec) && LevelFolder() == DefaultLevelFolder(GetWorld()))
    path = assets->Root() / "Level" / ChapterName();
  const ChapterFile file(path);
  std::string line, error;
  if (!file.ReadLevel(level, line, error)) {
    Say("Not loaded: " + error, true);
    return false;
  }
  if (uiTextInput) uiTextInput->SetText(line);
  // DrawBoard has already said why it refused, and that message is left standing. The line stays
  // in the field, where it can be corrected and drawn.
  if (!DrawBoard()) return false;
  // Said after drawing, because a successful DrawBoard wipes the message line.
  Say("Loaded level " + std::to_string(level) + " of " + ChapterName(), false);
  return true;
}

}  // namespace tessera
