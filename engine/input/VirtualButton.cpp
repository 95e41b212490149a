/*
 * Passes on only changes of state, so one button adds at most one holder to its name however often
 * it is pressed; buttonName must stay the same while it is held.
 */
#include "engine/input/VirtualButton.h"

#include "engine/input/VirtualInput.h"

void VirtualButton::Press() {
  if (pressed_) return;
  pressed_ = true;
  VirtualInput::SetButtonDown(buttonName);
}

void VirtualButton::Release() {
  if (!pressed_) return;
  pressed_ = false;
  VirtualInput::SetButtonUp(buttonName);
}
