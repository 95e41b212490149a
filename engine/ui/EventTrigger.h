#pragma once
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

// Calls its listeners when a pointer is pressed on its object and when that pointer is let
// go again, for controls that act while they are held (a D-pad's arrows).
class EventTrigger : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  UIEvent<> onPointerDown;
  UIEvent<> onPointerUp;

  void OnPointerDown(PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(PointerEventData&) override { onPointerUp.Invoke(); }
};
