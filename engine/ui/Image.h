#pragma once
#include <memory>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

// A sprite (or, without one, a plain rectangle) in a colour. A filled image shows only a
// share of itself, `fillAmount`, cut along a line or swept round a point: the way the HUD
// shows health, scores, capture and cool-downs.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin per method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial90: 0 bottom left, 1 top left, 2 top right, 3 bottom right (the corner it turns
  // round). Radial180 (the edge it turns on): 0 bottom, 1 left, 2 top, 3 right. Radial360
  // (where it starts): 0 bottom, 1 right, 2 top, 3 left.

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // Kept within 0..1; NaN counts as 0.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  // What is drawn of `rect` (the image's own rectangle) as a polygon, a fan from its first
  // point for the radial fills; empty when nothing shows.
  std::vector<Vector2> DrawnShape(const Rect& rect) const;

 private:
  Rect AspectRect(const Rect& rect) const;
  float fillAmount_ = 1.f;
};
