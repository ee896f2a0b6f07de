/*
 * Fits a world with the services it needs to run, then drives it frame by frame in a window or
 * headless. InstallRuntime comes first, because the loops look up the camera, input and renderer
 * it provides. RunWindowLoop steps the world by measured time, while ScriptPlayer steps it by a
 * fixed amount and feeds it scripted input; RunHeadless and RunWindowScript wrap that player and
 * turn its outcome into a return code. SaveScreenshot and DumpScene record the state of the world,
 * and the dump's canvas positions use the units script commands take, so a dumped centre can be
 * tapped as it stands.
 */
#include "engine/driver/Runtime.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/driver/OptionFile.h"
#include "engine/driver/ScriptVerbs.h"
#include "engine/input/Clipboard.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenMapping.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AppTask.h"
#include "engine/platform/LinkOpener.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/WindowRenderer.h"
#include "engine/scene/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenInsets.h"
#include "engine/uigfx/Image.h"
#include "engine/uigfx/Text.h"

namespace engine {

namespace {
// About half a second at 60 frames a second, so a short pause between two animations does not slow
// the loop.
constexpr int kStillFramesBeforeNap = 30;
constexpr double kNapSeconds = 0.1;  // at most kLongestFrame, or timers would fall behind
}  // namespace

// The asset store and the key-value store must be in the world before this call: the audio device,
// the default font and the pause listener are set up from what is found here. Services guarded by
// an if keep an instance the caller provided earlier.
void InstallRuntime(World& world, const RuntimeOptions& options) {
  // Each side falls back on its own: a headless run asked for width 1080 and height 0 gets 1080 x
  // 1280. Both default sizes have the same 9:16 shape (720/1280 = 450/800 = 0.5625).
  const int width = options.width > 0 ? options.width : (options.headless ? 720 : 450);
  const int height = options.height > 0 ? options.height : (options.headless ? 1280 : 800);
  Camera* camera = world.Provide(std::make_unique<Camera>(width, height));
  if (!world.Service<ScreenInsets>()) world.Provide(std::make_unique<ScreenInsets>());
  if (!world.Service<AppLifecycle>()) world.Provide(std::make_unique<AppLifecycle>());
  auto mapping = std::make_unique<ScreenMapping>();
  // Holds a plain pointer to the camera the world owns, so replacing or removing that camera would
  // leave the mapping pointing at nothing.
  mapping->screenToWorld = [camera](Vec2 pixel) { return camera->ScreenToWorld(pixel); };
  world.Provide(std::move(mapping));
  Input& input = Input::Install(world);
  if (!world.Service<Clipboard>()) world.Provide(std::make_unique<Clipboard>());
  // Must agree with the size the camera was built with; RunWindowLoop keeps the two in step when
  // the window is resized.
  input.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
  EventSystem::Install(world);
  Physics::Install(world);
  // Headless runs are silent anyway; a device would only cost its thread and, on a machine without
  // sound, the driver's complaints. A page opens its output on the first touch (BrowserLoop).
#ifdef __EMSCRIPTEN__
  constexpr AudioDevice::Start kWindowAudio = AudioDevice::Start::OnRequest;
#else
  constexpr AudioDevice::Start kWindowAudio = AudioDevice::Start::Now;
#endif
  world.Provide(std::make_unique<AudioDevice>(world.Service<AssetStore>(),
                                              options.headless ? AudioDevice::Start::Never : kWindowAudio));
  if (world.Service<KeyValueStore>()) {
    // A paused app may be killed without another word: everything saved so far goes to disk first.
    world.Service<AppLifecycle>()->AddListener([&world](bool paused) {
      // The store is looked up again at each pause rather than captured, so the listener holds no
      // pointer to it. Resuming (paused is false) writes nothing.
      if (KeyValueStore* store = world.Service<KeyValueStore>(); store && paused) store->Flush();
    });
  }
  const PlatformKind platform = options.headless ? PlatformKind::Headless : PlatformKind::Desktop;
  if (!world.Service<LinkOpener>()) world.Provide(LinkOpener::ForPlatform(platform));
  if (!world.Service<AppTask>()) world.Provide(std::make_unique<AppTask>(platform));

  std::unique_ptr<Renderer> renderer;
  if (options.headless) {
    renderer = std::make_unique<HeadlessRenderer>(width, height);
    renderer->drawEveryFrame = options.drawHeadlessFrames;
  } else {
    WindowOptions window;
    window.title = options.title;
    window.width = width;
    window.height = height;
    renderer = std::make_unique<WindowRenderer>(window);
  }
  // Has to come before the move below, which leaves this pointer empty.
  if (AssetStore* assets = world.Service<AssetStore>()) renderer->SetDefaultFont(assets->FontPath());
  // Registered under the base type, so Service<Renderer>() finds either kind; the window loops get
  // the concrete one back with a dynamic_cast.
  world.Provide<Renderer>(std::move(renderer));
  Renderer::Install(world);
}

namespace {
// The app left (AppTask::MoveToBack on a platform without a background): the frame loops stop.
bool AppQuitRequested(const World& world) {
  // A world without an AppTask never asks to quit.
  const auto* task = world.Service<AppTask>();
  return task && task->QuitRequested();
}
}  // namespace

// Runs until the window is closed or the app asks to quit, or for `frames` frames when that is
// above zero. Returns 0, or 1 when there is no usable window or the screenshot fails. The camera
// and input are used without a null check, so InstallRuntime must have run.
int RunWindowLoop(World& world, int frames, const std::optional<std::filesystem::path>& screenshot) {
  auto* window = dynamic_cast<WindowRenderer*>(world.Service<Renderer>());
  Input* input = world.Service<Input>();
  Camera* camera = world.Service<Camera>();
  if (!window || !window->Ok()) {
    spdlog::error("No window to run in");
    return 1;
  }
  std::uint64_t last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  int stillFrames = 0;  // frames in a row that drew nothing new and had no event
  for (int frame = 1; frames <= 0 || frame <= frames; ++frame) {
    bool running = true;
    bool anyEvent = false;
    SDL_Event event;
    // Drains the whole queue before the step, so input that arrived since the last frame acts in
    // this one. A quit event only clears the flag: the remaining events are still handled and the
    // world gets one last step.
    while (SDL_PollEvent(&event)) {
      anyEvent = true;
      if (event.type == SDL_QUIT) running = false;
      window->HandleEvent(event, world);
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        camera->SetViewport(event.window.data1, event.window.data2);
        input->SetScreenSize({static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)});
      }
      input->HandleEvent(event);
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // A long stall (a debugger, a dragged window) must not fast-forward the game.
    const double dt = std::min(static_cast<double>(now - last) / frequency, kLongestFrame);
    last = now;
    world.Step(dt);
    // Checked after the step, since the step itself may be what makes the app ask to quit.
    if (!running || AppQuitRequested(world)) break;
    // Reads as (anyEvent || !skipped) ? 0 : stillFrames + 1: a single event or drawn frame starts
    // the count again.
    stillFrames = anyEvent || !window->LastFrameStats().skipped ? 0 : stillFrames + 1;
    // A still screen (the home screen after its opening, a dialog waiting for a tap) needs no 60 frames a
    // second: it wakes for the next event, or a few times a second for timers and polled work.
    const double budget = stillFrames >= kStillFramesBeforeNap ? kNapSeconds : world.Clock().TargetFrameTime();
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
    // With a null event SDL leaves what woke it in the queue, so the poll at the top of the next
    // frame still sees it. The wait is cut to whole milliseconds: a budget of 0.1 s with 0.0045 s
    // spent waits 95 ms. An event ends it early, which is why dt is measured and not assumed.
    if (spent < budget) SDL_WaitEventTimeout(nullptr, static_cast<int>((budget - spent) * 1000));
  }
  if (screenshot && !SaveScreenshot(world, *screenshot)) return 1;
  return 0;
}

