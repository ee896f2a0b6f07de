#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Vec2.h"

union SDL_Event;

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The editing keys a text field understands; on desktop Ctrl (or Cmd) with A, C, V, X.
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, SelectAll, Copy, Paste, Cut };

// One thing typed in a frame: text (UTF-8) or an editing key, in the order they came.
struct TextEdit {
  std::optional<EditKey> key;  // empty for text
  std::string text;
};

// "backspace", "delete", "left", "right", "home", "end", "enter", "ctrl+a", "ctrl+c", "ctrl+v",
// "ctrl+x"; empty for any other name.
std::optional<EditKey> EditKeyFromName(std::string_view name);

struct Touch {
  std::int64_t fingerId = 0;
  TouchPhase phase = TouchPhase::Canceled;
  Vec2 position{};       // screen pixels, origin top-left, y down
  Vec2 deltaPosition{};  // movement since the previous frame
  Vec2 startPosition{};  // where the touch began
};

// Per-frame input state: touches with phases, mouse buttons, the back key.
//
// Events never change the state directly: SDL events and scripted calls are queued and applied at the
// start of the next frame (BeginFrame), so both produce exactly the same phases. A press and a release
// that arrive within one frame still give one frame of Began and one of Ended: the release waits. So
// does a release in the frame of a move: the finger's last place has a frame of its own before Ended,
// and a release away from the last place is first a move there.
class Input {
 public:
  static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle
  // The finger id under which the mouse's left button appears as a touch.
  static constexpr std::int64_t kMouseFinger = -1;

  // Provides the service and registers BeginFrame on FramePhase::Input, ahead of later Input systems.
  static Input& Install(World& world);

  // Ages last frame's phases and applies the queued events. Installed worlds call it in Step.
  void BeginFrame();

  // The program's event loop hands every SDL event in. Window size in pixels converts finger
  // coordinates, which SDL gives as fractions of the window.
  void HandleEvent(const SDL_Event& event);
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  Vec2 ScreenSize() const { return screenSize_; }

  // Scripted input for the headless driver and tests: the same path as the mouse of a desktop window,
  // so a Press/Move/Release drag gives Began, Moved..., Ended on touch 0 and the left mouse button.
  void Press(float x, float y);
  void Move(float x, float y);
  void Release(float x, float y);
  void Cancel();
  void Back();
  void TypeText(std::string utf8);
  void PressKey(EditKey key);

  // --- touches; touch 0 is the oldest finger still down ---
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // An out-of-range index is logged and answered with a canceled touch.
  const Touch& GetTouch(int index) const;
  // Touch 0 in any phase, or null.
  const Touch* FirstTouch() const { return touches_.empty() ? nullptr : &touches_.front(); }

  // --- mouse ---
  bool GetMouseButton(int button) const;      // held
  bool GetMouseButtonDown(int button) const;  // went down this frame
  bool GetMouseButtonUp(int button) const;    // went up this frame
  Vec2 MousePosition() const { return mousePosition_; }

  // --- back key (Escape, Android back) ---
  bool BackPressed() const { return back_; }
  // Something drawn over the whole game (a phone's full-screen ad) answers the back key before the
  // game: when `taker` returns true the key press is its own and BackPressed stays false. Null: none.
  void SetBackTaker(std::function<bool()> taker) { backTaker_ = std::move(taker); }

  // --- text typed and editing keys pressed this frame, for the focused text field ---
  const std::vector<TextEdit>& TextEdits() const { return edits_; }

  // The UI toolkit marks the press that began this frame as its own, so world taps skip it.
  void ClaimPress() { pressClaimed_ = true; }
  bool PressClaimed() const { return pressClaimed_; }

 private:
  enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove, Back, CancelAll, Edit };
  struct Event {
    Kind kind;
    std::int64_t id = 0;  // finger id, or mouse button
    Vec2 position{};
    TextEdit edit{};
  };

  void Queue(Event e) { pending_.push_back(e); }
  // False when the event would overwrite an edge already seen this frame; it then waits a frame.
  bool Apply(const Event& e);
  Touch* FindTouch(std::int64_t fingerId);
  static void MoveTouch(Touch& t, Vec2 to);
  void MoveMouse(Vec2 to);
  void MouseEvent(Kind kind, int button, Vec2 position, bool alsoTouch);

  std::vector<Event> pending_;
  std::vector<TextEdit> edits_;
  std::vector<Touch> touches_;
  std::array<bool, kMouseButtons> held_{};
  std::array<bool, kMouseButtons> down_{};
  std::array<bool, kMouseButtons> up_{};
  Vec2 mousePosition_{};
  Vec2 screenSize_{720, 1280};
  bool back_ = false;
  bool mouseMoved_ = false;  // this frame
  bool pressClaimed_ = false;
  std::function<bool()> backTaker_;
};

}  // namespace engine
