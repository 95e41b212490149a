#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"

class RectTransform;
class VirtualJoystick;

// The on-screen stick: a finger pressed on its rectangle and dragged deflects the
// VirtualJoystick on the same object by its distance from the rectangle's centre over
// movementRange, and moves the handle to match; lifting the finger centres both.
class TouchJoystick : public UIBehaviour,
                      public IPointerDownHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
 public:
  // Canvas units from the centre for full deflection.
  float movementRange = 100.f;
  Ref<RectTransform> handle;

  VirtualJoystick& joystick();

  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
  void OnDrag(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnDisable() override;

 private:
  void Follow(const PointerEventData& data);
};