// Draws the world as it stands without stepping it, so taking a screenshot does not move the
// game's time on.
bool SaveScreenshot(World& world, const std::filesystem::path& file) {
  Renderer* renderer = world.Service<Renderer>();
  if (!renderer) {
    spdlog::error("No renderer to take the screenshot {}", file.string());
    return false;
  }
  // Opening a FIFO to write would wait for a reader forever; a folder or a device is no picture.
  if (const std::string why = OptionFileWriteProblem(file); !why.empty()) {
    spdlog::error("The screenshot {} cannot be written: {}", file.string(), why);
    return false;
  }
  // A window's back buffer after a flip holds nothing reliable, and a headless frame may not have been
  // drawn at all: draw the frame again to read it.
  renderer->Invalidate();
  renderer->RenderFrame(world);
  return renderer->SaveFrame(file);
}

Vec2 ScriptPlayer::CanvasToScreen(Vec2 canvas) const {
  const Camera* camera = world_.Service<Camera>();
  // Script points count from the canvas's top-left corner with y down, the camera's from its
  // centre with y up: (0, 0) becomes (-kCanvasWidth / 2, kCanvasHeight / 2). WorldToScript makes
  // the same shift the other way.
  const Vec2 centred{canvas.x - Camera::kCanvasWidth / 2, Camera::kCanvasHeight / 2 - canvas.y};
  return camera ? camera->CanvasToScreen(centred) : canvas;
}

