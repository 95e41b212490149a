#pragma once
#include <string_view>

#include "engine/input/KeyCode.h"

// The on-screen joystick and buttons: virtual axes ("Horizontal", "Vertical") and buttons
// read by name ("F", "Tab", "E", "Q", "R", "G", "Gadget", "X", "LeftShift", "Jump",
// "LeftCtrl", "M"). The touch controls (or a scripted source) drive them; on desktop the
// same names fall back to the keyboard: each button to its bound keys (by default the key
// of the same name, "LeftCtrl" the left control key, "Jump" space and "Gadget" V), and the
// axes to the keyboard's axes while the stick is centred.
//
// A button reads "down" (and "up") for one frame: the frame it was pressed in when the press
// came from an input source or a touch control during the input phase, so every Update of
// that frame sees it; otherwise the next frame. Held reads true at once.
struct VirtualInput {
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  static void SetAxis(std::string_view name, float value);
  static void SetAxisZero(std::string_view name) { SetAxis(name, 0.f); }
  // Presses nest: two controls holding the same button keep it held until both let go.
  static void SetButtonDown(std::string_view name);
  static void SetButtonUp(std::string_view name);

  // Adds a desktop key (or mouse button) that plays the button.
  static void BindKey(std::string_view name, KeyCode key);
  static void ClearBindings(std::string_view name);
};
