/*
 * Computes tyre grip from slip as a rising parabola, a smooth fall and a constant tail, with Grip
 * holding the peak until the extremum is passed.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <cmath>

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::fabs(slip);
  float value;
  if (s <= extremumSlip) {
    const float t = extremumSlip > 0.f ? s / extremumSlip : 1.f;
    // Flat at its top, so it meets the next piece without a kink; half the extremum slip already
    // gives 0.75 of the peak.
    value = extremumValue * t * (2.f - t);
  } else if (s < asymptoteSlip) {
    const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    value = extremumValue + (asymptoteValue - extremumValue) * t * t * (3.f - 2.f * t);
  } else {
    value = asymptoteValue;
  }
  return value * stiffness;
}

float WheelFrictionCurve::Grip(float slip) const {
  return std::fabs(slip) <= extremumSlip ? extremumValue * stiffness : Evaluate(slip);
}
