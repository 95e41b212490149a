#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UIBehaviour.h"

class Canvas;

// Something a canvas draws: its rectangle in its colour. A raycast target also catches the
// pointer for the controls on it and above it.
class Graphic : public UIBehaviour {
 public:
  Color color = Color::white;
  bool raycastTarget = true;
  // Set by a control's colour transition or a toggle's mark; multiplies `color`.
  Color tintColor = Color::white;

  // color x tint x the alpha of the canvas groups above it.
  Color drawColor() const;
  Canvas* canvas() const;
  // The screen point lies on this graphic's rectangle and inside any clipping mask above it.
  bool ContainsScreenPoint(Vector2 screenPoint) const;
};
