/*
 * Holds the text of an input field and edits it from the characters typed each frame. ProcessTyped
 * works on a copy, filtering each character through Accepts, and hands the result to Set, the one
 * place that changes the text, refreshes the label and tells listeners. Focus gates typing: it is
 * gained by click or selection, and losing it in any way ends the edit through
 * DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The length in bytes of the UTF-8 sequence that starts with `lead`.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xf0) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc0) return 2;
  // A stray continuation byte counts as one, so a walk over malformed text still moves on.
  return 1;
}

void EraseLastCharacter(std::string& text) {
  if (text.empty()) return;
  // Steps back over continuation bytes (10xxxxxx) so that a character of several bytes goes whole.
  size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xc0) == 0x80) --start;
  text.erase(start);
}
}  // namespace

void InputField::Set(std::string_view text, bool notify) {
  std::string limited = characterLimit > 0 ? StringUtil::Utf8Truncate(text, characterLimit) : std::string(text);
  if (lineType == LineType::SingleLine) limited = StringUtil::Replace(StringUtil::Replace(limited, "\r", ""), "\n", "");
  // Text that comes out the same raises no event, even when the caller asked for one.
  if (limited == text_) return;
  text_ = std::move(limited);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

bool InputField::Accepts(std::string_view character, const std::string& current) const {
  // Characters beyond ASCII take several bytes; only the free-form types let them in.
  if (character.size() != 1) return contentType == ContentType::Standard || contentType == ContentType::Password;
  const char c = character[0];
  if (static_cast<unsigned char>(c) < 0x20) return false;
  switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password:
      return true;
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == '-' && current.empty());
    case ContentType::DecimalNumber:
      // Judged against the text edited so far: after "1.5" another '.' is refused, and '-' fits
      // only at the start.
      return IsDigit(c) || (c == '-' && current.empty()) || (c == '.' && current.find('.') == std::string::npos);
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsLetter(c);
    case ContentType::Name:
      return IsLetter(c) || c == ' ' || c == '\'' || c == '-';
    case ContentType::EmailAddress:
      return IsDigit(c) || IsLetter(c) || std::string_view("!#$%&'*+-/=?^_`{|}~.@").find(c) != std::string_view::npos;
  }
  return false;
}

void InputField::ProcessTyped(std::string_view typed) {
  if (!focused_ || focusFrame_ == Time::frameCount) return;
  std::string edited = text_;
  for (size_t i = 0; i < typed.size();) {
    // A sequence cut short at the end of the input is taken as far as it goes.
    const size_t length = std::min(SequenceLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
    const std::string_view character = typed.substr(i, length);
    i += length;
    if (character == "\b") {
      EraseLastCharacter(edited);
    } else if (character == "\n" || character == "\r") {
      if (lineType == LineType::MultiLineNewline) {
        edited += '\n';
        continue;
      }
      // The text is set before the edit ends, so onEndEdit receives the finished text. Whatever
      // was typed after the return is dropped.
      Set(edited, true);
      DeactivateInputField();
      return;
    } else if (Accepts(character, edited) && (characterLimit <= 0 || StringUtil::Utf8Length(edited) < characterLimit)) {
      edited += character;
    }
  }
  // One Set for the whole batch: several characters in a frame raise at most one change event.
  Set(edited, true);
}

void InputField::ActivateInputField() {
  // A click and a selection can both arrive here; the second finds the field focused and does
  // nothing.
  if (!isActiveAndEnabled() || !IsInteractable() || focused_) return;
  focused_ = true;
  focusFrame_ = Time::frameCount;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again doesn't raise it
  // twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  DeactivateInputField();
  Selectable::OnDeselect();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.get()) {
    const bool masked = contentType == ContentType::Password || contentType == ContentType::Pin;
    // One mask character for each character of the text, not for each byte.
    label->text = masked ? std::string(static_cast<size_t>(StringUtil::Utf8Length(text_)), asteriskChar) : text_;
  }
  if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}