// Stops early when the app asks to quit or the hook returns false. The hook runs after each step,
// so the frame in which it says stop has already been played.
void ScriptPlayer::Frames(int n) {
  for (int i = 0; i < n && !stopped_; ++i) {
    // The game left (the quit window's exit): nothing runs after that frame.
    if (AppQuitRequested(world_)) break;
    world_.Step(step_);
    if (hook_ && !hook_()) stopped_ = true;
  }
  // Also reached when n is 0, so a quit request made outside a step is noticed here too.
  if (AppQuitRequested(world_) || stopped_) quit_ = true;
}

// False means a command failed. A script cut short by a quit or by the frame hook still returns
// true, so a caller that cares about the hook has to ask Stopped() as well.
bool ScriptPlayer::Play(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& c : commands) {
    if (!Play(c)) return false;
    if (quit_ || AppQuitRequested(world_)) break;
  }
  return true;
}

bool ScriptPlayer::Play(const ScriptCommand& c) {
  if (stopped_) return true;
  Input* input = world_.Service<Input>();
  if (!input) {
    spdlog::error("Script line {}: the world has no input", c.line);
    return false;
  }
  const Vec2 at = CanvasToScreen(c.at);
  switch (c.kind) {
    case ScriptCommand::Kind::Press:
      input->Press(at.x, at.y);
      Frames(1);
      break;
    case ScriptCommand::Kind::Move:
      input->Move(at.x, at.y);
      Frames(1);
      break;
    case ScriptCommand::Kind::Release:
      input->Release(at.x, at.y);
      Frames(1);
      break;
    case ScriptCommand::Kind::Tap:
      input->Press(at.x, at.y);
      // The frame between press and release lets the world see the finger down in one step and up
      // in the next.
      Frames(1);
      input->Release(at.x, at.y);
      Frames(1);
      break;
    case ScriptCommand::Kind::Drag: {
      input->Press(at.x, at.y);
      Frames(1);
      for (int i = 1; i <= c.frames; ++i) {
        // Interpolates in canvas units and converts each point anew, so a camera that changes
        // during the drag is followed. With frames = 4 the moves land at 1/4, 2/4, 3/4 and the end
        // itself; with 0 there are no moves, and the release at the target follows the press.
        const Vec2 p = CanvasToScreen(Vec2::Lerp(c.at, c.to, static_cast<float>(i) / static_cast<float>(c.frames)));
        input->Move(p.x, p.y);
        Frames(1);
      }
      const Vec2 end = CanvasToScreen(c.to);
      input->Release(end.x, end.y);
      Frames(1);
      break;
    }
    case ScriptCommand::Kind::Back:
      input->Back();
      Frames(1);
      break;
    case ScriptCommand::Kind::Type:
      input->TypeText(c.text);
      Frames(1);
      break;
    case ScriptCommand::Kind::Key:
      input->PressKey(c.key);
      Frames(1);
      break;
    case ScriptCommand::Kind::WaitSeconds:
      // Rounds up so that at least the asked time passes: 0.25 s at a step of 0.1 s is 2.5 and
      // runs 3 frames. The small subtraction absorbs division noise, so 3.0000000000000004 gives 3
      // frames and not 4.
      Frames(static_cast<int>(std::ceil(c.seconds / step_ - 1e-9)));
      break;
    case ScriptCommand::Kind::WaitFrames:
      Frames(c.frames);
      break;
    case ScriptCommand::Kind::Screenshot: {
      if (!SaveScreenshot(world_, c.path)) {
        spdlog::error("Script line {}: cannot write the screenshot {}", c.line, c.path);
        return false;
      }
      break;
    }
    case ScriptCommand::Kind::Dump: {
      // Checked before the stream is opened, since opening a FIFO for writing would wait for a
      // reader.
      if (const std::string why = OptionFileWriteProblem(c.path); !why.empty()) {
        spdlog::error("Script line {}: cannot write the scene dump {}: {}", c.line, c.path, why);
        return false;
      }
      std::ofstream out(c.path, std::ios::binary);
      out << DumpScene(world_);
      // The stream remembers an earlier failure, so this one test covers a file that did not open
      // as well as text that could not be written out.
      if (!out.flush()) {
        spdlog::error("Script line {}: cannot write the scene dump {}", c.line, c.path);
        return false;
      }
      break;
    }
    case ScriptCommand::Kind::Quit:
      // Only marks the end: this command succeeds, and the list version of Play leaves its loop
      // afterwards.
      quit_ = true;
      break;
    case ScriptCommand::Kind::Verb: {
      const ScriptVerbs* verbs = world_.Service<ScriptVerbs>();
      // The emptiness test guards front(), and a verb found here therefore means there is at least
      // one word, which the begin() + 1 below relies on.
      const ScriptVerbs::Verb* verb = verbs && !c.words.empty() ? verbs->Find(c.words.front()) : nullptr;
      if (!verb || !verb->handler) {
        spdlog::error("Script line {}: no game command '{}'", c.line, c.words.empty() ? "" : c.words.front());
        return false;
      }
      // The handler gets the words after the command's name, and this player, through which it can
      // run frames or further commands itself.
      if (!verb->handler({c.words.begin() + 1, c.words.end()}, *this)) {
        std::string line;
        for (const std::string& w : c.words) line += (line.empty() ? "" : " ") + w;
        spdlog::error("Script line {}: '{}' failed", c.line, line);
        return false;
      }
      break;
    }
  }
  return true;
}

