#pragma once
#include <array>

#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector4.h"

// The six planes of a camera's view volume, from its world-to-clip matrix (clip z -1..1).
class GlFrustum {
 public:
  explicit GlFrustum(const Matrix4x4& worldToClip);
  // False only when the box lies wholly outside one plane.
  bool MayContain(const Bounds& box) const;

 private:
  std::array<Vector4, 6> planes_;
};
