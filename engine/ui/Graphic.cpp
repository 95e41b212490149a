/*
 * Works out a graphic's final colour and whether a screen point hits it, climbing the transform
 * parents for masks that clip it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"

Color Graphic::drawColor() const {
  Color c = color * tintColor;
  c.a *= CanvasGroup::AlphaAt(transform());
  return c;
}

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool Graphic::ContainsScreenPoint(Vector2 screenPoint) const {
  if (!RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint)) return false;
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    const Object& o = t->gameObject();
    if (const auto* mask = o.GetComponent<RectMask2D>(); mask && mask->enabled())
      if (!RectTransformUtility::RectangleContainsScreenPoint(mask->rectTransform(), screenPoint)) return false;
    // The enabled root canvas ends the climb, after a mask on that same object has had its say;
    // masks further up don't count.
    if (const auto* c = o.GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas()) break;
  }
  return true;
}
