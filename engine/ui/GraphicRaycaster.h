#pragma once
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIBehaviour.h"

// A canvas's own ray cast: the raycast targets under a screen point that lie on the canvas
// it sits on (nested canvases included), topmost first.
class GraphicRaycaster : public UIBehaviour {
 public:
  std::vector<RaycastResult> Raycast(Vector2 screenPosition) const;
};