namespace {

// Four plain numbers in braces become a JSON array, [r, g, b, a].
nlohmann::ordered_json ColorJson(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Texts typed by a player or read from a file may hold any bytes, and the JSON writer throws on bytes
// that are not UTF-8: each such byte is written as the four characters \xNN instead.
std::string EscapeInvalidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = byte(i);
    // The lead byte gives the sequence's length. Zero marks a byte that cannot start one: a stray
    // continuation byte, 0xC0, 0xC1, or anything above 0xF4.
    std::size_t len = c < 0x80                 ? 1
                      : c >= 0xC2 && c <= 0xDF ? 2
                      : c >= 0xE0 && c <= 0xEF ? 3
                      : c >= 0xF0 && c <= 0xF4 ? 4
                                               : 0;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    const unsigned char lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    // The length is tested against the end of the text first, and the loop runs only while ok
    // holds, so a sequence cut off at the end is never read past.
    bool ok = len > 0 && i + len <= text.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      const unsigned char b = byte(i + k);
      ok = k == 1 ? b >= lo && b <= hi : b >= 0x80 && b <= 0xBF;
    }
    if (!ok) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      // Only the lead byte is replaced, and the scan resumes at the next one. For the bytes C3 28,
      // 0x28 is no continuation byte, so \xC3 is written (C3 >> 4 is 12, C3 & 15 is 3) and 28 is
      // then kept as an ordinary "(".
      out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
      len = 1;
    } else {
      out.append(text, i, len);
    }
    i += len;
  }
  return out;
}

