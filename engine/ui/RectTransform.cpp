/*
 * Keeps a rectangle's anchored layout and its Transform's local x and y in agreement. Sync adopts
 * a position someone else wrote to the Transform, and Place writes the position that follows from
 * the anchors. The setters for anchors, pivot and size sync first, change their value, place the
 * object and then bring the children along. Sizes aren't stored: rect() works them out from the
 * parent's each time.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace {
// Exactly equal, where == allows for rounding: a layout written again with its own values
// moves nothing.
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

RectTransform& RectTransform::Of(Object& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
  return *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Vector2 RectTransform::ParentSize() const {
  const RectTransform* parent = parentRect();
  return parent ? parent->rect().size() : Vector2::zero;
}

Vector2 RectTransform::AnchorReference() const {
  const RectTransform* parent = parentRect();
  if (!parent) return Vector2::zero;
  const Rect parentRect = parent->rect();
  // The point between the anchors that the pivot picks: anchors at 0 and 1 with a pivot of 0.25
  // give a quarter of the way across the parent.
  const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
  return parentRect.position() + Vector2::Scale(parentRect.size(), anchor);
}

void RectTransform::Place() const {
  const Vector2 want = AnchorReference() + anchoredPosition_;
  const Vector3 local = transform().localPosition();
  // Writes only on a real difference, and leaves the local z alone.
  if (local.x != want.x || local.y != want.y) transform().SetLocalPosition({want.x, want.y, local.z});
  written_ = want;
  placed_ = true;
}

void RectTransform::Sync() const {
  // A canvas that places itself takes its position from PlaceRoot, not from anchors.
  if (const Canvas* own = gameObject().GetComponent<Canvas>(); own && own->PlacesItself()) {
    own->PlaceRoot();
    return;
  }
  const Vector3 local = transform().localPosition();
  // The Transform no longer holds what Place wrote, so someone else moved it. With the anchor
  // reference at x = 50, a Transform moved to 80 makes the anchored x 30.
  if (!placed_ || local.x != written_.x || local.y != written_.y)
    anchoredPosition_ = Vector2(local.x, local.y) - AnchorReference();
  // Needed even when nobody moved it, as the parent's rectangle may have changed since.
  Place();
}

void RectTransform::SyncChildren() const {
  for (const Transform* child : transform().children())
    if (const auto* rect = child->gameObject().GetComponent<RectTransform>()) {
      rect->Sync();
      rect->SyncChildren();
    }
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  Sync();
  anchoredPosition_ = value;
  Place();
}

void RectTransform::SetAnchorMin(Vector2 value) {
  if (Same(value, anchorMin_)) return;
  // Has to come before the change: a position written to the Transform is converted with the
  // anchors it was written under. The other setters keep the same order.
  Sync();
  anchorMin_ = value;
  Place();
  // The children's anchors refer to this rectangle, which may have changed size.
  SyncChildren();
}

void RectTransform::SetAnchorMax(Vector2 value) {
  if (Same(value, anchorMax_)) return;
  Sync();
  anchorMax_ = value;
  Place();
  SyncChildren();
}

void RectTransform::SetPivot(Vector2 value) {
  if (Same(value, pivot_)) return;
  Sync();
  pivot_ = value;
  Place();
  SyncChildren();
}

void RectTransform::SetSizeDelta(Vector2 value) {
  if (Same(value, sizeDelta_)) return;
  Sync();
  sizeDelta_ = value;
  Place();
  SyncChildren();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 offset = value - offsetMin();
  sizeDelta_ -= offset;
  // Moves the pivot so that the opposite corner stays put: raising the minimum by 10 on a width of
  // 100 with pivot 0.5 gives width 90 and a shift of 5.
  SetAnchoredPosition(anchoredPosition_ + Vector2::Scale(offset, Vector2::one - pivot_));
  SyncChildren();
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 offset = value - offsetMax();
  sizeDelta_ += offset;
  SetAnchoredPosition(anchoredPosition_ + Vector2::Scale(offset, pivot_));
  // SetAnchoredPosition places only this object, but the size changed too.
  SyncChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Vector2 parentSize = ParentSize();
  Vector2 delta = sizeDelta_;
  const int i = axis == 0 ? 0 : 1;
  // The anchors' spread already gives part of the size: for 300 in a parent of 400 with anchors 0
  // and 1, the delta is 300 - 400 = -100.
  delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(delta);
}

Rect RectTransform::rect() const {
  if (const Canvas* own = gameObject().GetComponent<Canvas>(); own && own->PlacesItself()) own->PlaceRoot();
  // ParentSize asks the parent's rect(), which asks its own parent in turn, so a resize higher up
  // shows at once.
  const Vector2 size = Vector2::Scale(ParentSize(), anchorMax_ - anchorMin_) + sizeDelta_;
  // The pivot is the origin: a width of 100 with pivot 0.5 starts at x = -50.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0.f), Vector3(r.xMin(), r.yMax(), 0.f), Vector3(r.xMax(), r.yMax(), 0.f),
          Vector3(r.xMax(), r.yMin(), 0.f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  // Brings the Transform up to date before TransformPoint reads it.
  Sync();
  std::array<Vector3, 4> corners = GetLocalCorners();
  for (Vector3& corner : corners) corner = transform().TransformPoint(corner);
  return corners;
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
  const std::array<Vector3, 4> world = GetWorldCorners();
  return {Vector2(world[0]), Vector2(world[1]), Vector2(world[2]), Vector2(world[3])};
}
