#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

class RectTransform;

// A value between minValue and maxValue set by dragging along the control. It stretches
// its fill rectangle (or fills a filled image) and places its handle to show the value.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // The value is kept within the new range, which may fire onValueChanged.
  void SetMinValue(float value);
  void SetMaxValue(float value);
  float value() const { return value_; }
  // Kept within the range and rounded (half to even) for whole numbers; listeners hear of a
  // change.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float value);

  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 private:
  void Set(float value, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);

  float minValue_ = 0.f;
  float maxValue_ = 1.f;
  float value_ = 0.f;
};
