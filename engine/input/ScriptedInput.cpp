/*
 * Plays device input from code: each call stores a closure, and Pump later runs the closures in
 * order. Key, mouse, touch and gyro events act on the system passed to Pump, while virtual buttons
 * and axes go through VirtualInput, which uses InputSystem::Current(), so the pumped system has to
 * be the current one for both to agree. Only the pointer position is tracked at call time.
 */
#include "engine/input/ScriptedInput.h"

#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/input/VirtualInput.h"

ScriptedInput& ScriptedInput::Install() {
  auto source = std::make_unique<ScriptedInput>();
  ScriptedInput& script = *source;
  // Ownership moves to the input system here, so the returned reference lasts only as long as the
  // system keeps this source.
  InputSystem::Current().SetSource(std::move(source));
  return script;
}

void ScriptedInput::PressKey(KeyCode key) {
  Queue([key](InputSystem& in) { in.KeyDown(key); });
}
void ScriptedInput::ReleaseKey(KeyCode key) {
  Queue([key](InputSystem& in) { in.KeyUp(key); });
}
void ScriptedInput::TapKey(KeyCode key) {
  PressKey(key);
  ReleaseKey(key);
}
void ScriptedInput::PressMouseButton(int button) {
  Queue([button](InputSystem& in) { in.MouseButtonDown(button); });
}
void ScriptedInput::ReleaseMouseButton(int button) {
  Queue([button](InputSystem& in) { in.MouseButtonUp(button); });
}

void ScriptedInput::MoveMouseTo(Vector2 position) {
  // The delta is fixed when queued, not when pumped, so moves made in one frame each carry their
  // own step: from (10, 0), moving to (10, 5) and then (12, 5) queues (0, 5) and (2, 0).
  const Vector2 delta = position - mousePosition_;
  mousePosition_ = position;
  Queue([position, delta](InputSystem& in) { in.MouseMoved(position, delta); });
}

void ScriptedInput::MoveMouseBy(Vector2 delta) {
  // mousePosition_ is left alone, so a later MoveMouseTo still measures from the unmoved pointer.
  const Vector2 position = mousePosition_;
  Queue([position, delta](InputSystem& in) { in.MouseMoved(position, delta); });
}

void ScriptedInput::Scroll(Vector2 delta) {
  Queue([delta](InputSystem& in) { in.Scrolled(delta); });
}
void ScriptedInput::Type(std::string text) {
  Queue([text = std::move(text)](InputSystem& in) { in.TextEntered(text); });
}

void ScriptedInput::TouchDown(int fingerId, Vector2 position) {
  Queue([=](InputSystem& in) { in.TouchDown(fingerId, position); });
}
void ScriptedInput::TouchMove(int fingerId, Vector2 position) {
  Queue([=](InputSystem& in) { in.TouchMoved(fingerId, position); });
}
void ScriptedInput::TouchUp(int fingerId, Vector2 position) {
  Queue([=](InputSystem& in) { in.TouchUp(fingerId, position); });
}
void ScriptedInput::TouchCancel(int fingerId) {
  Queue([=](InputSystem& in) { in.TouchCanceled(fingerId); });
}

void ScriptedInput::SetGyroSupported(bool supported) {
  Queue([supported](InputSystem& in) { in.gyro.SetSupported(supported); });
}
void ScriptedInput::SetGyro(const GyroReading& reading) {
  Queue([reading](InputSystem& in) { in.gyro.SetReading(reading); });
}

void ScriptedInput::PressButton(std::string name) {
  Queue([name = std::move(name)](InputSystem&) { VirtualInput::SetButtonDown(name); });
}
void ScriptedInput::ReleaseButton(std::string name) {
  Queue([name = std::move(name)](InputSystem&) { VirtualInput::SetButtonUp(name); });
}
void ScriptedInput::SetAxis(std::string name, float value) {
  Queue([name = std::move(name), value](InputSystem&) { VirtualInput::SetAxis(name, value); });
}

void ScriptedInput::Pump(InputSystem& input) {
  // The queue is emptied before any event runs, so an event that queues another leaves this loop
  // undisturbed and the new one waits for the next Pump.
  auto events = std::move(queue_);
  queue_.clear();
  for (auto& event : events) event(input);
}
