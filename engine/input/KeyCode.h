#pragma once
#include <optional>
#include <string_view>

// The keys of a keyboard and the buttons of a mouse (Mouse0 is the primary button), as the
// input backends report them.
enum class KeyCode {
  None,
  Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
  BackQuote, Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, CapsLock,
  Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
  Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// Key names as game code writes them: "space", "left shift", "a", "1", "[1]" (keypad),
// "up", "f1", "mouse 0"... Letters are matched without regard to case.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// The mouse button 0..6 as a key code, or None.
KeyCode MouseButtonKey(int button);
