#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Text;
struct TextEdit;

// A one-line text field. A click gives it the focus (and starts the platform's text input, the
// on-screen keyboard on a phone); a press anywhere else takes the focus away. While focused it takes
// the frame's typed text and editing keys: backspace, delete, left, right, home, end, select all,
// copy, cut and paste through the clipboard, enter. Line feeds never enter it: a pasted line loses
// its line ending. The text is shown by the Text on the child `textPath`, with a caret while focused;
// the child `selectionPath`, when there is one, is shown while everything is selected.
class InputField : public Component, public IPointerClickHandler {
  ENGINE_COMPONENT(InputField)

 public:
  InputField() = default;
  InputField(const InputField& o)
      : Component(o),
        textPath(o.textPath),
        selectionPath(o.selectionPath),
        characterLimit(o.characterLimit),
        interactable(o.interactable),
        text_(o.text_),
        caret_(o.caret_) {}

  std::string textPath = "Text";
  std::string selectionPath = "Selection";
  std::size_t characterLimit = 4096;  // bytes
  bool interactable = true;
  static constexpr char kCaret = '|';
  static constexpr double kBlinkPeriod = 1.0;  // seconds: shown for the first half

  // Bound in code; a copied field starts without them.
  std::vector<std::function<void(const std::string&)>> onValueChanged;  // after every edit by the user
  std::vector<std::function<void(const std::string&)>> onSubmit;        // enter

  const std::string& GetText() const { return text_; }
  // Replaces the text (as the program, not the user: no onValueChanged); the caret goes to its end.
  void SetText(std::string text);
  // Byte offset of the caret in the text, always at the start of a character.
  std::size_t Caret() const { return caret_; }
  bool AllSelected() const { return allSelected_; }
  bool IsFocused() const { return focused_; }
  void Focus();
  void Blur();
  // What the field shows now: the text, with the caret while focused and in the visible half of a blink.
  std::string DisplayedText() const;

  void OnPointerClick(const PointerEventData&) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Apply(const TextEdit& edit);
  void Insert(const std::string& utf8);
  void EraseSelection();
  void Changed();
  void Show();

  std::string text_;
  std::size_t caret_ = 0;
  bool allSelected_ = false;
  bool focused_ = false;
  double blink_ = 0;
  Text* label_ = nullptr;
  SceneObject* selection_ = nullptr;
};

}  // namespace engine
