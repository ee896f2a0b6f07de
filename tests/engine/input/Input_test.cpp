#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;
using engine::World;

struct Frame {
  int touches;
  TouchPhase phase;
  Vec2 position;
  Vec2 delta;
};

// Copies the first touch into plain values, so a Frame can still be compared after later steps.
// With no touch it answers Canceled and a count of 0; a touch that was really cancelled shows the
// same phase, so only the count tells the two apart.
Frame Observe(const Input& in) {
  if (in.TouchCount() == 0) return {0, TouchPhase::Canceled, {}, {}};
  const auto& t = in.GetTouch(0);
  return {in.TouchCount(), t.phase, t.position, t.deltaPosition};
}

class InputTest : public ::testing::Test {
 protected:
  World world{1};
  // Needs `world` to be declared above it, since members are initialized in the order of their
  // declaration.
  Input& in = Input::Install(world);

  Frame Step() {
    world.Step(1.0 / 60);
    return Observe(in);
  }
};

TEST_F(InputTest, ScriptedDragGivesFingerPhasesInOrder) {
  in.Press(100, 200);
  Frame f = Step();
  EXPECT_EQ(f.phase, TouchPhase::Began);
  EXPECT_EQ(f.position, (Vec2{100, 200}));
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButton(0));

  f = Step();
  EXPECT_EQ(f.phase, TouchPhase::Stationary);
  EXPECT_FALSE(in.GetMouseButtonDown(0));

  in.Move(110, 200);
  in.Move(130, 190);  // two moves in one frame make one Moved with their sum
  f = Step();
  EXPECT_EQ(f.phase, TouchPhase::Moved);
  EXPECT_EQ(f.delta, (Vec2{30, -10}));
  EXPECT_EQ(in.MousePosition(), (Vec2{130, 190}));

  in.Release(130, 190);
  f = Step();
  EXPECT_EQ(f.phase, TouchPhase::Ended);
  EXPECT_EQ(f.position, (Vec2{130, 190}));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));

  f = Step();
  EXPECT_EQ(f.touches, 0);
  EXPECT_FALSE(in.GetMouseButtonUp(0));
}

TEST_F(InputTest, PressAndReleaseInOneFrameStillShowBothEdges) {
  in.Press(5, 5);
  in.Release(5, 5);
  in.Press(7, 7);  // a second tap queued behind them
  // Three events wait in the queue, but one frame can show one phase, so they spread over three
  // steps: Began, Ended, then Began for the second tap at (7, 7).
  EXPECT_EQ(Step().phase, TouchPhase::Began);
  EXPECT_EQ(Step().phase, TouchPhase::Ended);
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  const Frame f = Step();
  EXPECT_EQ(f.phase, TouchPhase::Began);
  EXPECT_EQ(f.position, (Vec2{7, 7}));
}

TEST_F(InputTest, SdlMouseAndScriptedPressAgree) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.which = 0;
  down.button.x = 100;
  down.button.y = 200;
  in.HandleEvent(down);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.which = 0;
  motion.motion.x = 120;
  motion.motion.y = 200;
  in.HandleEvent(motion);
  Frame f = Step();
  EXPECT_EQ(f.phase, TouchPhase::Began);
  EXPECT_EQ(f.position, (Vec2{120, 200}));
  EXPECT_EQ(in.GetTouch(0).startPosition, (Vec2{100, 200}));

  SDL_Event up = down;  // back where it went down: first a move there
  up.type = SDL_MOUSEBUTTONUP;
  in.HandleEvent(up);
  f = Step();
  EXPECT_EQ(f.phase, TouchPhase::Moved);
  EXPECT_EQ(f.delta, (Vec2{-20, 0}));
  EXPECT_TRUE(in.GetMouseButton(0));
  f = Step();
  EXPECT_EQ(f.phase, TouchPhase::Ended);
  EXPECT_EQ(f.position, (Vec2{100, 200}));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
}

