#pragma once

// The whole game, headless, in a fresh world with its save store in a temporary folder (or a given
// one, which it leaves in place), driven like a finger: presses, moves and releases at canvas
// coordinates (top-left origin, y down, as on a screenshot 720 wide), read off the pieces' and
// cells' world positions. Reusable by anything that plays levels: name a piece, the board cell its
// first cell should cover and its turns, and the finger carries it there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/driver/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/FixedLocalClock.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/app/GameHost.h"
#include "game/app/PlayMoves.h"
#include "game/app/UIControl.h"
#include "game/puzzle/UIBlock.h"
#include "game/puzzle/UIBlockBoardControl.h"
#include "game/puzzle/UIBlockContainer.h"
#include "game/flow/UIDialog.h"
#include "game/ui/UIGame.h"

namespace tessera::e2e {

// A screen of `width` x `height` pixels; zero: the reference 720 x 1280.
struct ScreenSize {
  int width = 0, height = 0;
};

class GameDriver {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  static constexpr engine::LocalDateTime kToday{2026, 12, 23, 12, 0, 0};

  // What becomes of the save folder when the driver goes. An enum, not a bool, so that no text
  // argument (a scene name) can ever be taken for it.
  enum class Folder { kept, removed };

  // With a device file the game runs on the simulated phone (ads, analytics, journal in DataDir()).
  // `assets` replaces the build's assets folder (a test's own levels). Without a folder the save
  // store lives in a temporary one that goes with the driver.
  explicit GameDriver(std::uint64_t seed = 7, const std::optional<std::filesystem::path>& deviceFile = std::nullopt,
                      const std::string& scene = "Game", const std::filesystem::path& assets = {},
                      const std::filesystem::path& dir = {}, engine::LocalDateTime today = kToday)
      : GameDriver(dir.empty() ? TempDir() : dir, dir.empty() ? Folder::removed : Folder::kept, seed, deviceFile, scene,
                   assets, today) {}
  // A game on the save store of `dataDir`, which outlives the driver: a restart is a second driver on
  // the same folder (or Restart()).
  explicit GameDriver(std::filesystem::path dataDir, std::uint64_t seed = 7)
      : GameDriver(std::move(dataDir), Folder::kept, seed, std::nullopt, "Game", {}) {}
  // The same on the simulated phone of `deviceFile` (none when empty), starting on the local day `today`.
  GameDriver(std::filesystem::path dataDir, const std::optional<std::filesystem::path>& deviceFile,
             engine::LocalDateTime today = kToday, std::uint64_t seed = 7)
      : GameDriver(std::move(dataDir), Folder::kept, seed, deviceFile, "Game", {}, today) {}
  // Everything spelled out.
  GameDriver(std::filesystem::path dataDir, Folder folder, std::uint64_t seed,
             const std::optional<std::filesystem::path>& deviceFile, const std::string& scene,
             const std::filesystem::path& assets, engine::LocalDateTime today = kToday, ScreenSize screen = {})
      : screen_(screen),
        ownsDir_(folder == Folder::removed),
        dataDir_(std::move(dataDir)),
        seed_(seed),
        deviceFile_(deviceFile),
        scene_(scene),
        assets_(assets.empty() ? std::filesystem::path(TESSERA_BINARY_DIR) / "assets" : assets) {
    std::filesystem::create_directories(dataDir_);
    Start(today);
  }
  ~GameDriver() {
    Stop();
    std::error_code ec;
    if (ownsDir_) std::filesystem::remove_all(dataDir_, ec);
  }
  GameDriver(const GameDriver&) = delete;
  GameDriver& operator=(const GameDriver&) = delete;

  // A new run on the same save store, as after the player restarts the app.
  void Restart(engine::LocalDateTime today = kToday) {
    Stop();
    Start(today);
  }
  // Ends the run, so that everything it saved is on disk; only Restart() brings it back.
  void Stop() {
    player_.reset();
    world_.reset();
    clock_ = nullptr;
    started_ = false;
  }

