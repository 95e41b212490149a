#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

// A control that calls its listeners when clicked (pressed and released on it).
class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& data) override;
};
