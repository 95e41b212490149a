/*
 * Presses and drags both run through Follow, which sets the stick's input and the knob together.
 * Release skips the canvas group check, so the stick centres even if the group was switched off
 * mid-drag.
 */
#include "engine/ui/TouchJoystick.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

VirtualJoystick& TouchJoystick::joystick() {
  if (auto* existing = GetComponent<VirtualJoystick>()) return *existing;
  return *gameObject().AddComponent<VirtualJoystick>();
}

void TouchJoystick::Follow(const PointerEventData& data) {
  const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), data.position);
  if (!local || movementRange <= 0.f) return;
  // With a range of 100, a finger 50 to the right gives (0.5, 0); at 150 it is clamped to (1, 0),
  // and the knob stops at 100.
  const Vector2 deflection = Vector2::ClampMagnitude((*local - rectTransform().rect().center()) / movementRange, 1.f);
  joystick().SetInput(deflection);
  if (RectTransform* knob = handle.get()) knob->SetAnchoredPosition(deflection * movementRange);
}

void TouchJoystick::OnPointerDown(PointerEventData& data) {
  if (CanvasGroup::InteractableAt(transform())) Follow(data);
}

void TouchJoystick::OnDrag(PointerEventData& data) {
  if (CanvasGroup::InteractableAt(transform())) Follow(data);
}

void TouchJoystick::OnPointerUp(PointerEventData&) {
  joystick().Release();
  if (RectTransform* knob = handle.get()) knob->SetAnchoredPosition(Vector2::zero);
}

// Looks the stick up directly, since joystick() would add one just to release it.
void TouchJoystick::OnDisable() {
  if (auto* stick = GetComponent<VirtualJoystick>()) stick->Release();
}
