/*
 * Turns key names and mouse button numbers into key codes. A name is lower-cased and looked up in
 * a table of irregular names, then tried as a letter, digit, keypad digit, function key or mouse
 * button, whose codes are computed from the first of their run. A name that fits nothing gives
 * nullopt, while a button number out of range gives KeyCode::None.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/StringUtil.h"

namespace {
using Entry = std::pair<std::string_view, KeyCode>;

// Entries must be lower case, since they are compared with a lower-cased name. "return" and
// "enter" are different keys here: the second is the keypad's.
constexpr std::array kNamed = {
    Entry{"backspace", KeyCode::Backspace}, Entry{"tab", KeyCode::Tab}, Entry{"return", KeyCode::Return},
    Entry{"escape", KeyCode::Escape}, Entry{"space", KeyCode::Space}, Entry{"delete", KeyCode::Delete},
    Entry{"insert", KeyCode::Insert}, Entry{"home", KeyCode::Home}, Entry{"end", KeyCode::End},
    Entry{"page up", KeyCode::PageUp}, Entry{"page down", KeyCode::PageDown}, Entry{"up", KeyCode::UpArrow},
    Entry{"down", KeyCode::DownArrow}, Entry{"left", KeyCode::LeftArrow}, Entry{"right", KeyCode::RightArrow},
    Entry{"[.]", KeyCode::KeypadPeriod}, Entry{"[/]", KeyCode::KeypadDivide},
    Entry{"[*]", KeyCode::KeypadMultiply}, Entry{"[-]", KeyCode::KeypadMinus}, Entry{"[+]", KeyCode::KeypadPlus},
    Entry{"enter", KeyCode::KeypadEnter}, Entry{"`", KeyCode::BackQuote}, Entry{"-", KeyCode::Minus},
    Entry{"=", KeyCode::Equals}, Entry{"[", KeyCode::LeftBracket}, Entry{"]", KeyCode::RightBracket},
    Entry{"\\", KeyCode::Backslash}, Entry{";", KeyCode::Semicolon}, Entry{"'", KeyCode::Quote},
    Entry{",", KeyCode::Comma}, Entry{".", KeyCode::Period}, Entry{"/", KeyCode::Slash},
    Entry{"left shift", KeyCode::LeftShift}, Entry{"right shift", KeyCode::RightShift},
    Entry{"left ctrl", KeyCode::LeftControl}, Entry{"right ctrl", KeyCode::RightControl},
    Entry{"left alt", KeyCode::LeftAlt}, Entry{"right alt", KeyCode::RightAlt},
    Entry{"caps lock", KeyCode::CapsLock},
};

// Relies on each run of codes being consecutive in KeyCode: offset 2 from A has to be C.
KeyCode Offset(KeyCode first, int offset) { return static_cast<KeyCode>(static_cast<int>(first) + offset); }
}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  const std::string lower = StringUtil::ToLower(name);
  for (const auto& [entryName, code] : kNamed)
    if (lower == entryName) return code;
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') return Offset(KeyCode::A, lower[0] - 'a');
  if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') return Offset(KeyCode::Alpha0, lower[0] - '0');
  if (lower.size() == 3 && lower[0] == '[' && lower[2] == ']' && lower[1] >= '0' && lower[1] <= '9')
    return Offset(KeyCode::Keypad0, lower[1] - '0');
  // A lone "f" has already returned as a letter, so at least one character follows it here.
  if (lower.size() >= 2 && lower[0] == 'f') {
    const std::string digits = lower.substr(1);
    // At most two digits and no leading zero, so "f0" and "f01" are refused. "f12" gives n = 12
    // and offset 11 from F1; "f13" passes this test but fails the limit below and ends as nullopt.
    if (digits.size() <= 2 && digits.find_first_not_of("0123456789") == std::string::npos && digits[0] != '0') {
      const int n = digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + (digits[1] - '0');
      if (n <= 12) return Offset(KeyCode::F1, n - 1);
    }
  }
  // "mouse " takes six characters, so the digit is at index 6: "mouse 2" asks for button 2.
  if (lower.size() == 7 && StringUtil::StartsWith(lower, "mouse ") && lower[6] >= '0' && lower[6] <= '6')
    return MouseButtonKey(lower[6] - '0');
  return std::nullopt;
}

KeyCode MouseButtonKey(int button) {
  return button >= 0 && button <= 6 ? Offset(KeyCode::Mouse0, button) : KeyCode::None;
}
