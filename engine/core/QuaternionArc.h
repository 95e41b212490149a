#pragma once
#include "engine/core/Quaternion.h"

// The short way from one rotation to another, worked out once for any number of points along
// it: Quaternion::SlerpUnclamped(a, b, t) is QuaternionArc(a, b).At(t) and
// Quaternion::LerpUnclamped(a, b, t) is QuaternionArc::Line(a, b).At(t), to the bit. An
// animation's keys keep the arc to their next key, so sampling a clip costs one point.
class QuaternionArc {
 public:
  QuaternionArc() = default;
  QuaternionArc(Quaternion from, Quaternion to);
  // A normalised straight line instead of the great circle.
  static QuaternionArc Line(Quaternion from, Quaternion to);
  // Unclamped: t outside [0, 1] goes on past the ends.
  Quaternion At(float t) const;
  // QuaternionArc(from, to).At(1), to the bit, without the arc's sines: a layer of whole
  // weight or a finished fade ends there.
  static Quaternion End(Quaternion from, Quaternion to);

 private:
  Quaternion from_, to_;
  float theta_ = 0.f;
  float sine_ = 0.f;
  bool straight_ = true;
};
