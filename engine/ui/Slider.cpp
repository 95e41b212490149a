/*
 * Keeps a value within a range, shows it through the anchors of the fill and handle, and sets it
 * from the pointer. Presses and drags go through UpdateDrag, which turns the pointer position into
 * a 0..1 fraction; that and the public setters end in Set, the one place where the value is
 * limited, drawn and announced.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
int AxisOf(Slider::Direction d) { return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1; }
}  // namespace

void Slider::SetMinValue(float value) {
  minValue_ = value;
  Set(value_, true);
}

void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  Set(value_, true);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
  // A range whose ends meet has no fraction to compute and reads as 0.
  return Mathf::Approximately(minValue_, maxValue_) ? 0.f : Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(minValue_, maxValue_, value)); }

void Slider::Set(float value, bool notify) {
  // The limits are sorted first, so a minimum above the maximum still gives a valid clamp.
  float v = Mathf::Clamp(value, Mathf::Min(minValue_, maxValue_), Mathf::Max(minValue_, maxValue_));
  if (wholeNumbers) v = Mathf::Round(v);
  const bool changed = v != value_;
  value_ = v;
  // Done even when the value is unchanged, because a new limit moves the fraction: 5 is halfway in
  // 0..10 but a quarter of 0..20.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  const int axis = AxisOf(direction);
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 anchorMin = Vector2::zero, anchorMax = Vector2::one;
    Image* image = fill->gameObject().GetComponent<Image>();
    // A filled image shows the value by its fill amount, so its anchors stay stretched over the
    // whole parent.
    if (image && image->type == Image::Type::Filled) {
      image->SetFillAmount(n);
    } else if (Reversed(direction)) {
      // A reversed fill grows from the far end: at 0.3 it spans 0.7 to 1.
      anchorMin[axis] = 1.f - n;
    } else {
      anchorMax[axis] = n;
    }
    fill->SetAnchorMin(anchorMin);
    fill->SetAnchorMax(anchorMax);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 anchorMin = Vector2::zero, anchorMax = Vector2::one;
    // Equal anchors on this axis pin the handle to a point; on the other axis it stretches across
    // the parent.
    anchorMin[axis] = anchorMax[axis] = Reversed(direction) ? 1.f - n : n;
    handle->SetAnchorMin(anchorMin);
    handle->SetAnchorMax(anchorMax);
  }
}

void Slider::UpdateDrag(const PointerEventData& data) {
  // The area the handle (or else the fill) travels in; the whole control without either.
  const RectTransform* area = &rectTransform();
  // The parent is measured because the handle and fill themselves move with the value.
  if (RectTransform* handle = handleRect.get(); handle && handle->parentRect())
    area = handle->parentRect();
  else if (RectTransform* fill = fillRect.get(); fill && fill->parentRect())
    area = fill->parentRect();
  const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, data.position);
  const Rect r = area->rect();
  const int axis = AxisOf(direction);
  if (!local || r.size()[axis] <= 0.f) return;
  // In an area from -100 to 100 a pointer at 50 gives 0.75, or 0.25 when reversed; beyond the ends
  // it stays at 0 or 1.
  const float t = Mathf::Clamp01(((*local)[axis] - r.min()[axis]) / r.size()[axis]);
  SetNormalizedValue(Reversed(direction) ? 1.f - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) UpdateDrag(data);
}

// Without the threshold the handle follows the pointer from the first small movement.
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
  if (isActiveAndEnabled() && IsInteractable()) UpdateDrag(data);
}
