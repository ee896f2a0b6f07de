// The level editor through real input on the headless game: taps on its cells and buttons, text typed
// into its field, and what the screen then shows.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/input/Clipboard.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/uigfx/Image.h"
#include "engine/uigfx/Text.h"
#include "game/editor/UIBlockEditor.h"
#include "game/progress/DataGameUser.h"
#include "game/progress/DataStatistics.h"
#include "game/rules/LevelPuzzle.h"
#include "game/rules/LevelText.h"
#include "game/rules/Solver.h"
#include "tests/e2e/GameDriver.h"
#include "tools/levelkit/LevelCheck.h"
#include "tools/levelkit/LevelRating.h"

namespace tessera::e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game with the editor over it: the shipped editor scene, or its layout with a smaller grid.
class EditorDriver : public GameDriver {
 public:
  EditorDriver() : GameDriver(7, {}, "Editor") { Settle(); }
  EditorDriver(int columns, int rows) : GameDriver(7, {}, "Game") {
    auto layout =
        nlohmann::ordered_json::parse(ReadFile(fs::path(TESSERA_BINARY_DIR) / "assets" / "layouts" / "Editor.json"));
    layout["components"][0]["x"] = columns;
    layout["components"][0]["y"] = rows;
    for (auto& child : layout["children"]) {
      if (child.contains("grid")) {
        child["grid"]["columns"] = columns;
        child["grid"]["rows"] = rows;
      }
    }
    engine::SceneObject* canvas = Control().canvas;
    World().Service<engine::LayoutLoader>()->Build(layout, canvas);
    Settle();
  }

