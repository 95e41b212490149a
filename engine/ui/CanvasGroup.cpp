/*
 * Combines the settings of nested groups by walking from an object up to its root and handing each
 * enabled group to a visitor. Alpha multiplies along the whole walk, while each of the two flags
 * ends it at the first group that clears it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace {
// Walks the enabled groups from t up; `visit` returns false to stop early.
template <class Visit>
void ForEachGroup(const Transform& t, Visit visit) {
  for (const Transform* at = &t; at; at = at->parent()) {
    bool stop = false;
    for (const auto& component : at->gameObject().components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      if (!group || group->destroyed() || !group->enabled()) continue;
      if (!visit(*group)) return;
      // The stop waits until the object's remaining components are visited, so another group on
      // the same object still counts.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::AlphaAt(const Transform& t) {
  float alpha = 1.f;
  ForEachGroup(t, [&](const CanvasGroup& group) {
    // Each factor is clamped before multiplying: 0.5 inside 0.5 gives 0.25, and an alpha of 3
    // counts as 1.
    alpha *= Mathf::Clamp01(group.alpha);
    return true;
  });
  return alpha;
}

bool CanvasGroup::InteractableAt(const Transform& t) {
  bool result = true;
  // The assignment is also the visitor's answer: the first false ends the walk and stays as the
  // result. With no group the result is true.
  ForEachGroup(t, [&](const CanvasGroup& group) { return result = group.interactable; });
  return result;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform& t) {
  bool result = true;
  ForEachGroup(t, [&](const CanvasGroup& group) { return result = group.blocksRaycasts; });
  return result;
}
