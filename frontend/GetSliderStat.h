#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Slider;
class Text;

// The label beside a slider, written each frame: its value as a percentage, as one of a list
// of names, or as a plain number scaled by a factor.
class GetSliderStat : public Component {
 public:
  Ref<Slider> _slider;
  Ref<Text> _stat;
  float multipleValues = 1.f;
  bool isPercent = false;
  std::string percentPrefix = "%";
  bool isString = false;
  // One name per whole value of the slider.
  std::vector<std::string> valueNames;

  // What the label shows for a value on a slider whose maximum is `maxValue`.
  std::string StatText(float value, float maxValue) const;
  void Update() override;
};
