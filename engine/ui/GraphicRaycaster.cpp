/*
 * Narrows the UI-wide ray cast to hits under this object's transform, dropping those whose object
 * is gone and keeping the order.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"

std::vector<RaycastResult> GraphicRaycaster::Raycast(Vector2 screenPosition) const {
  std::vector<RaycastResult> hits = UISystem::Current().RaycastAll(screenPosition);
  std::erase_if(hits, [&](const RaycastResult& hit) {
    return !hit.gameObject || !hit.gameObject->transform().IsChildOf(transform());
  });
  return hits;
}