// Script coordinates: canvas units from the top-left corner, y down.
Vec2 WorldToScript(Vec2 world) {
  // The camera plays no part here: the world's origin always maps to the middle of the canvas.
  const Vec2 canvas = world * Camera::kCanvasUnitsPerWorldUnit;
  return {canvas.x + Camera::kCanvasWidth / 2, Camera::kCanvasHeight / 2 - canvas.y};
}

// To a hundredth of a canvas unit, as a script writer reads them: float noise such as 50.00006 says nothing.
nlohmann::ordered_json Units(std::initializer_list<float> values) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  // Rounding happens in double, so a value prints briefly: 50.00006 becomes 5000.006, then 5000,
  // then 50. Done in float, 0.1 would print with a tail of stray digits.
  for (float v : values) out.push_back(std::round(static_cast<double>(v) * 100) / 100);
  return out;
}

// Keys appear in the order they are set here. Inactive objects are dumped as well; "visible" says
// that the object and its parents are active, not that it lies on the screen.
nlohmann::ordered_json DumpObject(const SceneObject& o) {
  nlohmann::ordered_json j;
  j["name"] = EscapeInvalidUtf8(o.Name());
  j["active"] = o.ActiveSelf();
  j["visible"] = o.ActiveInHierarchy();
  const Vec2 world = o.WorldPosition();
  j["world"] = {world.x, world.y};
  const Vec2 pivot = WorldToScript(world);
  j["canvas"] = Units({pivot.x, pivot.y});
  if (o.HasRect()) {
    const Vec2 scale = o.WorldScale() * Camera::kCanvasUnitsPerWorldUnit;
    const Vec2 size = o.RectSize().Scaled(scale);
    j["size"] = Units({size.x, size.y});
    // The pivot may lie on an edge (a list item's top): the centre is where a tap hits the object.
    const Vec2 min = o.RectMin();
    const Vec2 extent = o.RectSize();
    const Vec2 corners[] = {WorldToScript(o.LocalToWorld(min)), WorldToScript(o.LocalToWorld(min + extent)),
                            WorldToScript(o.LocalToWorld({min.x + extent.x, min.y})),
                            WorldToScript(o.LocalToWorld({min.x, min.y + extent.y}))};
    // WorldToScript flips y, so the lowest corner in the world has the largest script y. Taking
    // the extremes over all four corners keeps width and height from going negative, however the
    // object is turned or mirrored.
    Vec2 low = corners[0];
    Vec2 high = corners[0];
    for (const Vec2& c : corners) {
      low = {std::min(low.x, c.x), std::min(low.y, c.y)};
      high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    j["rect"] = Units({low.x, low.y, high.x - low.x, high.y - low.y});
    const Vec2 centre = WorldToScript(o.LocalToWorld(min + extent * 0.5f));
    j["centre"] = Units({centre.x, centre.y});
  }
  for (const auto& c : o.Components()) {
    // Objects with several images or several texts show the last of each, because a later one
    // overwrites the same keys.
    if (auto* image = dynamic_cast<const Image*>(c.get())) {
      j["sprite"] = EscapeInvalidUtf8(image->SpriteName());
      j["color"] = ColorJson(image->color);
    } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
      j["text"] = EscapeInvalidUtf8(text->GetText());
      j["textColor"] = ColorJson(text->color);
    }
  }
  if (!o.Components().empty()) {
    nlohmann::ordered_json types = nlohmann::ordered_json::array();
    for (const auto& c : o.Components()) types.push_back(std::string(c->TypeName()));
    j["components"] = std::move(types);
  }
  if (o.ChildCount() > 0) {
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const auto& child : o.Children()) children.push_back(DumpObject(*child));
    j["children"] = std::move(children);
  }
  return j;
}

}  // namespace

