/*
 * Passes a pointer click on to the button's listeners, unless the control is disabled or not
 * interactable.
 */
#include "engine/ui/Button.h"

void Button::OnPointerClick(PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}
