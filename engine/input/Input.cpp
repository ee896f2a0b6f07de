/*
 * Collects SDL events and scripted calls in one queue and plays that queue into the touch,
 * mouse-button, back-key and text state that a game reads during a frame. HandleEvent and the
 * scripted calls just append to the queue, apart from a window resize, which takes effect at once.
 * BeginFrame first ages what the last frame left, then hands the queued events to Apply in the
 * order they came. Apply can decline an event; that ends the frame's input, and the event waits at
 * the head of the queue for the next BeginFrame.
 */
#include "engine/input/Input.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "engine/scene/World.h"

namespace engine {

namespace {

// Held keys repeat, so a long press on backspace keeps deleting.
std::optional<EditKey> KeyOf(const SDL_Keysym& key) {
  // With Ctrl or Cmd held, the four letters are the whole set: Ctrl+Left or Ctrl+Backspace gives
  // nothing rather than acting as the plain key.
  if ((key.mod & (KMOD_CTRL | KMOD_GUI)) != 0) {
    switch (key.sym) {
      case SDLK_a:
        return EditKey::SelectAll;
      case SDLK_c:
        return EditKey::Copy;
      case SDLK_v:
        return EditKey::Paste;
      case SDLK_x:
        return EditKey::Cut;
      default:
        return std::nullopt;
    }
  }
  switch (key.sym) {
    case SDLK_BACKSPACE:
      return EditKey::Backspace;
    case SDLK_DELETE:
      return EditKey::Delete;
    case SDLK_LEFT:
      return EditKey::Left;
    case SDLK_RIGHT:
      return EditKey::Right;
    case SDLK_HOME:
      return EditKey::Home;
    case SDLK_END:
      return EditKey::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return EditKey::Enter;
    default:
      return std::nullopt;
  }
}

// A touch in one of these phases is in its last frame; the next BeginFrame removes it.
bool Over(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// SDL numbers buttons 1 left, 2 middle, 3 right; we follow the usual 0 left, 1 right, 2 middle.
int ButtonIndex(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      // Further buttons have no slot in the state arrays, and HandleEvent drops them on this
      // negative index.
      return -1;
  }
}

}  // namespace

// The match is exact and case-sensitive: "ctrl+a" is found, "Ctrl+A" is not.
std::optional<EditKey> EditKeyFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, EditKey> kNames[] = {
      {"backspace", EditKey::Backspace}, {"delete", EditKey::Delete},    {"left", EditKey::Left},
      {"right", EditKey::Right},         {"home", EditKey::Home},        {"end", EditKey::End},
      {"enter", EditKey::Enter},         {"ctrl+a", EditKey::SelectAll}, {"ctrl+c", EditKey::Copy},
      {"ctrl+v", EditKey::Paste},        {"ctrl+x", EditKey::Cut}};
  for (const auto& [n, k] : kNames) {
    if (n == name) return k;
  }
  return std::nullopt;
}

Input& Input::Install(World& world) {
  // A repeated call must not register BeginFrame again: a second run in the same frame would turn
  // Began into Stationary before a game saw it.
  if (Input* existing = world.Service<Input>()) return *existing;
  Input* input = world.Provide(std::make_unique<Input>());
  world.AddSystem(FramePhase::Input, [input](World&) { input->BeginFrame(); });
  return *input;
}

