#pragma once
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PointerEventData.h"

class Object;
struct Touch;

// Routes the peer's pointers to the UI once a frame, during the input phase: each touch as
// its own pointer, the mouse's primary button when no finger is down. The topmost raycast
// target under a pointer receives it (canvases by sorting order, then a canvas's objects in
// hierarchy order, children over parents); objects under a canvas group that lets the
// pointer through are passed over. A press selects, a press and release on the same control
// clicks, moving past the drag threshold drags, the wheel scrolls, and the selected input
// field takes what is typed.
class EventSystem {
 public:
  // The calling peer's event system.
  static EventSystem& current();

  // Pixels a pointer must move from its press before a drag begins.
  int pixelDragThreshold = 10;

  // Every raycast target under a screen point of a screen-space canvas, topmost first.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
  // Whether the mouse (-1) or the finger with that id lies over a raycast target.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  Object* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old object and selects the new one (none clears the selection).
  void SetSelectedGameObject(Object* selected);

  // One frame of routing; the UI system calls it.
  void Process();

 private:
  struct Pointer {
    PointerEventData data;
    bool pressed = false;
  };
  void ProcessMouse();
  void ProcessTouch(const Touch& touch);
  void Move(Pointer& pointer, Vector2 position);
  void Press(Pointer& pointer);
  void Release(Pointer& pointer, bool click);
  void Drag(Pointer& pointer);
  void Hover(Pointer& pointer, Object* target);
  void ProcessTyping();

  std::map<int, Pointer> pointers_;
  Ref<Object> selected_;
};
