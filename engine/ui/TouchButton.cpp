/*
 * Turns pointer events into presses of the VirtualButton beside it, added on first use; releases
 * skip the canvas group check, so a press can still end.
 */
#include "engine/ui/TouchButton.h"

#include "engine/core/Object.h"
#include "engine/input/VirtualButton.h"
#include "engine/ui/CanvasGroup.h"

VirtualButton& TouchButton::button() {
  if (auto* existing = GetComponent<VirtualButton>()) return *existing;
  return *gameObject().AddComponent<VirtualButton>();
}

void TouchButton::OnPointerDown(PointerEventData&) {
  if (CanvasGroup::InteractableAt(transform())) button().Press();
}

void TouchButton::OnPointerUp(PointerEventData&) { button().Release(); }
