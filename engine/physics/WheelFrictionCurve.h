#pragma once

// Tyre grip against slip: rises from nothing to extremumValue at extremumSlip, eases to
// asymptoteValue at asymptoteSlip and stays there; stiffness scales it all.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.f;

  // Of the slip's magnitude.
  float Evaluate(float slip) const;
  // The most grip the tyre has at a slip: the extremum's until the slip passes it (a tyre
  // that grips holds with its peak), the curve's beyond.
  float Grip(float slip) const;
};
