/*
 * Scrolls a content rectangle by changing its anchored position and reports where it stands as a
 * 0..1 value per axis. Dragging and the wheel each work out a wanted anchored position and hand it
 * to MoveContentTo, which corrects it through ClampOffset; the normalised setters move the content
 * directly, without that correction. Measurements are taken afresh in the viewport's own space by
 * ViewBounds and ContentBounds. OnDrag works from the start points that OnBeginDrag stores, so it
 * does nothing until a drag has begun.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

const RectTransform& ScrollRect::viewRect() const {
  const RectTransform* view = viewport.get();
  return view ? *view : rectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const Rect r = viewRect().rect();
  return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* c = content.get();
  if (!c) return ViewBounds();
  const Transform& view = viewRect().transform();
  // Starts inverted, so the first corner sets both ends.
  Bounds b{Vector2(Mathf::Infinity, Mathf::Infinity), Vector2(Mathf::NegativeInfinity, Mathf::NegativeInfinity)};
  for (const Vector3& corner : c->GetWorldCorners()) {
    const Vector3 p = view.InverseTransformPoint(corner);
    b.min = Vector2::Min(b.min, Vector2(p.x, p.y));
    b.max = Vector2::Max(b.max, Vector2(p.x, p.y));
  }
  const Bounds v = ViewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    // Sharing the shortfall by pivot leaves a small content one clamped position. With a view 100
    // wide and a content 60 wide, a pivot of 0 adds all 40 on the right; a pivot of 0.5 adds 20 to
    // each side.
    const float excess = v.size()[axis] - b.size()[axis];
    if (excess <= 0.f) continue;
    const float pivot = c->pivot()[axis];
    b.min[axis] -= excess * pivot;
    b.max[axis] += excess * (1.f - pivot);
  }
  return b;
}

Vector2 ScrollRect::ClampOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Bounds v = ViewBounds();
  const Bounds c = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
    // With a view of 0..100, a content of -50..150 and a delta of 70, min becomes 20, which would
    // leave a gap, so the offset is -20.
    const float min = c.min[axis] + delta[axis];
    const float max = c.max[axis] + delta[axis];
    if (min > v.min[axis])
      offset[axis] = v.min[axis] - min;
    else if (max < v.max[axis])
      offset[axis] = v.max[axis] - max;
  }
  return offset;
}

void ScrollRect::MoveContentTo(Vector2 anchoredPosition) {
  RectTransform* c = content.get();
  if (!c) return;
  // Taken before the move so that listeners hear only of a real change, not of a drag held against
  // the edge.
  const Vector2 before = normalizedPosition();
  Vector2 target = c->anchoredPosition();
  if (horizontal) target.x = anchoredPosition.x;
  if (vertical) target.y = anchoredPosition.y;
  const Vector2 delta = target - c->anchoredPosition();
  c->SetAnchoredPosition(target + ClampOffset(delta));
  const Vector2 after = normalizedPosition();
  if (after != before) onValueChanged.Invoke(after);
}

Vector2 ScrollRect::normalizedPosition() const {
  const Bounds v = ViewBounds();
  const Bounds c = ContentBounds();
  Vector2 n;
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = c.size()[axis] - v.size()[axis];
    // Nothing is hidden, so the division below would blow up; the axis reads 0 or 1 by the side
    // the content lies on.
    if (std::fabs(hidden) < 1e-4f)
      n[axis] = v.min[axis] > c.min[axis] + 1e-4f ? 1.f : 0.f;
    else
      n[axis] = (v.min[axis] - c.min[axis]) / hidden;
  }
  return n;
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
  RectTransform* c = content.get();
  if (!c) return;
  const Bounds v = ViewBounds();
  const Bounds b = ContentBounds();
  const float hidden = b.size()[axis] - v.size()[axis];
  // The inverse of normalizedPosition: with a view of 0..100 and a content 200 wide, 0.25 puts the
  // content's left edge at -25.
  const float wantedMin = v.min[axis] - Mathf::Clamp01(value) * hidden;
  Vector2 target = c->anchoredPosition();
  target[axis] += wantedMin - b.min[axis];
  const Vector2 before = normalizedPosition();
  c->SetAnchoredPosition(target);
  const Vector2 after = normalizedPosition();
  if (after != before) onValueChanged.Invoke(after);
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  // Each axis notifies for itself, so a change on both invokes onValueChanged twice.
  SetNormalizedAxis(0, position.x);
  SetNormalizedAxis(1, position.y);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  // From the press, so the content stays under the finger across the drag threshold.
  const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), data.pressPosition);
  if (!local || !content) return;
  pointerStart_ = *local;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || !isActiveAndEnabled()) return;
  const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), data.position);
  if (!local) return;
  // Measured from the start of the drag rather than the last event, so movement lost to clamping
  // does not build up as an error.
  MoveContentTo(contentStart_ + (*local - pointerStart_));
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!content || !isActiveAndEnabled()) return;
  // A wheel turned away from the player scrolls up: the content moves down.
  Vector2 delta = data.scrollDelta;
  delta.y *= -1.f;
  if (vertical && !horizontal) {
    // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel still
    // scrolls a vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0.f;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0.f;
  }
  MoveContentTo(content->anchoredPosition() + delta * scrollSensitivity);
}
