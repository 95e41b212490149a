#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

class Graphic;
class Text;

// A field the player types into. Selecting it (a press on it) focuses it; while focused it
// takes the characters typed each frame, keeps to its content type and character limit,
// and ends the edit on return (single line) or when it loses focus, handing its text to
// onEndEdit. Its label shows the text (masked for passwords and PINs); the placeholder
// shows while it is empty.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  // Characters (not bytes); 0 for no limit.
  int characterLimit = 0;
  char asteriskChar = '*';
  UIEvent<std::string> onValueChanged;
  UIEvent<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the character limit; listeners hear of a change.
  void SetText(std::string_view text) { Set(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Set(text, false); }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // What was typed this frame: characters, "\b" for a backspace and "\n" for return.
  void ProcessTyped(std::string_view typed);

  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnEnable() override { UpdateLabel(); }
  void OnDisable() override;

 private:
  void Set(std::string_view text, bool notify);
  bool Accepts(std::string_view character, const std::string& current) const;
  void UpdateLabel();

  std::string text_;
  bool focused_ = false;
  // What was typed in the frame the field was focused came before the focus.
  int64_t focusFrame_ = -1;
};