void Input::BeginFrame() {
  // Finished touches go before the queue is applied, because Apply keeps a new TouchDown waiting
  // while an ended touch with the same finger id is still listed.
  std::erase_if(touches_, [](const Touch& t) { return Over(t.phase); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  down_.fill(false);
  up_.fill(false);
  back_ = false;
  mouseMoved_ = false;
  pressClaimed_ = false;
  edits_.clear();

  // Stops at the first event that has to wait instead of skipping it, so order is kept. Press and
  // Release at one spot queue six events: frame one applies the button down, the touch down and
  // two moves that change nothing, then stops at the button's release; frame two applies both
  // releases.
  std::size_t applied = 0;
  while (applied < pending_.size() && Apply(pending_[applied])) ++applied;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
}

void Input::MoveTouch(Touch& t, Vec2 to) {
  if (t.position == to) return;
  // Several moves in one frame add up: from x 10 to 14 and then to 20 gives a delta of 10.
  t.deltaPosition += to - t.position;
  t.position = to;
  // A move in the frame of the press keeps Began, or the start of the touch would go unseen.
  if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
}

void Input::MoveMouse(Vec2 to) {
  // A move to the same place does not count as one, so it does not hold back a release.
  if (mousePosition_ == to) return;
  mousePosition_ = to;
  mouseMoved_ = true;
}

// The pointer leads into touches_ and is good until a touch is added or removed.
Touch* Input::FindTouch(std::int64_t fingerId) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

// True means the event is finished with, even if it was dropped; false means it is applied again
// next frame, so whatever a branch changed before returning false must suit that second run.
bool Input::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::TouchDown: {
      if (Touch* t = FindTouch(e.id)) return !Over(t->phase);  // a finger still down: a stray repeat
      Touch t;
      t.fingerId = e.id;
      t.phase = TouchPhase::Began;
      t.position = t.startPosition = e.position;
      touches_.push_back(t);
      return true;
    }
    case Kind::TouchMove: {
      Touch* t = FindTouch(e.id);
      // Moves without an open touch are dropped here; that is how a mouse hovering with no button
      // down makes no touch.
      if (t && !Over(t->phase)) MoveTouch(*t, e.position);
      return true;
    }
    case Kind::TouchUp:
    case Kind::TouchCancel: {
      Touch* t = FindTouch(e.id);
      // A lift with nothing to end counts as done; returning false would block the queue behind
      // it.
      if (!t || Over(t->phase)) return true;
      // The world sees what lies under the finger a step after it moves: a lift waits for the frame
      // after the last move, so that it is judged where the finger was let go.
      if (t->phase != TouchPhase::Stationary) return false;
      // With the touch resting at x 100 and the lift at 130, this frame shows Moved with a delta
      // of 30; on the next run the positions agree and the touch ends.
      if (t->position != e.position) {  // a lift away from the last move is first a move there
        MoveTouch(*t, e.position);
        return false;
      }
      t->phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case Kind::MouseDown: {
      const auto b = static_cast<std::size_t>(e.id);
      // A press waits out the frame of the same button's release, as a release waits out the
      // press, so one frame does not show both edges.
      if (up_[b]) return false;
      MoveMouse(e.position);
      if (!held_[b]) held_[b] = down_[b] = true;
      return true;
    }
    case Kind::MouseUp: {
      // Waits like a finger's lift, so the left button and the touch it makes go up in the same frame.
      const auto b = static_cast<std::size_t>(e.id);
      if (down_[b] || mouseMoved_) return false;
      if (held_[b]) {
        held_[b] = false;
        up_[b] = true;
      }
      return true;
    }
    case Kind::MouseMove:
      MoveMouse(e.position);
      return true;
    case Kind::Back:
      // The taker is asked when the event is applied, inside BeginFrame, and not when the key
      // arrives.
      if (!backTaker_ || !backTaker_()) back_ = true;
      return true;
    case Kind::Edit:
      edits_.push_back(e.edit);
      return true;
    case Kind::CancelAll: {
      // All the checks come before any change, so a refusal leaves the state whole and this
      // frame's presses and moves are seen before they are canceled.
      for (const Touch& t : touches_) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) return false;
      }
      for (bool d : down_) {
        if (d) return false;
      }
      if (mouseMoved_) return false;
      for (Touch& t : touches_) {
        if (!Over(t.phase)) t.phase = TouchPhase::Canceled;
      }
      for (std::size_t b = 0; b < held_.size(); ++b) {
        if (held_[b]) {
          held_[b] = false;
          up_[b] = true;
        }
      }
      return true;
    }
  }
  return true;
}