// The world's root is not listed itself, only its children and what hangs below them; a world
// without objects gives an empty array.
std::string DumpScene(World& world) {
  nlohmann::ordered_json roots = nlohmann::ordered_json::array();
  for (const auto& child : world.Root().Children()) roots.push_back(DumpObject(*child));
  return roots.dump(1);
}

// Returns 0 on success, 1 when a command or the screenshot fails, and 2 when the script cannot be
// loaded. The script is parsed whole before its first command runs, so a mistake on the last line
// stops the run before anything has happened.
int RunHeadless(World& world, const HeadlessRun& run) {
  ScriptPlayer player(world, run.step);
  if (run.script) {
    const ScriptParse parsed = LoadScript(*run.script, world.Service<ScriptVerbs>());
    if (!parsed.ok()) {
      spdlog::error("Script {}", parsed.error);
      return 2;
    }
    if (!player.Play(parsed.commands)) return 1;
  } else {
    player.Frames(run.frames);
  }
  if (run.screenshot && !SaveScreenshot(world, *run.screenshot)) return 1;
  return 0;
}

// Plays a script in a real window with the return codes of RunHeadless, plus 1 when the window is
// closed midway. The world still advances by run.step a frame; the hook only paces the frames for
// someone watching.
int RunWindowScript(World& world, const HeadlessRun& run) {
  auto* window = dynamic_cast<WindowRenderer*>(world.Service<Renderer>());
  Input* input = world.Service<Input>();
  if (!window || !window->Ok() || !input || !run.script) {
    spdlog::error("No window to play the script in");
    return 1;
  }
  const ScriptParse parsed = LoadScript(*run.script, world.Service<ScriptVerbs>());
  if (!parsed.ok()) {
    spdlog::error("Script {}", parsed.error);
    return 2;
  }
  ScriptPlayer player(world, run.step);
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  std::uint64_t frameStart = SDL_GetPerformanceCounter();
  player.SetFrameHook([&] {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) open = false;
      // The user's own mouse and keys are dropped so they cannot disturb the script, and focus
      // changes are kept from the window renderer. Other window events, such as a resize, pass
      // through.
      if (event.type != SDL_WINDOWEVENT || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        continue;
      }
      window->HandleEvent(event, world);
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        input->SetScreenSize({static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)});
      }
    }
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
    const double budget = world.Clock().TargetFrameTime();
    // Whole milliseconds only: a budget of 0.0167 s with 0.005 s spent delays 11 ms.
    if (spent < budget) SDL_Delay(static_cast<std::uint32_t>((budget - spent) * 1000));
    frameStart = SDL_GetPerformanceCounter();
    return open;
  });
  if (!player.Play(parsed.commands)) return 1;
  // Play returns true when the hook stopped it, so a closed window has to be told apart here. A
  // game that quits by itself is no error and goes on to the screenshot.
  if (player.Stopped()) {
    spdlog::error("The window was closed before the script {} ended", run.script->string());
    return 1;
  }
  if (run.screenshot && !SaveScreenshot(world, *run.screenshot)) return 1;
  return 0;
}

}  // namespace engine
