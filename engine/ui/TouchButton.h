#pragma once
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"

class VirtualButton;

// An on-screen button of the touch controls: it holds the VirtualButton on the same object
// while a finger presses it.
class TouchButton : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  VirtualButton& button();

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
};
