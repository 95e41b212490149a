#pragma once
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"

// Lets a drag on its control begin with the first movement: each of its pointer events
// switches the event's drag threshold off.
class NoDragThresholdClass : public UIBehaviour,
                             public IPointerDownHandler,
                             public IPointerUpHandler,
                             public IInitializePotentialDragHandler,
                             public IDragHandler {
 public:
  void OnPointerDown(PointerEventData& data) override { data.useDragThreshold = false; }
  void OnPointerUp(PointerEventData& data) override { data.useDragThreshold = false; }
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
  void OnDrag(PointerEventData& data) override { data.useDragThreshold = false; }
};
