/*
 * Turns the slider's value into its label's text each frame; the percentage form wins over the
 * names, and the names over the scaled number.
 */
#include "frontend/GetSliderStat.h"

#include "engine/core/NumberText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

std::string GetSliderStat::StatText(float value, float maxValue) const {
  if (isPercent) return (maxValue == 1.f ? NumberText::Fixed(value, 1) : NumberText::Shortest(value)) + percentPrefix;
  if (isString) {
    // The fraction is cut off, so 2.7 picks entry 2; an index without a name gives an empty label.
    const int index = static_cast<int>(value);
    return index >= 0 && index < static_cast<int>(valueNames.size()) ? valueNames[static_cast<size_t>(index)]
                                                                      : std::string();
  }
  return NumberText::Shortest(value * multipleValues);
}

void GetSliderStat::Update() {
  const Slider* slider = _slider.get();
  Text* stat = _stat.get();
  if (slider && stat) stat->text = StatText(slider->value(), slider->maxValue());
}
