#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/driver/Script.h"

namespace engine {

class World;

// The longest frame the real-time loops step: a slower frame is counted as this long, so timers and
// tweens never jump further in one frame than on a slow phone.
inline constexpr double kLongestFrame = 0.1;

struct RuntimeOptions {
  bool headless = false;
  std::string title = "Tessera";
  int width = 0;  // 0: 720 x 1280 headless, 450 x 800 for a window
  int height = 0;
  bool drawHeadlessFrames = false;  // headless frames are otherwise drawn only for screenshots
};

// Gives a world everything the engine offers a game: camera and screen mapping, input, UI events,
// physics, sound and a renderer (a window, or an offscreen surface when headless). Expects the
// AssetStore service to be there already.
void InstallRuntime(World& world, const RuntimeOptions& options);

// Runs frames in real time at the clock's target frame rate until the window is closed, or for
// `frames` frames when that is positive, then saves `screenshot` if given. Returns the exit code.
int RunWindowLoop(World& world, int frames = 0, const std::optional<std::filesystem::path>& screenshot = {});

// Runs a script (or, without one, `frames` frames) at a fixed step. Returns the exit code: 0; 2 when
// the script cannot be read or does not parse (nothing of it runs then); 1 when a command or the
// final screenshot fails.
struct HeadlessRun {
  std::optional<std::filesystem::path> script;
  int frames = 1;
  double step = 1.0 / 60.0;
  std::optional<std::filesystem::path> screenshot;  // written after the run
};
int RunHeadless(World& world, const HeadlessRun& run);

// Plays `run.script` in the window, a frame at a time at the clock's frame rate but each with the fixed
// step, so that it plays exactly as it would headless; the mouse, the keys and the window's focus are
// not the script's and are left out meanwhile. Exit codes as RunHeadless's, and 1 when the window is
// closed before the script ends.
int RunWindowScript(World& world, const HeadlessRun& run);

// Plays parsed commands on a world one frame per input command. Usable from tests.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(World& world, double step = 1.0 / 60.0) : world_(world), step_(step) {}

  // False, with the reason logged, when a command fails (a screenshot or dump that cannot be written).
  bool Play(const std::vector<ScriptCommand>& commands);
  bool Play(const ScriptCommand& command);
  void Frames(int n);
  // The game time of each frame from now on, at most kLongestFrame as in the real loops.
  void SetStep(double step) { step_ = step < 0 ? 0 : step > kLongestFrame ? kLongestFrame : step; }
  double Step() const { return step_; }
  bool Quit() const { return quit_; }
  // Called after every frame the player runs; false stops the script there, and every command after
  // it does nothing.
  void SetFrameHook(std::function<bool()> hook) { hook_ = std::move(hook); }
  bool Stopped() const { return stopped_; }
  World& GetWorld() const { return world_; }

  // Canvas coordinates of a script (top-left origin, y down) to screen pixels.
  Vec2 CanvasToScreen(Vec2 canvas) const;

 private:
  World& world_;
  double step_;
  bool quit_ = false;
  bool stopped_ = false;
  std::function<bool()> hook_;
};

// Draws the current scene (unless the renderer draws every frame anyway) and writes it as PNG.
bool SaveScreenshot(World& world, const std::filesystem::path& file);

// The scene as JSON: every object with its name, activity, world position, position in script
// coordinates, size, and the sprite, colour and text of its graphics.
std::string DumpScene(World& world);

}  // namespace engine
