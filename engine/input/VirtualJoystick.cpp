/*
 * Limits a deflection to the unit circle, then writes the enabled axes to VirtualInput.
 */
#include "engine/input/VirtualJoystick.h"

#include "engine/input/VirtualInput.h"

void VirtualJoystick::SetInput(Vector2 deflection) {
  // The length is limited before an axis is dropped: (3, 4) becomes (0.6, 0.8), so a
  // horizontal-only stick gives 0.6, not 1.
  value_ = Vector2::ClampMagnitude(deflection, 1.f);
  if (axesToUse == AxisOption::OnlyVertical) value_.x = 0.f;
  if (axesToUse == AxisOption::OnlyHorizontal) value_.y = 0.f;
  // A disabled axis is not written at all, so a value set by another control stands.
  if (axesToUse != AxisOption::OnlyVertical) VirtualInput::SetAxis(horizontalAxisName, value_.x);
  if (axesToUse != AxisOption::OnlyHorizontal) VirtualInput::SetAxis(verticalAxisName, value_.y);
}
