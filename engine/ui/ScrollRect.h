#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

class RectTransform;

// A content rectangle moved inside a viewport by dragging or the wheel. Clamped movement
// keeps the content covering the viewport (a content smaller than the viewport stays at
// its pivot's side). The normalised position runs 0..1 along each axis, 0 at the left and
// bottom and 1 at the right and top.
class ScrollRect : public UIBehaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  // The object's own rectangle when not set.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  // Canvas units per wheel step.
  float scrollSensitivity = 1.f;
  UIEvent<Vector2> onValueChanged;

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(0, value); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(1, value); }

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  const RectTransform& viewRect() const;
  Bounds ViewBounds() const;
  // The content's bounds in the viewport's space, widened to the viewport where smaller.
  Bounds ContentBounds() const;
  // How far the content must move, after moving by `delta`, to cover the viewport again.
  Vector2 ClampOffset(Vector2 delta) const;
  void MoveContentTo(Vector2 anchoredPosition);
  void SetNormalizedAxis(int axis, float value);

  Vector2 pointerStart_;
  Vector2 contentStart_;
  bool dragging_ = false;
};
