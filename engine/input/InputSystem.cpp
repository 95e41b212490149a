/*
 * Collects what the source reports and turns it into state that holds for one frame. OnInput
 * drives it: BeginFrame clears the last frame's edges and movement, the source's Pump calls the
 * report methods, SimulateMouse derives the primary button from a touch, then the touches are
 * copied out and the keyboard axes advance. Held keys and unfinished touches carry over from frame
 * to frame.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace {
// Keyboard axes ramp toward a pressed direction and fall back when released, in units per
// second, and jump to zero first when the direction reverses.
constexpr float kAxisSensitivity = 3.f;
constexpr float kAxisGravity = 3.f;

float KeyAxisStep(float value, float target, float dt) {
  if (target != 0.f) {
    if (value != 0.f && Mathf::Sign(value) != Mathf::Sign(target)) value = 0.f;
    return Mathf::MoveTowards(value, target, kAxisSensitivity * dt);
  }
  return Mathf::MoveTowards(value, 0.f, kAxisGravity * dt);
}
}  // namespace

InputSystem::InputSystem() {
  // Desktop builds play the on-screen buttons from the keyboard. "Gadget" sits on V because
  // C is the host's slow-motion key.
  keyBindings = {
      {"F", {KeyCode::F}},         {"Tab", {KeyCode::Tab}},
      {"E", {KeyCode::E}},         {"Q", {KeyCode::Q}},
      {"R", {KeyCode::R}},         {"G", {KeyCode::G}},
      {"X", {KeyCode::X}},         {"LeftShift", {KeyCode::LeftShift}},
      {"LeftCtrl", {KeyCode::LeftControl}}, {"M", {KeyCode::M}},
      {"Jump", {KeyCode::Space}},  {"Gadget", {KeyCode::V}},
  };
}

InputSystem& InputSystem::Current() { return Engine::Current().System<InputSystem>(); }

void InputSystem::SetSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }

void InputSystem::KeyDown(KeyCode key) {
  if (key == KeyCode::None || key == KeyCode::Count) return;
  // Only a change from not held sets the edge, so a repeated report of a held key is no new press.
  if (!held_[Index(key)]) down_[Index(key)] = true;
  held_[Index(key)] = true;
}

void InputSystem::KeyUp(KeyCode key) {
  if (key == KeyCode::None || key == KeyCode::Count) return;
  if (held_[Index(key)]) up_[Index(key)] = true;
  held_[Index(key)] = false;
}

void InputSystem::MouseMoved(Vector2 position, Vector2 delta) {
  // The last position wins while movements add up, so several reports in one frame lose no travel.
  mousePosition_ = position;
  mouseDelta_ += delta;
}

void InputSystem::Scrolled(Vector2 delta) { scrollDelta_ += delta; }

void InputSystem::TextEntered(std::string_view text) { inputString_ += text; }

InputSystem::TouchRecord* InputSystem::FindTouch(int fingerId) {
  for (auto& record : records_)
    if (record.touch.fingerId == fingerId) return &record;
  return nullptr;
}

void InputSystem::TouchDown(int fingerId, Vector2 position) {
  // A finger id reported down again replaces its old touch.
  std::erase_if(records_, [&](const TouchRecord& r) { return r.touch.fingerId == fingerId; });
  // Checked after the erase above, so with multi-touch off a finger can still replace its own
  // touch while a second finger is dropped.
  if (!multiTouchEnabled && !records_.empty()) return;
  TouchRecord record;
  record.touch.fingerId = fingerId;
  record.touch.position = record.touch.rawPosition = position;
  record.touch.phase = TouchPhase::Began;
  record.touch.deltaTime = Time::unscaledDeltaTime;
  record.beganThisFrame = true;
  records_.push_back(record);
}

void InputSystem::TouchMoved(int fingerId, Vector2 position) {
  TouchRecord* record = FindTouch(fingerId);
  if (!record || record->endPending || record->touch.phase == TouchPhase::Ended ||
      record->touch.phase == TouchPhase::Canceled)
    return;
  record->touch.deltaPosition += position - record->touch.position;
  record->touch.position = record->touch.rawPosition = position;
  // A touch that moves in its first frame keeps Began, or readers would miss its start.
  if (!record->beganThisFrame) record->touch.phase = TouchPhase::Moved;
}

void InputSystem::TouchUp(int fingerId, Vector2 position) {
  // The final position goes in first, because TouchMoved ignores a touch once it is marked as
  // ended.
  TouchMoved(fingerId, position);
  TouchRecord* record = FindTouch(fingerId);
  if (!record) return;
  // Setting Ended right away would overwrite Began before any reader saw it, so the end waits for
  // the next BeginFrame.
  if (record->beganThisFrame)
    record->endPending = true;
  else
    record->touch.phase = TouchPhase::Ended;
}

void InputSystem::TouchCanceled(int fingerId) {
  TouchRecord* record = FindTouch(fingerId);
  if (!record) return;
  if (record->beganThisFrame)
    record->cancelPending = true;
  else
    record->touch.phase = TouchPhase::Canceled;
}

void InputSystem::BeginFrame() {
  down_.reset();
  up_.reset();
  mouseDelta_ = Vector2::zero;
  scrollDelta_ = Vector2::zero;
  inputString_.clear();
  // These touches were already shown in their final phase for a frame. Erasing comes before the
  // loop below applies pending ends, so a touch that turns Ended there still lasts this frame.
  std::erase_if(records_, [](const TouchRecord& r) {
    return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
  });
  for (auto& record : records_) {
    record.beganThisFrame = false;
    record.touch.deltaPosition = Vector2::zero;
    record.touch.deltaTime = Time::unscaledDeltaTime;
    if (record.endPending)
      record.touch.phase = TouchPhase::Ended;
    else if (record.cancelPending)
      record.touch.phase = TouchPhase::Canceled;
    else
      record.touch.phase = TouchPhase::Stationary;
    record.endPending = record.cancelPending = false;
  }
}

void InputSystem::SimulateMouse() {
  if (!simulateMouseWithTouches) return;
  // A new finger is adopted only while none is followed, so further touches neither press the
  // button nor move the pointer.
  if (mouseFinger_ < 0) {
    for (const auto& record : records_)
      if (record.touch.phase == TouchPhase::Began) {
        mouseFinger_ = record.touch.fingerId;
        mousePosition_ = record.touch.position;
        KeyDown(KeyCode::Mouse0);
        break;
      }
  }
  if (mouseFinger_ < 0) return;
  const TouchRecord* record = FindTouch(mouseFinger_);
  // The touch can be gone without a final phase having been seen here; the button is released all
  // the same, or it would stay held.
  if (!record) {
    mouseFinger_ = -1;
    KeyUp(KeyCode::Mouse0);
    return;
  }
  // On the frame of adoption the pointer already sits at the touch, so this adds zero rather than
  // a jump from the old mouse position.
  mouseDelta_ += record->touch.position - mousePosition_;
  mousePosition_ = record->touch.position;
  if (record->touch.phase == TouchPhase::Ended || record->touch.phase == TouchPhase::Canceled) {
    mouseFinger_ = -1;
    KeyUp(KeyCode::Mouse0);
  }
}

float InputSystem::KeyboardAxisRaw(bool vertical) const {
  // Two keys for the same direction still count as 1, and opposite directions held together cancel
  // to 0.
  const auto raw = [&](KeyCode positive, KeyCode positiveAlt, KeyCode negative, KeyCode negativeAlt) {
    const float plus = KeyHeld(positive) || KeyHeld(positiveAlt) ? 1.f : 0.f;
    const float minus = KeyHeld(negative) || KeyHeld(negativeAlt) ? 1.f : 0.f;
    return plus - minus;
  };
  return vertical ? raw(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow)
                  : raw(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
}

void InputSystem::UpdateKeyboardAxes() {
  const float dt = Time::unscaledDeltaTime;
  horizontal_ = KeyAxisStep(horizontal_, KeyboardAxisRaw(false), dt);
  vertical_ = KeyAxisStep(vertical_, KeyboardAxisRaw(true), dt);
}

// With frameCount at 100, a change counts for frame 100 during the input phase and for 101 outside
// it.
int64_t InputSystem::EventFrame() const { return inInputPhase ? Time::frameCount : Time::frameCount + 1; }

void InputSystem::OnInput() {
  // Must run before the pump: afterwards it would wipe the edges and movement just reported.
  BeginFrame();
  inInputPhase = true;
  if (source_) source_->Pump(*this);
  inInputPhase = false;
  SimulateMouse();
  // Readers get this copy, which stays the same until the next OnInput even if a touch is reported
  // in between.
  touches_.clear();
  for (const auto& record : records_) touches_.push_back(record.touch);
  UpdateKeyboardAxes();
}
