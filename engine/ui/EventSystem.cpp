/*
 * Turns each frame's touches or mouse input into calls on UI handlers. Every pointer goes through
 * Move, which refreshes its position and what lies under it, and then through Press, Drag, Release
 * and Hover as its state demands. Their memory between frames is the pointer's entry in pointers_:
 * Press records the pressed and draggable objects, Drag and Release act on those records, and
 * Release clears them. The selection is shared by all pointers and decides where typed text goes.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UISystem.h"

namespace {
constexpr int kMousePointer = -1;

Object* HitObject(const RaycastResult& hit) { return hit.gameObject.get(); }

// An object counts as its own ancestor here, which Hover relies on when the pointer moves between
// a parent and its child.
bool IsSelfOrAncestor(const Object* ancestor, const Object* of) {
  for (const Transform* t = of ? &of->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == ancestor) return true;
  return false;
}
}  // namespace

EventSystem& EventSystem::current() { return UISystem::Current().eventSystem(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
  return UISystem::Current().RaycastAll(screenPosition);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // Casts anew at the current position instead of using the last routed hit, so the answer does
  // not depend on whether Process has run this frame.
  if (pointerId == kMousePointer) return !RaycastAll(Vector2(Input::mousePosition())).empty();
  for (const Touch& touch : Input::touches())
    if (touch.fingerId == pointerId) return !RaycastAll(touch.position).empty();
  return false;
}

void EventSystem::SetSelectedGameObject(Object* selected) {
  if (selected == selected_.get()) return;
  Object* old = selected_.get();
  // The new selection is stored before any handler runs. If OnDeselect selects something else, the
  // check below fails and the object that was overtaken gets no OnSelect.
  selected_ = selected;
  ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (selected_.get() == selected)
    ExecuteEvents::Execute<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process() {
  // A peer without an input source (the dedicated server) has no pointer to route.
  if (!InputSystem::Current().source()) return;
  const std::vector<Touch>& touches = Input::touches();
  if (touches.empty()) {
    ProcessMouse();
  } else {
    for (const Touch& touch : touches) ProcessTouch(touch);
  }
  // A finger that vanished without ending lets go of whatever it held.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // The mouse's entry is kept even while fingers are down and the mouse is not processed.
    bool present = it->first == kMousePointer;
    for (const Touch& touch : touches) present = present || touch.fingerId == it->first;
    if (present) {
      ++it;
      continue;
    }
    // Ends the press without a click, then sends the exits, while the entry that holds the
    // pointer's data still exists.
    Release(it->second, false);
    Hover(it->second, nullptr);
    it = pointers_.erase(it);
  }
  // Runs after the pointers, so text goes to whatever this frame's press left selected.
  ProcessTyping();
}

void EventSystem::Move(Pointer& pointer, Vector2 position) {
  PointerEventData& data = pointer.data;
  // Must be taken before the stored position is overwritten.
  data.delta = position - data.position;
  data.position = position;
  const std::vector<RaycastResult> hits = RaycastAll(position);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::ProcessMouse() {
  Pointer& pointer = pointers_[kMousePointer];
  PointerEventData& data = pointer.data;
  data.pointerId = kMousePointer;
  Move(pointer, Vector2(Input::mousePosition()));
  // Press comes before Release so that a button pressed and let go within one frame still clicks.
  // After a release, Drag below returns at once because the pointer is no longer pressed.
  if (Input::GetMouseButtonDown(0)) Press(pointer);
  if (Input::GetMouseButtonUp(0)) Release(pointer, true);
  Hover(pointer, HitObject(data.pointerCurrentRaycast));
  Drag(pointer);
  data.scrollDelta = Input::mouseScrollDelta();
  if (data.scrollDelta != Vector2::zero)
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(HitObject(data.pointerCurrentRaycast),
                                                    [&](IScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::ProcessTouch(const Touch& touch) {
  Pointer& pointer = pointers_[touch.fingerId];
  pointer.data.pointerId = touch.fingerId;
  // Gives a new finger a delta of zero instead of a jump from the entry's initial position.
  if (touch.phase == TouchPhase::Began) pointer.data.position = touch.position;
  Move(pointer, touch.position);
  switch (touch.phase) {
    case TouchPhase::Began:
      Hover(pointer, HitObject(pointer.data.pointerCurrentRaycast));
      Press(pointer);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      Drag(pointer);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // Delivers the last movement before letting go, so a drag that only now passes the threshold
      // still begins, and Release then ends it.
      Drag(pointer);
      Release(pointer, touch.phase == TouchPhase::Ended);
      Hover(pointer, nullptr);
      // `pointer` refers into the map, so nothing may use it after this.
      pointers_.erase(touch.fingerId);
      break;
  }
}

void EventSystem::Press(Pointer& pointer) {
  PointerEventData& data = pointer.data;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  data.eligibleForClick = true;
  data.dragging = false;
  // Reset for every press. OnInitializePotentialDrag receives the data below and can clear this to
  // let the drag begin without the minimum movement.
  data.useDragThreshold = true;
  data.delta = Vector2::zero;
  Object* hit = HitObject(data.pointerCurrentRaycast);

  // A press on anything that cannot be selected clears the selection.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

  Object* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) {
    h.OnPointerDown(data);
  });
  // A control that answers clicks but not presses still has to be remembered, or Release would
  // have nothing to match its click against.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  data.pointerPress = pressed;
  data.rawPointerPress = hit;
  data.clickCount = 1;
  // Looked up separately from the pressed object, so the two can differ: a press on a button
  // inside a draggable panel records the button as pressed and the panel as the one to drag.
  Object* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  data.pointerDrag = drag;
  ExecuteEvents::Execute<IInitializePotentialDragHandler>(
      drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  pointer.pressed = true;
}

void EventSystem::Release(Pointer& pointer, bool click) {
  if (!pointer.pressed) return;
  PointerEventData& data = pointer.data;
  Object* pressed = data.pointerPress.get();
  ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // The click handler is looked up again under the pointer's present position and must be the
  // object that took the press. Sliding off the control therefore cancels the click, and so does a
  // child that takes the press while only its parent answers clicks.
  Object* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(HitObject(data.pointerCurrentRaycast));
  if (click && pressed && pressed == clickHandler && data.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  if (data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  // Cleared only after the handlers above, which can still read these fields from the data.
  data.pointerPress.Reset();
  data.rawPointerPress.Reset();
  data.pointerDrag.Reset();
  data.dragging = false;
  data.eligibleForClick = false;
  pointer.pressed = false;
}

void EventSystem::Drag(Pointer& pointer) {
  PointerEventData& data = pointer.data;
  Object* drag = data.pointerDrag.get();
  if (!pointer.pressed || !drag) return;
  if (!data.dragging) {
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 against
    // 100 and begins the drag.
    const bool moved = (data.position - data.pressPosition).sqrMagnitude() >= threshold * threshold;
    if (data.useDragThreshold && !moved) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    // Set after OnBeginDrag, so that handler still sees dragging as false. From then on the
    // threshold is not tested again.
    data.dragging = true;
  }
  // A press that became another control's drag is no longer a click.
  if (Object* pressed = data.pointerPress.get(); pressed && pressed != drag) {
    // The pressed control gets its OnPointerUp early. Resetting pointerPress then keeps Release
    // from sending a second one.
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
  }
  // A drag held still sends nothing, and neither does the frame of the press, whose delta Press
  // set to zero.
  if (data.delta != Vector2::zero)
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Hover(Pointer& pointer, Object* target) {
  PointerEventData& data = pointer.data;
  Object* old = data.pointerEnter.get();
  if (old == target) return;
  // Objects above both keep the pointer; the rest of the old chain loses it, the rest of the
  // new chain gains it.
  Object* common = nullptr;
  // Finds the nearest object shared by both chains. Moving from button A to button B in one panel
  // sends an exit to A and an enter to B, and nothing to the panel. Without a target there is no
  // shared object, so the whole old chain exits.
  for (Transform* t = old ? &old->transform() : nullptr; t && target; t = t->parent())
    if (IsSelfOrAncestor(&t->gameObject(), target)) {
      common = &t->gameObject();
      break;
    }
  for (Transform* t = old ? &old->transform() : nullptr; t && &t->gameObject() != common; t = t->parent())
    ExecuteEvents::Execute<IPointerExitHandler>(&t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  // Changed between the two loops: exit handlers still find the old object in the data, enter
  // handlers find the new one.
  data.pointerEnter = target;
  for (Transform* t = target ? &target->transform() : nullptr; t && &t->gameObject() != common; t = t->parent())
    ExecuteEvents::Execute<IPointerEnterHandler>(&t->gameObject(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::ProcessTyping() {
  Object* selected = selected_.get();
  if (!selected) return;
  const std::string& typed = Input::inputString();
  if (typed.empty()) return;
  // Being selected is not enough: a field takes the text only while it is focused.
  for (InputField* field : selected->GetComponents<InputField>())
    if (field->isFocused()) field->ProcessTyped(typed);
}