  // A folder of this process and test case, for a save store.
  static std::filesystem::path TempDir(const std::string& tag = "e2e") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "run";
    return std::filesystem::temp_directory_path() / ("tessera-" + tag + "-" + std::to_string(::getpid()) + "-" + name);
  }

  bool Started() const { return started_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  engine::World& World() { return *world_; }
  UIControl& Control() { return *UIControl::gUIControl(*world_); }
  UIGame& Game() { return *Control().uigame; }
  engine::ScriptPlayer& Player() { return *player_; }
  // The local clock of the run; it moves only when told to.
  engine::FixedLocalClock& Clock() { return *clock_; }
  void Frames(int n) { player_->Frames(n); }
  // Frames with no finger down, each as long as the real loop's longest (a slow phone's): timers and
  // tweens run out in fewer frames, and every frame runs the whole game as it would there.
  void IdleFrames(int n) {
    const double step = player_->Step();
    player_->SetStep(engine::kLongestFrame);
    Frames(n);
    player_->SetStep(step);
  }
  // Idle frames until at least `seconds` of game time have passed.
  void Wait(double seconds) { IdleFrames(int(std::ceil(seconds / engine::kLongestFrame - 1e-9))); }

  // Opens the game screen on a level and lets one frame pass, so the new pieces have started.
  bool Open(const std::string& mode, int chapter, int level) {
    const bool ok = OpenLevel(*world_, mode, chapter, level);
    Frames(1);
    return ok;
  }

  // Every dialog that is visible under the canvas.
  std::vector<std::string> VisibleDialogs() {
    std::vector<std::string> names;
    for (UIDialog* d : world_->FindObjectsOfType<UIDialog>()) names.push_back(d->Object().Name());
    return names;
  }

  // --- what is on the screen ---
  UIBlock* BoardCell(int column, int row) {
    const auto& columns = Game().mBlockBoardControl->blockColumnList();
    if (column < 1 || column > int(columns.size()) || row < 1 || row > int(columns[column - 1].size())) return nullptr;
    return columns[std::size_t(column - 1)][std::size_t(row - 1)];
  }
  std::vector<UIBlockContainer*> Pieces() { return Game().blockContainerList; }
  UIBlockContainer* Piece(int id) {
    for (UIBlockContainer* p : Pieces()) {
      if (p->id == id) return p;
    }
    return nullptr;
  }
  // The clip the game's sound effects played last.
  std::string LastSound() { return Control().showAudio ? Control().showAudio->ClipName() : std::string(); }

  // --- coordinates ---
  static engine::Vec2 ToCanvas(engine::Vec2 world) { return PlayMoves::ToCanvas(world); }
  static engine::Vec2 ToCanvas(const engine::SceneObject& o) { return PlayMoves::ToCanvas(o); }
  // A point that picks the piece up: its first cell, where it lies now.
  static engine::Vec2 Grip(const UIBlockContainer& piece) { return ToCanvas(piece.uiBlocksList.front()->Object()); }
  // Where the finger must be released so that, held, the piece's cell `cell` lies over `target`.
  static engine::Vec2 DropPoint(const UIBlockContainer& piece, const UIBlock& cell, const UIBlock& target) {
    return PlayMoves::DropPoint(piece, cell, target);
  }

  // --- the finger ---
  void Press(engine::Vec2 at) { Command(engine::ScriptCommand::Kind::Press, at); }
  void Release(engine::Vec2 at) { Command(engine::ScriptCommand::Kind::Release, at); }
  // Moves in `frames` equal steps from `from` to `to`, one frame each.
  void Move(engine::Vec2 from, engine::Vec2 to, int frames = 6) {
    for (int i = 1; i <= frames; ++i) {
      Command(engine::ScriptCommand::Kind::Move, engine::Vec2::Lerp(from, to, float(i) / float(frames)));
    }
  }
  void Drag(engine::Vec2 from, engine::Vec2 to, int frames = 6) {
    Press(from);
    Move(from, to, frames);
    Release(to);
  }
  // The same in screen pixels, for distances that must be exact.
  engine::Vec2 ScreenPoint(engine::Vec2 canvas) const { return player_->CanvasToScreen(canvas); }
  void PressPixel(engine::Vec2 px) {
    world_->Service<engine::Input>()->Press(px.x, px.y);
    Frames(1);
  }
  void MovePixel(engine::Vec2 px) {
    world_->Service<engine::Input>()->Move(px.x, px.y);
    Frames(1);
  }
  void ReleasePixel(engine::Vec2 px) {
    world_->Service<engine::Input>()->Release(px.x, px.y);
    Frames(1);
  }

  // Picks the piece up where it lies and holds it so that its first cell covers board cell
  // (column, row); returns where the finger is. Release() there to drop it.
  engine::Vec2 Hold(UIBlockContainer& piece, int column, int row, int frames = 6) {
    const UIBlock* target = BoardCell(column, row);
    const engine::Vec2 from = Grip(piece);
    const engine::Vec2 to = target ? DropPoint(piece, *piece.uiBlocksList.front(), *target) : from;
    Press(from);
    Move(from, to, frames);
    // The finger rests a frame: overlaps are found before the piece moves, so the preview catches up.
    Frames(1);
    return to;
  }
  // Drags the piece so that its first cell lands on board cell (column, row), and lets it go.
  void DragPieceTo(UIBlockContainer& piece, int column, int row, int frames = 6) {
    Release(Hold(piece, column, row, frames));
  }

  // --- moves: the same finger, named by piece and board cell instead of pixels ---
  std::optional<engine::Vec2> GripPoint(const UIBlockContainer& piece) { return PlayMoves::GripPoint(*world_, piece); }
  bool Place(int id, int column, int row, int turns = 0, int moveFrames = 6) {
    return PlayMoves::Place(*player_, id, column, row, turns, moveFrames);
  }
  UIDialog* TopDialog() { return PlayMoves::TopDialog(*world_); }
  bool Answer(const std::string& button = {}) { return PlayMoves::Answer(*player_, button); }

  // Where each board cell of the piece's own group lies, in the piece's cell order: the solution.
  std::vector<const UIBlock*> HomeCells(const UIBlockContainer& piece) {
    const auto& groups = Game().blockCombinationInBoardList;
    if (piece.id < 1 || std::size_t(piece.id) > groups.size()) return {};
    return {groups[std::size_t(piece.id - 1)].begin(), groups[std::size_t(piece.id - 1)].end()};
  }

 private:
  void Start(engine::LocalDateTime today) {
    world_ = std::make_unique<engine::World>(seed_);
    GameOptions options;
    options.runtime.headless = true;
    options.runtime.width = screen_.width;
    options.runtime.height = screen_.height;
    options.dataDir = dataDir_;
    options.assets = assets_;
    options.seed = seed_;
    auto clock = std::make_unique<engine::FixedLocalClock>(today);
    clock_ = clock.get();
    options.clock = std::move(clock);
    options.deviceFile = deviceFile_;
    options.scene = scene_;
    started_ = StartGame(*world_, std::move(options));
    player_ = std::make_unique<engine::ScriptPlayer>(*world_, kStep);
    Frames(1);  // the controller starts on the first frame
  }
  void Command(engine::ScriptCommand::Kind kind, engine::Vec2 at) {
    engine::ScriptCommand c;
    c.kind = kind;
    c.at = at;
    player_->Play(c);
  }

  ScreenSize screen_;
  bool ownsDir_;
  std::filesystem::path dataDir_;
  std::uint64_t seed_;
  std::optional<std::filesystem::path> deviceFile_;
  std::string scene_;
  std::filesystem::path assets_;
  engine::FixedLocalClock* clock_ = nullptr;  // the run's own, gone with its world
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::ScriptPlayer> player_;
  bool started_ = false;
};

}  // namespace tessera::e2e
