/*
 * Sends clicks, typed text and edit keys to a text field and checks the stored text, the caret,
 * the label on screen and the clipboard. FieldScene builds the field and gives the tests short
 * helpers; Type and Key each step one frame so that the field can take the input in. Text is UTF-8
 * and the caret and the limit count bytes, so an accented letter such as \xc3\xa9 counts as two.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiScene_fixture.h"
#include "engine/input/Clipboard.h"
#include "engine/uigfx/Text.h"

namespace {

using namespace uitest;

// A field in the upper half of the screen and a plain panel below it, as a press elsewhere.
struct FieldScene : UiScene {
  InputField* field = nullptr;
  Text* shown = nullptr;
  SceneObject* selection = nullptr;
  // Member initializers run before the constructor body, so the clipboard is in the world before
  // the field is added.
  Clipboard* clipboard = world.Provide(std::make_unique<Clipboard>());

  FieldScene() {
    SceneObject* o = Rect("Field", nullptr, {0, 200}, {600, 80});
    SceneObject* label = Rect("Text", o, {0, 0}, {580, 60}, false);
    shown = label->AddComponent<Text>();
    selection = Rect("Selection", o, {0, 0}, {580, 60}, false);
    // Nothing hands the label or the selection to the field; it has to find them among its
    // children, so they are made first.
    field = o->AddComponent<InputField>();
    Rect("Elsewhere", nullptr, {0, -300}, {600, 200});
    Step();
  }
  void Click(Vec2 at) {
    Press(at);
    Release(at);
  }
  void Focus() { Click({0, 200}); }
  void Type(const std::string& text) {
    input.TypeText(text);
    Step();
  }
  void Key(EditKey key) {
    input.PressKey(key);
    Step();
  }
};

TEST(InputField, AClickFocusesAndAPressElsewhereEndsTheEditing) {
  FieldScene s;
  // Text typed without focus is dropped, not kept for later: after the click the field holds "1;2"
  // alone.
  s.Type("lost");  // nothing has the focus yet
  EXPECT_EQ(s.field->GetText(), "");
  s.Focus();
  EXPECT_TRUE(s.field->IsFocused());
  s.Type("1;2");
  EXPECT_EQ(s.field->GetText(), "1;2");
  // What the player sees: the text with the caret after it.
  EXPECT_EQ(s.shown->GetText(), "1;2|");
  // The press alone ends the editing and takes the caret off the label; the release isn't needed.
  s.Press({0, -300});
  EXPECT_FALSE(s.field->IsFocused());
  EXPECT_EQ(s.shown->GetText(), "1;2");
  s.Release({0, -300});
  s.Type("x");
  EXPECT_EQ(s.field->GetText(), "1;2");
}

TEST(InputField, TheCaretBlinksWhileFocused) {
  FieldScene s;
  s.Focus();
  s.Type("a");
  int withCaret = 0, without = 0;
  for (int i = 0; i < 60; ++i) {
    s.Step();
    (s.shown->GetText() == "a|" ? withCaret : without) += 1;
  }
  // Each phase must fill more than a third of the 60 frames, so a caret that is stuck or barely
  // flickers fails.
  EXPECT_GT(withCaret, 20);
  EXPECT_GT(without, 20);
}

// Each row: what is typed or pressed after focusing a field holding `start`, and what it holds then.
struct EditCase {
  const char* name;
  std::string start;
  std::vector<TextEdit> edits;
  std::string text;
  std::size_t caret;
};

// The empty key marks the entry as typed text; EditingKeys looks at the key to choose between Key
// and Type.
TextEdit T(std::string s) { return {std::nullopt, std::move(s)}; }
TextEdit K(EditKey k) { return {k, {}}; }

TEST(InputField, EditingKeys) {
  // Carets are byte offsets. In the row with left and right, the caret starts at 3, goes to 2 and
  // then over the two-byte letter to 0; typing "1" makes it 1, and Right moves it to 3.
  const std::vector<EditCase> cases = {
      {"backspace removes the character before the caret", "1;2", {K(EditKey::Backspace)}, "1;", 2},
      {"backspace removes a whole accented character", "caf\xc3\xa9", {K(EditKey::Backspace)}, "caf", 3},
      {"backspace at the start does nothing", "ab", {K(EditKey::Home), K(EditKey::Backspace)}, "ab", 0},
      {"delete removes the character after the caret", "abc", {K(EditKey::Home), K(EditKey::Delete)}, "bc", 0},
      {"left and right step over whole characters",
       "\xc3\xa9x",
       {K(EditKey::Left), K(EditKey::Left), T("1"), K(EditKey::Right)},
       "1\xc3\xa9x",
       3},
      {"typing goes in at the caret", "1;3", {K(EditKey::Left), T("2;")}, "1;2;3", 4},
      {"typing over everything selected replaces it", "old", {K(EditKey::SelectAll), T("new")}, "new", 3},
      {"backspace over everything selected empties the field",
       "old",
       {K(EditKey::SelectAll), K(EditKey::Backspace)},
       "",
       0},
      {"cut takes everything selected", "abc", {K(EditKey::SelectAll), K(EditKey::Cut)}, "", 0},
      {"copy then paste doubles the text",
       "ab",
       {K(EditKey::SelectAll), K(EditKey::Copy), K(EditKey::End), K(EditKey::Paste)},
       "abab",
       4},
      {"copy without a selection keeps the clipboard", "ab", {K(EditKey::Copy), K(EditKey::Paste)}, "abclip", 6},
      {"a pasted line loses its line ending", "", {K(EditKey::Paste)}, "clip", 4},
      {"a typed line feed never enters", "a", {T("b\nc\r")}, "abc", 3},
  };
  for (const EditCase& c : cases) {
    FieldScene s;
    // The std::string makes this compare the characters and not two pointers. The name must match
    // its row exactly, or that row pastes a "clip" without the line ending. The known content also
    // shows that a copy with nothing selected leaves the clipboard alone.
    s.clipboard->SetText(c.name == std::string("a pasted line loses its line ending") ? "clip\r\n" : "clip");
    s.field->SetText(c.start);
    // The rows count on the caret being at the end of the text after this click, although the
    // click lands in the middle of the field.
    s.Focus();
    for (const TextEdit& e : c.edits) {
      if (e.key) {
        s.Key(*e.key);
      } else {
        s.Type(e.text);
      }
    }
    EXPECT_EQ(s.field->GetText(), c.text) << c.name;
    EXPECT_EQ(s.field->Caret(), c.caret) << c.name;
  }
}

TEST(InputField, SelectAllShowsTheSelectionAndCopiesToTheClipboard) {
  FieldScene s;
  s.field->SetText("1;1;2,1;2;2,-1;0;2");
  s.Focus();
  EXPECT_FALSE(s.selection->ActiveSelf());
  s.Key(EditKey::SelectAll);
  EXPECT_TRUE(s.selection->ActiveSelf());
  s.Key(EditKey::Copy);
  EXPECT_EQ(s.clipboard->GetText(), "1;1;2,1;2;2,-1;0;2");
  // A caret movement drops the selection, and its highlight is hidden again.
  s.Key(EditKey::Right);
  EXPECT_FALSE(s.selection->ActiveSelf());
}

TEST(InputField, EditsTellTheListenersAndEnterSubmits) {
  FieldScene s;
  std::vector<std::string> changes, submitted;
  s.field->onValueChanged.push_back([&](const std::string& t) { changes.push_back(t); });
  s.field->onSubmit.push_back([&](const std::string& t) { submitted.push_back(t); });
  // Set from code, so onValueChanged stays silent and "7" is the only change heard. Typing over
  // the selection counts as one change, not a removal and then an insertion.
  s.field->SetText("set by the program");
  s.Focus();
  s.Key(EditKey::SelectAll);
  s.Type("7");
  s.Key(EditKey::Enter);
  EXPECT_EQ(changes, (std::vector<std::string>{"7"}));
  EXPECT_EQ(submitted, (std::vector<std::string>{"7"}));
}

TEST(InputField, TheLimitNeverCutsACharacter) {
  FieldScene s;
  // "ab" and one accented letter make exactly 4 bytes. The second letter would need bytes 5 and 6,
  // so it is left out whole.
  s.field->characterLimit = 4;
  s.Focus();
  s.Type("ab\xc3\xa9\xc3\xa9");
  EXPECT_EQ(s.field->GetText(), "ab\xc3\xa9");
}

}  // namespace
