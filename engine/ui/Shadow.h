#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UIBehaviour.h"

// A copy of the graphic on the same object drawn beneath it, offset and in another colour.
class Shadow : public UIBehaviour {
 public:
  Color effectColor{0.f, 0.f, 0.f, 0.5f};
  // In canvas units; y up.
  Vector2 effectDistance{1.f, -1.f};
  // The copy's alpha is multiplied by the graphic's.
  bool useGraphicAlpha = true;
};