  UIBlockEditor& Editor() { return *World().FindObjectsOfType<UIBlockEditor>(true).front(); }
  void Tap(const engine::SceneObject& o) {
    engine::ScriptCommand c;
    c.kind = engine::ScriptCommand::Kind::Tap;
    c.at = ToCanvas(o);
    Player().Play(c);
  }
  void TapCell(int column, int row) { Tap(*Editor().boardblocks[std::size_t(column - 1)][std::size_t(row - 1)]); }
  void TapColour(int value) { Tap(Editor().uiColorBtn[std::size_t(value + 1)]->Object()); }
  void TapButton(const char* name) { Tap(*Editor().Object().FindDeep(name)); }
  void Paint(int value, std::initializer_list<std::pair<int, int>> cells) {
    TapColour(value);
    for (auto [c, r] : cells) TapCell(c, r);
  }
  void Script(const std::string& text) {
    const engine::ScriptParse parsed = engine::ParseScript(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    Player().Play(parsed.commands);
  }
  // Replaces the text field's line as a designer would: tap it, select all, type.
  void TypeLine(const std::string& line) {
    TapButton("TextInput");
    Script("key ctrl+a\ntype " + line + "\n");
  }
  std::string Line() { return Editor().uiTextInput->GetText(); }
  std::string Label(int column, int row) {
    return Editor().blocks[std::size_t(column - 1)][std::size_t(row - 1)]->GetComponent<engine::Text>()->GetText();
  }
  engine::Color CellColour(int column, int row) {
    return Editor().boardblocks[std::size_t(column - 1)][std::size_t(row - 1)]->GetComponent<engine::Image>()->color;
  }
  engine::Color ButtonColour(int value) {
    return Editor().uiColorBtn[std::size_t(value + 1)]->Object().GetComponent<engine::Image>()->color;
  }
  bool ButtonShown(int value) { return Editor().uiColorBtn[std::size_t(value + 1)]->Object().ActiveSelf(); }
  // Frames until both counts and the difficulty are in (the counting thread is real), at most ten
  // seconds of them.
  void WaitForCounts() {
    for (int i = 0;
         i < 600 && (Editor().StatusText("Normal") == "counting…" || Editor().StatusText("Rotate") == "counting…" ||
                     Editor().StatusText("Difficulty") == "counting…");
         ++i) {
      Editor().Counter().Wait();
      Frames(1);
    }
  }
  bool EditorShown() { return Editor().Object().ActiveInHierarchy(); }
  std::vector<std::string> VisibleDialogNames() {
    std::vector<std::string> names;
    for (UIDialog* dialog : World().FindObjectsOfType<UIDialog>()) names.push_back(dialog->Object().Name());
    return names;
  }

 private:
  void Settle() { Frames(2); }
};

TEST(Editor, PaintingTheExampleCellByCellExportsItsLine) {
  EditorDriver d(3, 3);
  d.Paint(1, {{1, 1}});
  // The piece's button goes once its first cell is painted; the value stays chosen.
  EXPECT_FALSE(d.ButtonShown(1));
  d.Paint(1, {});  // a tap where the hidden button was reaches nothing
  d.TapCell(1, 2);
  d.TapCell(2, 1);
  d.Paint(2, {{1, 3}, {2, 2}, {2, 3}, {3, 3}});
  d.Paint(-1, {{3, 1}});
  d.Paint(0, {{3, 2}});
  EXPECT_EQ(d.Line(), "1;1;2,1;2;2,-1;0;2");
  EXPECT_TRUE(d.ButtonShown(-1));
  EXPECT_TRUE(d.ButtonShown(0));
  EXPECT_FALSE(d.ButtonShown(2));
  EXPECT_EQ(d.CellColour(2, 2), d.ButtonColour(2));
  EXPECT_EQ(d.CellColour(3, 2), d.ButtonColour(0));
  EXPECT_EQ(d.Label(1, 3), "2");

  d.TapButton("BtnClear");
  EXPECT_TRUE(d.ButtonShown(1));
  EXPECT_TRUE(d.ButtonShown(2));
  EXPECT_EQ(d.Line(), "-1;-1;-1,-1;-1;-1,-1;-1;-1");
  EXPECT_EQ(d.CellColour(2, 2), d.ButtonColour(-1));  // the fresh grid's empty look, not black
}

// A level smaller than the board never shows the cells of the level before it: every cell beyond it is
// no cell, and the pieces are only its own.
TEST(Editor, ASmallLevelAfterAFullOneShowsNoneOfTheOldCells) {
  EditorDriver d(3, 3);
  ASSERT_TRUE(d.Open("normal", 1, 1));
  int before = 0;
  for (int c = 4; c <= 10; ++c)
    for (int r = 1; r <= 10; ++r) before += d.BoardCell(c, r)->id >= 0;
  ASSERT_GT(before, 0) << "level 1 has cells beyond the third column";
  const LevelGrid small = {{1, 1, -1}, {1, 2, -1}, {-1, 2, 0}};
  for (GameMode mode : {GameMode::normal, GameMode::rotate}) {
    ASSERT_TRUE(OpenPaintedLevel(d.World(), small, mode, &d.Editor()));
    d.Frames(2);
    for (int c = 1; c <= 10; ++c) {
      for (int r = 1; r <= 10; ++r) {
        const int expected = c <= 3 && r <= 3 ? small[std::size_t(c - 1)][std::size_t(r - 1)] : -1;
        EXPECT_EQ(d.BoardCell(c, r)->id, expected) << "column " << c << " row " << r;
      }
    }
    EXPECT_EQ(d.Pieces().size(), 2u);
  }
}

TEST(Editor, AFreshTwoByTwoGridExportsNoCells) {
  EditorDriver d(2, 2);
  EXPECT_EQ(d.Line(), "-1;-1,-1;-1");
  EXPECT_EQ(d.Editor().StatusText("Normal"), "no pieces");
}

TEST(Editor, DrawingATypedLineColoursTheCellsAndKeepsTheLine) {
  EditorDriver d(3, 3);
  d.Paint(3, {{1, 1}});
  d.TypeLine("1;1;2,1;2;2,-1;0;2");
  EXPECT_EQ(d.Line(), "1;1;2,1;2;2,-1;0;2");
  d.TapButton("BtnDraw");
  EXPECT_EQ(d.Line(), "1;1;2,1;2;2,-1;0;2");
  EXPECT_EQ(d.CellColour(1, 1), d.ButtonColour(1));
  EXPECT_EQ(d.CellColour(1, 3), d.ButtonColour(2));
  EXPECT_EQ(d.CellColour(3, 1), d.ButtonColour(-1));
  EXPECT_EQ(d.CellColour(3, 2), d.ButtonColour(0));
  // Drawing gives the used piece buttons back.
  EXPECT_TRUE(d.ButtonShown(3));
  // Extra columns and cells are dropped from the export.
  d.TypeLine("2;2;2;5,2;2;2,2;2;2,7;7");
  d.TapButton("BtnDraw");
  EXPECT_EQ(d.Line(), "2;2;2,2;2;2,2;2;2");
}

TEST(Editor, AShortOrBadLineLeavesTheGridAndTheTextAsTheyWere) {
  struct Bad {
    const char* line;
    const char* says;
  };
  const Bad cases[] = {
      {"1;1;2,1;2;2", "2 columns"},
      {"1;1;2,1;2,-1;0;2", "column 2 has 2 cells"},
      {"1;1;2,1;2;2,-1;0;13", "13 has no colour"},
      {"1;1;2,1;2;2,-2;0;2", "-2 has no colour"},
      {"1;1;2,1;x;2,-1;0;2", "'x' is not a number"},
  };
  EditorDriver d(3, 3);
  d.Paint(4, {{2, 2}});
  const std::string before = "-1;-1;-1,-1;4;-1,-1;-1;-1";
  for (const Bad& c : cases) {
    d.TypeLine(c.line);
    d.TapButton("BtnDraw");
    EXPECT_EQ(d.Line(), c.line);
    EXPECT_EQ(d.Label(2, 2), "4") << c.line;
    EXPECT_EQ(d.Label(2, 1), "-1") << c.line;
    EXPECT_EQ(d.CellColour(2, 2), d.ButtonColour(4)) << c.line;
    EXPECT_NE(d.Editor().MessageText().find(c.says), std::string::npos) << d.Editor().MessageText();
  }
  d.TapButton("BtnClear");
  EXPECT_EQ(d.Editor().MessageText(), "");
}

TEST(Editor, CopyAndPasteMoveALineThroughTheClipboard) {
  EditorDriver d(3, 3);
  d.Paint(1, {{1, 1}, {1, 2}});
  d.TapButton("TextInput");
  d.Script("key ctrl+a\nkey ctrl+c\n");
  EXPECT_EQ(d.World().Service<engine::Clipboard>()->GetText(), "1;1;-1,-1;-1;-1,-1;-1;-1");
  d.TapButton("BtnClear");
  d.TapButton("TextInput");
  d.Script("key ctrl+a\nkey ctrl+v\n");
  d.TapButton("BtnDraw");
  EXPECT_EQ(d.Label(1, 2), "1");
}

TEST(Editor, TheStatusPanelCountsTilingsInBothModes) {
  EditorDriver d;
  // A domino and a single cell: in the normal mode they fill the three cells one way; turned, two.
  d.Paint(2, {{1, 2}});
  d.Paint(1, {{1, 1}, {2, 1}});
  d.WaitForCounts();
  EXPECT_EQ(d.Editor().StatusText("Normal"), "1 solution");
  EXPECT_EQ(d.Editor().StatusText("Rotate"), "2 solutions");
  // Slid, the cell's corner is forced and then the domino: two tries. Turned, the domino's corner has
  // two candidates, each then forced: four.
  EXPECT_EQ(d.Editor().StatusText("Difficulty"), "normal 2 · rotate 4");
  EXPECT_EQ(d.Editor().StatusText("Tray"), "all 2 pieces fit");
  EXPECT_EQ(d.Editor().StatusText("Shapes"), "every piece in one part");
  EXPECT_EQ(d.Editor().StatusText("Pieces"), "2 (3 to 5 in 1.Beginner)");
  // A cell of the domino far away: the piece falls apart.
  d.TapCell(5, 5);
  d.WaitForCounts();
  EXPECT_EQ(d.Editor().StatusText("Shapes"), "in parts: piece 1");
  EXPECT_EQ(d.Editor().StatusText("Normal"), "1 solution");
}

// Twelve pieces filling the grid; counting their rotate tilings takes seconds.
const char* kHard =
    "2;2;2;2;2;7;7;9;9;9,2;2;2;2;2;7;7;9;9;9,4;2;2;2;6;6;6;9;9;9,4;1;1;6;6;6;6;9;9;11,10;1;1;1;1;5;6;9;9;11,"
    "10;1;8;1;1;8;6;3;3;11,10;10;8;8;8;8;8;3;3;11,10;10;8;8;8;8;8;3;12;12,10;10;8;8;8;8;8;8;12;12,"
    "10;10;8;8;8;8;8;12;12;12";

TEST(Editor, PaintingDuringAHardCountShowsCountingAndDropsTheStaleCount) {
  EditorDriver d;
  d.TypeLine(kHard);
  d.TapButton("BtnDraw");
  EXPECT_EQ(d.Editor().StatusText("Rotate"), "counting…");
  d.Frames(3);
  EXPECT_EQ(d.Editor().StatusText("Rotate"), "counting…");
  // A locked corner: the painting goes on at once and the count starts again for the new grid.
  d.Paint(0, {{1, 1}});
  EXPECT_EQ(d.Label(1, 1), "0");
  EXPECT_EQ(d.Editor().StatusText("Rotate"), "counting…");
  for (int i = 0; i < 2000 && d.Editor().Counter().Abandoned() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(d.Editor().Counter().Abandoned(), 1u);
}

TEST(Editor, TheCountsShowWhileTheDifficultyIsStillBeingRated) {
  EditorDriver d;
  d.TypeLine(kHard);
  d.TapButton("BtnDraw");
  d.Editor().Counter().Wait(false);
  d.Frames(1);
  // Its rotate rating runs to two million tries, far longer than the counts took.
  EXPECT_EQ(d.Editor().StatusText("Normal"), "1 solution");
  EXPECT_EQ(d.Editor().StatusText("Rotate"), "4 solutions");
  EXPECT_EQ(d.Editor().StatusText("Difficulty"), "counting…");
}

TEST(Editor, ManyTilingsShowTheCapAndARingDoesNotFitTheTray) {
  EditorDriver d;
  // Six dominoes and six single cells in three columns: they fill them many ways.
  std::string line;
  for (const char* column : {"1;1;2;2;3;4", "5;5;6;6;7;8", "9;9;10;10;11;12"}) {
    line += std::string(column) + ";-1;-1;-1;-1,";
  }
  for (int c = 4; c <= 10; ++c) line += std::string("-1;-1;-1;-1;-1;-1;-1;-1;-1;-1") + (c < 10 ? "," : "");
  d.TypeLine(line);
  d.TapButton("BtnDraw");
  d.WaitForCounts();
  EXPECT_EQ(d.Editor().StatusText("Normal"), "399 solutions");
  EXPECT_EQ(d.Editor().StatusText("Rotate"), "≥ 1000 solutions");
  EXPECT_EQ(d.Editor().StatusText("Pieces"), "12 (3 to 5 in 1.Beginner)");

  // One piece around the whole grid: its box is the board's, too tall for the tray.
  std::string ring;
  for (int c = 1; c <= 10; ++c) {
    ring += c > 1 ? "," : "";
    for (int r = 1; r <= 10; ++r)
      ring += std::string(r > 1 ? ";" : "") + (c == 1 || c == 10 || r == 1 || r == 10 ? "1" : "-1");
  }
  d.TypeLine(ring);
  d.TapButton("BtnDraw");
  EXPECT_EQ(d.Editor().StatusText("Tray"), "outside: piece 1");
  d.WaitForCounts();
  EXPECT_EQ(d.Editor().StatusText("Normal"), "1 solution");
}

TEST(Editor, CellsPaintedBeforeAnyColourAreFlagged) {
  EditorDriver d(3, 3);
  d.TapCell(2, 3);
  EXPECT_EQ(d.Line(), "-1;-1;-1,-1;-1;,-1;-1;-1");
  EXPECT_EQ(d.Editor().StatusText("Colours"), "no colour: Block2_3");
  EXPECT_EQ(d.Editor().StatusText("Normal"), "-");
  EXPECT_EQ(d.Editor().StatusText("Difficulty"), "-");
}

// A shipped ten-piece level: the editor's answers and difficulty are the level checker's, in both modes.
TEST(Editor, ALoadedShippedLevelCountsAsTheCheckerCountsIt) {
  EditorDriver d;
  for (int i = 0; i < 7; ++i) d.TapButton("BtnChapterNext");
  ASSERT_EQ(d.Editor().ChapterName(), "8.Leader");
  const std::string text = ReadFile(fs::path(TESSERA_BINARY_DIR) / "assets" / "Level" / "8.Leader");
  const std::vector<std::string_view> lines = SplitLevelText(text);
  int level = 0;
  for (std::size_t i = 0; i < lines.size() && !level; ++i) {
    if (solver::PuzzleFromGrid(DecodeLevelLine(lines[i])).pieces.size() == 10) level = int(i + 1);
  }
  ASSERT_GT(level, 0);
  d.TapButton("LevelField");
  d.Script("key ctrl+a\ntype " + std::to_string(level) + "\n");
  d.TapButton("BtnLoad");
  EXPECT_EQ(d.Line(), std::string(lines[std::size_t(level - 1)]));
  d.WaitForCounts();
  const LevelGrid grid = DecodeLevelLine(lines[std::size_t(level - 1)]);
  const levelkit::LevelRating normal = levelkit::RateLevel(grid, GameMode::normal, 1000);
  const levelkit::LevelRating rotate = levelkit::RateLevel(grid, GameMode::rotate, 1000);
  const auto said = [](const levelkit::LevelRating& r) {
    return r.exact ? std::to_string(r.answers) + (r.answers == 1 ? " solution" : " solutions") : "≥ 1000 solutions";
  };
  EXPECT_EQ(d.Editor().StatusText("Normal"), said(normal));
  EXPECT_EQ(d.Editor().StatusText("Rotate"), said(rotate));
  EXPECT_EQ(d.Editor().StatusText("Normal"), "1 solution") << "the shipped levels have one answer";
  EXPECT_EQ(d.Editor().StatusText("Difficulty"),
            "normal " + std::to_string(normal.difficulty) + " · rotate " + std::to_string(rotate.difficulty));
  EXPECT_EQ(d.Editor().StatusText("Pieces"), "10 (9 to 10 in 8.Leader)");
  EXPECT_EQ(d.Editor().MessageText(), "Loaded level " + std::to_string(level) + " of 8.Leader");
}

TEST(Editor, SavingIntoACopyOfTheLevelFolderChangesExactlyOneLine) {
  const fs::path copy = fs::temp_directory_path() / ("tessera-editor-save-" + std::to_string(::getpid()));
  fs::remove_all(copy);
  fs::copy(fs::path(TESSERA_SOURCE_DIR) / "assets" / "Level", copy);
  const std::string before = ReadFile(copy / "1.Beginner");
  {
    EditorDriver d;
    d.TapButton("FolderField");
    d.Script("key ctrl+a\ntype " + copy.string() + "\n");
    d.TapButton("BtnLoad");  // level 1 of 1.Beginner
    // A locked cell in a corner makes it a new level with the same pieces.
    d.Paint(0, {{1, 1}});
    d.TapButton("BtnSave");
    EXPECT_EQ(d.Editor().MessageText(), "Level 1 of 1.Beginner is there. Press Save again to write over it");
    EXPECT_EQ(ReadFile(copy / "1.Beginner"), before) << "asking writes nothing";
    d.TapButton("BtnSave");
    EXPECT_EQ(d.Editor().MessageText(), "Saved as level 1 of 1.Beginner");
  }
  const std::string after = ReadFile(copy / "1.Beginner");
  const std::vector<std::string_view> old = SplitLevelText(before), now = SplitLevelText(after);
  ASSERT_EQ(old.size(), now.size());
  int changed = 0;
  for (std::size_t i = 0; i < old.size(); ++i) changed += old[i] != now[i];
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(now[0].substr(0, 3), "0;-");
  const levelkit::CheckReport report = levelkit::CheckLevelFolder(copy);
  EXPECT_TRUE(report.Ok()) << (report.errors.empty() ? "" : report.errors.front());
  fs::remove_all(copy);
}

std::string SourceLevelsStatus() {
  const std::string command = "git -C '" + std::string(TESSERA_SOURCE_DIR) + "' status --porcelain -- assets 2>&1";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

// With the defaults, Save writes into the data folder (a copy of the build's chapter, one line changed)
// and the sources stay as they were; over a level that is there it asks once. A folder typed in that lies
// in the sources is asked about too.
TEST(Editor, SaveWithTheDefaultsWritesIntoTheDataFolderAndLeavesTheSourcesAlone) {
  const std::string gitBefore = SourceLevelsStatus();
  const fs::path shipped = fs::path(TESSERA_SOURCE_DIR) / "assets" / "Level" / "1.Beginner";
  const std::string shippedText = ReadFile(shipped);
  EditorDriver d;
  const fs::path folder = d.DataDir() / "Level";
  EXPECT_EQ(d.Editor().LevelFolder(), folder);
  struct Step {
    const char* what;
    const char* says;
    bool written;
  };
  d.TapButton("BtnLoad");
  EXPECT_EQ(d.Editor().MessageText(), "Loaded level 1 of 1.Beginner") << "the build's chapter until a first save";
  d.Paint(0, {{1, 1}});
  for (const Step& step :
       {Step{"first Save asks", "Level 1 of 1.Beginner is there. Press Save again to write over it", false},
        Step{"second Save writes", "Saved as level 1 of 1.Beginner", true}}) {
    d.TapButton("BtnSave");
    EXPECT_EQ(d.Editor().MessageText(), step.says) << step.what;
    EXPECT_EQ(fs::exists(folder / "1.Beginner") && ReadFile(folder / "1.Beginner") != shippedText, step.written)
        << step.what;
  }
  const std::vector<std::string_view> old = SplitLevelText(shippedText);
  const std::string savedText = ReadFile(folder / "1.Beginner");
  const std::vector<std::string_view> now = SplitLevelText(savedText);
  ASSERT_EQ(old.size(), now.size());
  for (std::size_t i = 1; i < old.size(); ++i) EXPECT_EQ(old[i], now[i]) << "line " << i + 1;
  EXPECT_NE(old[0], now[0]);

  // The build's level folder is a link into the sources: asked about, and not written on the first press.
  d.TapButton("FolderField");
  d.Script("key ctrl+a\ntype " + (fs::path(TESSERA_BINARY_DIR) / "assets" / "Level").string() + "\n");
  d.TapButton("LevelField");
  d.Script("key ctrl+a\ntype 1\n");
  d.TapButton("BtnSave");
  EXPECT_NE(d.Editor().MessageText().find("is in the game's sources"), std::string::npos) << d.Editor().MessageText();
  EXPECT_EQ(ReadFile(shipped), shippedText);
  EXPECT_EQ(SourceLevelsStatus(), gitBefore);
}

TEST(Editor, SaveAndLoadSayWhyTheyCannot) {
  EditorDriver d;
  d.TapButton("BtnSave");
  EXPECT_EQ(d.Editor().MessageText(), "Not saved: the grid has no piece");
  d.TapButton("FolderField");
  d.Script("key ctrl+a\ntype /nonexistent/levels\n");
  d.TapButton("BtnLoad");
  EXPECT_NE(d.Editor().MessageText().find("Not loaded: cannot read /nonexistent/levels/1.Beginner"), std::string::npos)
      << d.Editor().MessageText();
  d.Paint(1, {{1, 1}});
  d.TapButton("BtnSave");
  EXPECT_NE(d.Editor().MessageText().find("Not saved: cannot open the folder /nonexistent/levels"), std::string::npos)
      << d.Editor().MessageText();
}

TEST(Editor, PlayOpensThePaintedLevelAndBackReturnsToTheEditor) {
  EditorDriver d;
  d.Paint(1, {{4, 4}, {5, 4}});
  d.Paint(2, {{4, 5}});
  d.Paint(3, {{5, 5}, {5, 6}});
  d.TapButton("BtnPlayRotate");
  d.Frames(2);
  EXPECT_FALSE(d.EditorShown());
  ASSERT_TRUE(d.Game().Object().ActiveInHierarchy());
  EXPECT_EQ(d.Control().gameMode, GameMode::rotate);
  EXPECT_EQ(d.Game().uiLevelName->GetText(), "Painted level, rotate");
  EXPECT_EQ(d.Pieces().size(), 3u);
  d.Script("back\nwait 1\n");
  EXPECT_TRUE(d.EditorShown());
  EXPECT_FALSE(d.Game().Object().ActiveInHierarchy());
  EXPECT_EQ(d.Line().substr(0, 8), "-1;-1;-1");
}

TEST(Editor, WinningAPaintedLevelReturnsToTheEditorAndRecordsNothing) {
  EditorDriver d;
  d.Paint(1, {{3, 3}, {3, 4}, {4, 4}});
  d.TapButton("BtnPlayNormal");
  d.Frames(2);
  ASSERT_EQ(d.Pieces().size(), 1u);
  UIBlockContainer& piece = *d.Pieces().front();
  const UIBlock& home = *d.HomeCells(piece).front();
  // A hint shows the piece's place without spending one of the player's.
  const int hints = DataGameUser::Instance(d.World())->GetDataGameUser().Hints;
  d.Tap(*d.Game().Object().FindDeep("BtnHint"));
  EXPECT_TRUE(home.mTip);
  EXPECT_EQ(DataGameUser::Instance(d.World())->GetDataGameUser().Hints, hints);
  d.DragPieceTo(piece, home.columnIndex, home.rowIndex);
  d.Frames(1);
  EXPECT_TRUE(d.Game().mWin);
  d.Script("wait 3\n");
  EXPECT_TRUE(d.EditorShown());
  EXPECT_FALSE(d.Game().Object().ActiveInHierarchy());
  EXPECT_EQ(d.VisibleDialogNames(), std::vector<std::string>{"UIBlockEditor"});
  const DataStatistics* stats = DataStatistics::Instance(d.World());
  EXPECT_EQ(stats->playTimes(), 0);
  EXPECT_EQ(stats->winTimes(), 0);
}

}  // namespace
}  // namespace tessera::e2e
