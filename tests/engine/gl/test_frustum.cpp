#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/gl/GlFrustum.h"

namespace {
TEST(GlFrustum, KeepsBoxesInFrontWithinTheViewAndDropsThoseWhollyOutside) {
  // A camera at the origin looking down +z.
  const GlFrustum frustum(Matrix4x4::Perspective(60.f, 1.f, 0.3f, 100.f));
  struct Case {
    Bounds box;
    bool kept;
  };
  const Case cases[] = {
      {Bounds({0.f, 0.f, 10.f}, Vector3::one), true},
      {Bounds({0.f, 0.f, -10.f}, Vector3::one), false},
      {Bounds({0.f, 0.f, 150.f}, Vector3::one), false},
      {Bounds({30.f, 0.f, 10.f}, Vector3::one), false},
      // Straddling the left edge and the near plane still shows.
      {Bounds({-6.f, 0.f, 10.f}, {2.f, 2.f, 2.f}), true},
      {Bounds({0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(frustum.MayContain(c.box), c.kept) << c.box.center.x << "," << c.box.center.z;

  // Turned round, the camera sees what was behind it.
  const Matrix4x4 turned = Matrix4x4::Perspective(60.f, 1.f, 0.3f, 100.f) *
                           Matrix4x4::TRS(Vector3::zero, Quaternion::Euler(0.f, 180.f, 0.f), Vector3::one).inverse();
  EXPECT_TRUE(GlFrustum(turned).MayContain(Bounds({0.f, 0.f, -10.f}, Vector3::one)));
}
}  // namespace