// The world sees what lies under a finger one step after it moves, so a lift that comes with the last
// move, or away from it, is held back a frame: the finger's last place gets a frame of its own.
TEST_F(InputTest, ALiftInTheFrameOfAMoveWaitsAFrame) {
  in.SetScreenSize({720, 1280});
  auto finger = [&](Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 3;
    e.tfinger.x = at.x / 720;
    e.tfinger.y = at.y / 1280;
    in.HandleEvent(e);
  };
  struct Case {
    const char* what;
    bool fingerEvents;  // SDL's finger events; otherwise the scripted finger, which is also the left button
    bool moved;         // the frame's events begin with a move to where the finger is lifted
    bool canceled;      // the window lost focus instead
  };
  const Vec2 from{180, 320}, to{360, 640};  // exact as fractions of the screen
  const std::vector<Case> cases = {
      {"moved and lifted", false, true, false},
      {"lifted away from its last place", false, false, false},
      {"a finger moved and lifted", true, true, false},
      {"a finger lifted away from its last place", true, false, false},
      {"moved as the window lost focus", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fingerEvents ? finger(SDL_FINGERDOWN, from) : in.Press(from.x, from.y);
    Step();
    Step();
    if (c.moved) c.fingerEvents ? finger(SDL_FINGERMOTION, to) : in.Move(to.x, to.y);
    if (c.canceled) {
      in.Cancel();
    } else {
      c.fingerEvents ? finger(SDL_FINGERUP, to) : in.Release(to.x, to.y);
    }
    Frame f = Step();
    EXPECT_EQ(f.phase, TouchPhase::Moved);
    EXPECT_EQ(f.position, to);
    EXPECT_EQ(in.GetMouseButton(0), !c.fingerEvents);
    f = Step();
    EXPECT_EQ(f.phase, c.canceled ? TouchPhase::Canceled : TouchPhase::Ended);
    EXPECT_EQ(f.position, to);
    EXPECT_EQ(f.delta, (Vec2{}));
    EXPECT_EQ(in.GetMouseButtonUp(0), !c.fingerEvents) << "the button goes up with its touch";
    EXPECT_EQ(Step().touches, 0);
  }
}

TEST_F(InputTest, MouseMadeUpFromFingersIsNotASecondTouch) {
  // SDL gives finger positions as fractions of the window: 0.5 of 720 is 360 and 0.25 of 1280 is
  // 320, the very pixel the mouse event below reports.
  in.SetScreenSize({720, 1280});
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  in.HandleEvent(finger);
  SDL_Event synthetic{};
  synthetic.type = SDL_MOUSEBUTTONDOWN;
  synthetic.button.button = SDL_BUTTON_LEFT;
  // SDL puts this id on mouse events it makes from touches, which is how they can be told from a
  // real mouse.
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  synthetic.button.x = 360;
  synthetic.button.y = 320;
  in.HandleEvent(synthetic);
  const Frame f = Step();
  EXPECT_EQ(f.touches, 1);
  EXPECT_EQ(f.position, (Vec2{360, 320}));
  EXPECT_EQ(in.GetTouch(0).fingerId, 7);
  EXPECT_TRUE(in.GetMouseButton(0));
}

TEST_F(InputTest, BackKeyIsOneFrameEdge) {
  for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = code;
    in.HandleEvent(key);
    key.key.repeat = 1;  // held keys repeat; only the first press counts
    in.HandleEvent(key);
    Step();
    EXPECT_TRUE(in.BackPressed());
    Step();
    EXPECT_FALSE(in.BackPressed());
  }
  in.Back();
  Step();
  EXPECT_TRUE(in.BackPressed());
}

// The window's keyboard reaches a text field as the scripted keys do: text events as text, editing
// keys (held ones repeating) and Ctrl or Cmd shortcuts as keys, in the order they came, for one frame.
TEST_F(InputTest, KeyboardEventsBecomeTheFramesTextEdits) {
  auto key = [](SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
  };
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "1;\xc3\xa9", sizeof text.text.text);
  in.HandleEvent(text);
  // Ten key events should leave eight edits: the repeated Backspace counts again, while a plain A,
  // whose letter would come as a text event, and Ctrl+Q, which is no editing shortcut, add
  // nothing.
  for (const SDL_Event& e : {key(SDLK_BACKSPACE), key(SDLK_BACKSPACE, KMOD_NONE, 1), key(SDLK_a, KMOD_LCTRL),
                             key(SDLK_c, KMOD_RGUI), key(SDLK_v, KMOD_LCTRL), key(SDLK_x, KMOD_LCTRL), key(SDLK_LEFT),
                             key(SDLK_RETURN), key(SDLK_a), key(SDLK_q, KMOD_LCTRL)}) {
    in.HandleEvent(e);
  }
  Step();
  using engine::EditKey;
  const std::vector<EditKey> keys = {EditKey::Backspace, EditKey::Backspace, EditKey::SelectAll, EditKey::Copy,
                                     EditKey::Paste,     EditKey::Cut,       EditKey::Left,      EditKey::Enter};
  const auto& edits = in.TextEdits();
  // An assert and not an expect, because the lines below index into the list.
  ASSERT_EQ(edits.size(), keys.size() + 1);
  EXPECT_FALSE(edits[0].key.has_value());
  EXPECT_EQ(edits[0].text, "1;\xc3\xa9");
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(edits[i + 1].key, keys[i]) << i;
  Step();
  EXPECT_TRUE(in.TextEdits().empty());
}

TEST_F(InputTest, FocusLossCancelsTheHeldTouch) {
  in.Press(1, 1);
  Step();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  in.HandleEvent(focus);
  // The touch needs an end even though no release was queued: Canceled for one frame, with the
  // button's up edge, then no touch.
  EXPECT_EQ(Step().phase, TouchPhase::Canceled);
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_EQ(Step().touches, 0);
}

TEST_F(InputTest, BadTouchIndexAnswersCanceled) {
  EXPECT_EQ(in.GetTouch(3).phase, TouchPhase::Canceled);
  EXPECT_FALSE(in.GetMouseButton(9));
}

}  // namespace
