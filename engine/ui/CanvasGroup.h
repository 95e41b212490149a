#pragma once
#include "engine/core/Component.h"

class Transform;

// Fades and gates a subtree of UI. Alpha multiplies down the tree and only changes how it
// is drawn: a faded-out group still catches the pointer, as the HUD relies on for its
// invisible touch controls. To hide a group from the event system, clear blocksRaycasts
// (touches then pass through to what lies beneath); clearing interactable leaves the
// controls catching touches but unresponsive. A group with ignoreParentGroups stops the
// groups above it from counting.
class CanvasGroup : public Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined value for an object, from the enabled groups on it and above it.
  static float AlphaAt(const Transform& t);
  static bool InteractableAt(const Transform& t);
  static bool BlocksRaycastsAt(const Transform& t);
};