void Input::MouseEvent(Kind kind, int button, Vec2 position, bool alsoTouch) {
  // Apply indexes the button arrays without a check and relies on this one.
  if (button < 0 || button >= kMouseButtons) return;
  // A release away from the last place is first a move there, for the button and its touch alike, so
  // that both go up in the same frame.
  if (kind == Kind::MouseUp) MouseEvent(Kind::MouseMove, 0, position, alsoTouch);
  Queue({kind, button, position});
  if (!alsoTouch) return;
  switch (kind) {
    case Kind::MouseDown:
      Queue({Kind::TouchDown, kMouseFinger, position});
      break;
    case Kind::MouseUp:
      Queue({Kind::TouchUp, kMouseFinger, position});
      break;
    case Kind::MouseMove:
      Queue({Kind::TouchMove, kMouseFinger, position});
      break;
    default:
      break;
  }
}

void Input::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int b = ButtonIndex(event.button.button);
      if (b < 0) return;
      const Vec2 p{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
      // Mouse events that SDL makes up from fingers would count the same finger twice.
      const bool realMouse = event.button.which != SDL_TOUCH_MOUSEID;
      // Mouse state follows the made-up events too; what they lack is the touch, as do the right
      // and middle buttons.
      MouseEvent(event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp, b, p, realMouse && b == 0);
      break;
    }
    case SDL_MOUSEMOTION: {
      const Vec2 p{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
      MouseEvent(Kind::MouseMove, 0, p, event.motion.which != SDL_TOUCH_MOUSEID);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // With a screen 720 pixels wide, a finger at 0.5 lands on x 360.
      const Vec2 p{event.tfinger.x * screenSize_.x, event.tfinger.y * screenSize_.y};
      const Kind kind = event.type == SDL_FINGERDOWN ? Kind::TouchDown
                        : event.type == SDL_FINGERUP ? Kind::TouchUp
                                                     : Kind::TouchMove;
      Queue({kind, static_cast<std::int64_t>(event.tfinger.fingerId), p});
      break;
    }
    case SDL_KEYDOWN:
      // A held back key counts once: its repeats go on to KeyOf, which knows neither Escape nor
      // AC_BACK.
      if (!event.key.repeat &&
          (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK ||
           event.key.keysym.sym == SDLK_AC_BACK)) {
        Back();
      } else if (const std::optional<EditKey> key = KeyOf(event.key.keysym)) {
        PressKey(*key);
      }
      break;
    case SDL_TEXTINPUT:
      TypeText(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // A release made while another window has the focus may not arrive here, so whatever is
        // down is ended now.
        Queue({Kind::CancelAll});
      } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        screenSize_ = {static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)};
      }
      break;
    default:
      break;
  }
}

void Input::Press(float x, float y) { MouseEvent(Kind::MouseDown, 0, {x, y}, true); }
void Input::Move(float x, float y) { MouseEvent(Kind::MouseMove, 0, {x, y}, true); }
void Input::Release(float x, float y) { MouseEvent(Kind::MouseUp, 0, {x, y}, true); }
void Input::Cancel() { Queue({Kind::CancelAll}); }
void Input::Back() { Queue({Kind::Back}); }
void Input::TypeText(std::string utf8) {
  if (!utf8.empty()) Queue({Kind::Edit, 0, {}, {std::nullopt, std::move(utf8)}});
}
void Input::PressKey(EditKey key) { Queue({Kind::Edit, 0, {}, {key, {}}}); }

// The reference leads into the list that BeginFrame changes; copy the touch to keep it beyond the
// frame.
const Touch& Input::GetTouch(int index) const {
  static const Touch kNone{};
  if (index < 0 || index >= TouchCount()) {
    spdlog::warn("Input: touch {} asked for, {} down; answering a canceled touch", index, TouchCount());
    return kNone;
  }
  return touches_[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && held_[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && down_[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && up_[static_cast<std::size_t>(button)];
}

}  // namespace engine
