/*
 * Tests boxes against six planes taken straight from the rows of the matrix.
 */
#include "engine/gl/GlFrustum.h"

#include <cmath>

GlFrustum::GlFrustum(const Matrix4x4& m) {
  const Vector4 x = m.GetRow(0), y = m.GetRow(1), z = m.GetRow(2), w = m.GetRow(3);
  // Each plane keeps the points whose clip coordinate lies within -w..w.
  planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
}

bool GlFrustum::MayContain(const Bounds& box) const {
  for (const Vector4& p : planes_) {
    const float reach =
        std::fabs(p.x) * box.extents.x + std::fabs(p.y) * box.extents.y + std::fabs(p.z) * box.extents.z;
    const float centre = p.x * box.center.x + p.y * box.center.y + p.z * box.center.z + p.w;
    // Centre plus reach is the box's best corner: centre -3 with reach 2 gives -1, so no corner is
    // inside.
    if (centre + reach < 0.f) return false;
  }
  return true;
}
