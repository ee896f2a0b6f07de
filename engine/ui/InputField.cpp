/*
 * Edits one line of UTF-8 text from the edits that the input service collected for the frame.
 * Update hands them to Apply, which moves caret_ or changes text_, in part through Insert and
 * EraseSelection; Changed tells the listeners, and Show then puts the result on the label. The
 * caret is a byte offset that moves by whole characters, and the selection covers either
 * everything or nothing. Focus goes through a FocusedField slot held by the world, so a field that
 * takes it first blurs the one that had it.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/input/Clipboard.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/uigfx/Text.h"

namespace engine {

namespace {

// UTF-8 continuation bytes have the bit form 10xxxxxx; a byte of another form starts a character.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t PreviousCharacter(const std::string& s, std::size_t at) {
  if (at == 0) return 0;
  // Steps back a byte, then over the rest of the character: in "aé" (bytes 61 C3 A9), 3 goes to 2,
  // which is a continuation byte, and ends at 1.
  --at;
  while (at > 0 && Continuation(s[at])) --at;
  return at;
}

std::size_t NextCharacter(const std::string& s, std::size_t at) {
  if (at >= s.size()) return s.size();
  ++at;
  while (at < s.size() && Continuation(s[at])) ++at;
  return at;
}

// The field holds one line; a limit never cuts a character in two.
std::string OneLine(const std::string& utf8, std::size_t room) {
  std::string out;
  for (char c : utf8) {
    if (c != '\n' && c != '\r') out += c;
  }
  if (out.size() > room) {
    // out[cut] is the first byte to be dropped. If it continues a character, the cut moves back to
    // where that character starts: "aé" with room for 2 bytes is cut at 1 and keeps only "a".
    std::size_t cut = room;
    while (cut > 0 && Continuation(out[cut])) --cut;
    out.resize(cut);
  }
  return out;
}

// Only one field of a world has the focus.
struct FocusedField {
  InputField* field = nullptr;
};

bool TextInputAvailable() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void InputField::Awake() {
  if (SceneObject* o = Object().Find(textPath)) label_ = o->GetComponent<Text>();
  if (!label_) spdlog::warn("InputField on '{}': no Text at '{}'", Object().Path(), textPath);
  selection_ = selectionPath.empty() ? nullptr : Object().Find(selectionPath);
  Show();
}

void InputField::SetText(std::string text) {
  text_ = OneLine(text, characterLimit);
  // The old offset could lie past the end of the new text or inside one of its characters.
  caret_ = text_.size();
  allSelected_ = false;
  Show();
}

void InputField::Focus() {
  if (focused_ || !interactable) return;
  auto& slot = GetWorld().Global<FocusedField>();
  // The old holder blurs while the slot is still its own, so it empties the slot and stops text
  // input before this field starts it again.
  if (slot.field && slot.field != this) slot.field->Blur();
  slot.field = this;
  focused_ = true;
  blink_ = 0;
  if (TextInputAvailable()) SDL_StartTextInput();
  Show();
}

void InputField::Blur() {
  if (!focused_) return;
  focused_ = false;
  allSelected_ = false;
  auto& slot = GetWorld().Global<FocusedField>();
  // Text input is stopped only by the field in the slot; another one blurring must not switch it
  // off for the holder.
  if (slot.field == this) {
    slot.field = nullptr;
    if (TextInputAvailable()) SDL_StopTextInput();
  }
  Show();
}

void InputField::OnDisable() { Blur(); }

void InputField::OnPointerClick(const PointerEventData&) {
  if (IsActiveAndEnabled()) Focus();
}

void InputField::Update() {
  if (!focused_) return;
  World& world = GetWorld();
  Input* input = world.Service<Input>();
  if (!input) return;
  // A press elsewhere ends the editing; one on the field itself keeps it.
  if (const Touch* touch = input->FirstTouch(); touch && touch->phase == TouchPhase::Began) {
    const EventSystem* events = world.Service<EventSystem>();
    SceneObject* hit = events ? events->RaycastTopmost(touch->position) : nullptr;
    bool inside = false;
    // Walks up from the hit object, so a press on a child such as the label counts as inside. With
    // no hit, the press counts as outside.
    for (SceneObject* o = hit; o && !inside; o = o->Parent()) inside = o == &Object();
    if (!inside) {
      Blur();
      return;
    }
  }
  for (const TextEdit& edit : input->TextEdits()) Apply(edit);
  blink_ += world.Clock().DeltaTime();
  // Shown again on each focused frame, because the caret blinks even without an edit.
  Show();
}

void InputField::Apply(const TextEdit& edit) {
  if (!edit.key) {
    Insert(edit.text);
    return;
  }
  Clipboard* clipboard = GetWorld().Service<Clipboard>();
  switch (*edit.key) {
    case EditKey::Backspace:
      if (allSelected_) {
        EraseSelection();
      } else if (caret_ > 0) {
        const std::size_t from = PreviousCharacter(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        Changed();
      }
      break;
    case EditKey::Delete:
      if (allSelected_) {
        EraseSelection();
      } else if (caret_ < text_.size()) {
        text_.erase(caret_, NextCharacter(text_, caret_) - caret_);
        Changed();
      }
      break;
    case EditKey::Left:
      // With everything selected, an arrow drops the selection and puts the caret at that end of
      // the text.
      caret_ = allSelected_ ? 0 : PreviousCharacter(text_, caret_);
      allSelected_ = false;
      break;
    case EditKey::Right:
      caret_ = allSelected_ ? text_.size() : NextCharacter(text_, caret_);
      allSelected_ = false;
      break;
    case EditKey::Home:
      caret_ = 0;
      allSelected_ = false;
      break;
    case EditKey::End:
      caret_ = text_.size();
      allSelected_ = false;
      break;
    case EditKey::SelectAll:
      allSelected_ = !text_.empty();
      caret_ = text_.size();
      break;
    case EditKey::Copy:
    case EditKey::Cut:
      // Only a selection is copied: with nothing selected the clipboard keeps what it had.
      if (!allSelected_) break;
      if (clipboard) clipboard->SetText(text_);
      if (*edit.key == EditKey::Cut) EraseSelection();
      break;
    case EditKey::Paste:
      if (clipboard) Insert(clipboard->GetText());
      break;
    case EditKey::Enter: {
      // The loop runs over a copy, so a handler can change onSubmit without upsetting the
      // iteration.
      const auto handlers = onSubmit;
      for (const auto& h : handlers) {
        if (h) h(text_);
      }
      break;
    }
  }
  blink_ = 0;
}

void InputField::Insert(const std::string& utf8) {
  if (allSelected_) {
    text_.clear();
    caret_ = 0;
    allSelected_ = false;
  }
  // The min keeps the unsigned subtraction from wrapping when the text is already longer than the
  // limit. With a limit of 10 and 8 bytes held, at most 2 more go in.
  const std::string line = OneLine(utf8, characterLimit - std::min(characterLimit, text_.size()));
  if (line.empty()) return;
  text_.insert(caret_, line);
  caret_ += line.size();
  Changed();
}

void InputField::EraseSelection() {
  text_.clear();
  caret_ = 0;
  allSelected_ = false;
  Changed();
}

void InputField::Changed() {
  blink_ = 0;
  const auto handlers = onValueChanged;
  for (const auto& h : handlers) {
    if (h) h(text_);
  }
}

std::string InputField::DisplayedText() const {
  // With a period of 1, a blink_ of 2.3 leaves 0.3 and shows the caret, while 2.7 leaves 0.7 and
  // hides it.
  const bool caretOn = focused_ && !allSelected_ && std::fmod(blink_, kBlinkPeriod) < kBlinkPeriod / 2;
  if (!caretOn) return text_;
  std::string shown = text_;
  shown.insert(caret_, 1, kCaret);
  return shown;
}

void InputField::Show() {
  if (label_) label_->SetText(DisplayedText());
  if (selection_) selection_->SetActive(focused_ && allSelected_);
}

}  // namespace engine
