/*
 * Answers reads of named axes and buttons by combining two sources: the virtual state kept in the
 * current InputSystem and the keyboard or mouse. Setters write only the virtual state, and getters
 * look names up without creating entries. Presses are counted per name, and the first press and
 * last release are stamped with a frame number that the down and up queries compare with
 * Time::frameCount.
 */
#include "engine/input/VirtualInput.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace {
float KeyboardFallback(std::string_view name, bool raw) {
  const InputSystem& input = InputSystem::Current();
  if (name == "Horizontal") return raw ? input.KeyboardAxisRaw(false) : input.KeyboardAxis(false);
  if (name == "Vertical") return raw ? input.KeyboardAxisRaw(true) : input.KeyboardAxis(true);
  // Mouse axes ignore the raw flag: both getters give the same value.
  if (name == "Mouse X" || name == "Mouse Y") return Input::GetAxis(name);
  return 0.f;
}

float Axis(std::string_view name, bool raw) {
  const auto& axes = InputSystem::Current().virtualAxes;
  const auto it = axes.find(std::string(name));
  // A virtual axis wins only while it is not zero. A centred stick writes 0, which hands the name
  // back to the keyboard.
  if (it != axes.end() && it->second != 0.f) return it->second;
  return KeyboardFallback(name, raw);
}

template <class Test>
bool AnyBoundKey(std::string_view name, Test test) {
  const auto& bindings = InputSystem::Current().keyBindings;
  const auto it = bindings.find(std::string(name));
  if (it == bindings.end()) return false;
  for (KeyCode key : it->second)
    if (test(key)) return true;
  return false;
}

const InputSystem::VirtualButtonState* Button(std::string_view name) {
  const auto& buttons = InputSystem::Current().virtualButtons;
  const auto it = buttons.find(std::string(name));
  return it == buttons.end() ? nullptr : &it->second;
}
}  // namespace

float VirtualInput::GetAxis(std::string_view name) { return Axis(name, false); }
float VirtualInput::GetAxisRaw(std::string_view name) { return Axis(name, true); }

bool VirtualInput::GetButton(std::string_view name) {
  const auto* button = Button(name);
  // Either source is enough, so a button stays held by its key after the touch control lets go.
  return (button && button->holders > 0) || AnyBoundKey(name, [](KeyCode k) { return Input::GetKey(k); });
}

bool VirtualInput::GetButtonDown(std::string_view name) {
  // Compares frame stamps, not the holder count, so a press and release within one frame still
  // reads as down, and as up, in that frame.
  const auto* button = Button(name);
  return (button && button->downFrame == Time::frameCount) ||
         AnyBoundKey(name, [](KeyCode k) { return Input::GetKeyDown(k); });
}

bool VirtualInput::GetButtonUp(std::string_view name) {
  const auto* button = Button(name);
  return (button && button->upFrame == Time::frameCount) ||
         AnyBoundKey(name, [](KeyCode k) { return Input::GetKeyUp(k); });
}

void VirtualInput::SetAxis(std::string_view name, float value) {
  InputSystem::Current().virtualAxes[std::string(name)] = value;
}

void VirtualInput::SetButtonDown(std::string_view name) {
  InputSystem& input = InputSystem::Current();
  auto& button = input.virtualButtons[std::string(name)];
  // Only the step from 0 to 1 holders stamps the frame. Two presses make 2 holders and one down;
  // the first release leaves 1 and the second reaches 0 and stamps the up.
  if (button.holders++ == 0) button.downFrame = input.EventFrame();
}

void VirtualInput::SetButtonUp(std::string_view name) {
  InputSystem& input = InputSystem::Current();
  const auto it = input.virtualButtons.find(std::string(name));
  // A release without a matching press is ignored, which keeps the count from going below zero and
  // spoiling the next press.
  if (it == input.virtualButtons.end() || it->second.holders == 0) return;
  if (--it->second.holders == 0) it->second.upFrame = input.EventFrame();
}

void VirtualInput::BindKey(std::string_view name, KeyCode key) {
  InputSystem::Current().keyBindings[std::string(name)].push_back(key);
}

void VirtualInput::ClearBindings(std::string_view name) {
  // Removes every key bound to the name, defaults included; virtual presses still work.
  InputSystem::Current().keyBindings.erase(std::string(name));
}
