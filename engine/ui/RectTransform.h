#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class Canvas;

// The layout of a UI object inside its parent's rectangle: anchors (fractions of the parent
// rectangle), a pivot (fraction of its own), a size relative to the anchors and a position
// of the pivot relative to the anchors. It sits beside the object's Transform and keeps the
// Transform's local x and y in step: writing the Transform's local position moves the
// anchored position, and a parent that resizes carries its anchored children along. Under
// a screen-space canvas, world units are screen pixels.
class RectTransform : public Component {
 public:
  // The object's RectTransform, added when it has none.
  static RectTransform& Of(Object& object);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 value);
  void SetAnchorMax(Vector2 value);
  void SetPivot(Vector2 value);
  void SetSizeDelta(Vector2 value);
  void SetAnchoredPosition(Vector2 value);
  // The lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  // Sets the size along x (axis 0) or y (axis 1) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // In the object's own space: x and y from the pivot's offset, width and height the size.
  Rect rect() const;
  // Bottom left, top left, top right, bottom right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  // In screen pixels, y up. A world-space canvas reaches the screen only through a camera,
  // which the renderer has; for it these are the world corners' x and y.
  std::array<Vector2, 4> GetScreenCorners() const;

  RectTransform* parentRect() const;
  // The nearest canvas on this object or above it.
  Canvas* canvas() const;

  // Reconciles with the Transform: adopts a position written there, then places the object
  // from its anchors in the parent's current rectangle. Getters do this on their own.
  void Sync() const;
  // Sync for every RectTransform below this one.
  void SyncChildren() const;

  void Awake() override { Sync(); }

 private:
  friend class Canvas;
  Vector2 ParentSize() const;
  Vector2 AnchorReference() const;
  void Place() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.f, 100.f};
  mutable Vector2 anchoredPosition_;
  // What Place last wrote to the Transform, to tell another writer's change from ours.
  mutable Vector2 written_;
  mutable bool placed_ = false;
};
