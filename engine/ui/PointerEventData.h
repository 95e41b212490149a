#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

class Canvas;
class Graphic;
class Object;

// One graphic under a screen point, topmost first in a list of them.
struct RaycastResult {
  Ref<Object> gameObject;
  Ref<Graphic> graphic;
  // The canvas whose order it was drawn in.
  Ref<Canvas> canvas;
  Vector2 screenPosition;
  int sortingOrder = 0;
  // Its place in the draw order: higher is drawn later, over lower.
  int depth = 0;
};

// One pointer's state as the event system hands it to handlers: the mouse (id -1) or a
// finger (its finger id).
struct PointerEventData {
  int pointerId = -1;
  Vector2 position;
  // Movement since the last frame.
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  // Whether a drag waits for the pointer to move past the event system's threshold; a
  // handler may clear it when the drag may begin at once.
  bool useDragThreshold = true;
  bool dragging = false;
  // Cleared when the press turned into another control's drag.
  bool eligibleForClick = false;
  int clickCount = 0;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<Object> pointerEnter;
  // The object that took the press, and the object first hit by it.
  Ref<Object> pointerPress;
  Ref<Object> rawPointerPress;
  Ref<Object> pointerDrag;
};
