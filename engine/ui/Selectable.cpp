/*
 * Turns pointer and selection events into three flags, derives one state from them and tints the
 * target graphic to match. The handlers change their flag first and then call UpdateTint, which
 * reads the state back through currentSelectionState.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(transform()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order is the priority: a selected control under the pointer shows as selected, and a
  // disabled one hides every other state.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() { EventSystem::current().SetSelectedGameObject(&gameObject()); }

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  Select();
  isPointerDown_ = true;
  UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Cleared even when the control is no longer interactable, so a press cannot outlast its
  // release.
  isPointerDown_ = false;
  UpdateTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside_ = true;
  UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  isPointerInside_ = false;
  UpdateTint();
}

void Selectable::OnSelect() {
  hasSelection_ = true;
  UpdateTint();
}

void Selectable::OnDeselect() {
  hasSelection_ = false;
  UpdateTint();
}

void Selectable::LateUpdate() {
  // Fields and canvas groups can change without an event reaching this class, so the tint is
  // worked out again here.
  if (UISystem::ScreensSeen()) UpdateTint();
}

void Selectable::OnDisable() {
  // Dropped so that the control does not come back still looking pressed or hovered.
  isPointerInside_ = isPointerDown_ = hasSelection_ = false;
  UpdateTint();
}

void Selectable::UpdateTint() {
  if (transition != Transition::ColorTint) return;
  // Once found, the graphic is kept in the public field.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  Graphic* graphic = targetGraphic.get();
  if (!graphic) return;
  Color tint = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Highlighted: tint = colors.highlightedColor; break;
    case SelectionState::Pressed: tint = colors.pressedColor; break;
    case SelectionState::Selected: tint = colors.selectedColor; break;
    case SelectionState::Disabled: tint = colors.disabledColor; break;
    case SelectionState::Normal: break;
  }
  graphic->tintColor = tint * colors.colorMultiplier;
}
