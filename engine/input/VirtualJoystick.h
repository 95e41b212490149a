#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

// The on-screen stick's state: a deflection within the unit circle written to its virtual
// axes. The touch control on the screen (or a test) moves it; letting go centres it.
class VirtualJoystick : public Component {
 public:
  enum class AxisOption { Both, OnlyHorizontal, OnlyVertical };

  AxisOption axesToUse = AxisOption::Both;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";

  // A deflection longer than 1 is shortened to 1.
  void SetInput(Vector2 deflection);
  void Release() { SetInput(Vector2::zero); }
  Vector2 value() const { return value_; }

  void OnDisable() override { Release(); }

 private:
  Vector2 value_;
};
