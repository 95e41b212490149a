/*
 * Checks Matrix4x4 and Bounds by comparing their results with values worked out by hand or through
 * Quaternion and Vector3. The matrix tests build a transform or projection, push points through
 * it, and read position, rotation and scale back out. The bounds tests change one box step by
 * step, so each expectation there depends on the calls before it, and then cast rays at a fixed
 * box.
 */
#include <gtest/gtest.h>

#include "test_math_support.h"

namespace {

TEST(MathMatrix, TrsPlacesPointsAndInvertsBack) {
  const Vector3 position{5, -2, 8}, scale{2, 3, 0.5f};
  const Quaternion rotation = Quaternion::Euler(30, 60, -15);
  const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
  const Vector3 p{1, 2, 3};
  // TRS scales first, then rotates, then moves. MultiplyVector below leaves out the move, as suits
  // a direction.
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), position + rotation * Vector3::Scale(p, scale)));
  // MultiplyPoint also divides by w; in a TRS matrix w stays 1, so both calls agree.
  EXPECT_TRUE(Near(m.MultiplyPoint(p), m.MultiplyPoint3x4(p)));
  EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(p, scale)));
  EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
  EXPECT_EQ(m * m.inverse(), Matrix4x4::identity);
  EXPECT_EQ(m.GetPosition(), position);
  EXPECT_EQ(m.rotation(), rotation);
  EXPECT_TRUE(Near(m.lossyScale(), scale));
  // Rotation contributes a factor of 1 and translation nothing, which leaves 2 * 3 * 0.5 = 3.
  EXPECT_NEAR(m.determinant(), scale.x * scale.y * scale.z, 1e-4f);

  // A matrix alone does not say which axis was mirrored. The sign is expected on x, which is what
  // lets the original rotation come back here.
  const Matrix4x4 mirrored = Matrix4x4::TRS(position, rotation, {-1, 1, 1});
  EXPECT_TRUE(Near(mirrored.lossyScale(), Vector3(-1, 1, 1)));
  EXPECT_EQ(mirrored.rotation(), rotation);

  // A scale of zero on one axis flattens space and cannot be undone; the inverse is then the zero
  // matrix.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero);
}

TEST(MathMatrix, ColumnsRowsAndTranspose) {
  Matrix4x4 m = Matrix4x4::Translate({1, 2, 3});
  EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
  EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 1));
  EXPECT_EQ(m(1, 3), 2);
  // Storage runs column by column, so row 1 of column 3 sits at 3 * 4 + 1 = 13.
  EXPECT_EQ(m.m[13], 2);
  EXPECT_EQ(m.transpose().GetRow(3), Vector4(1, 2, 3, 1));
  m.SetColumn(0, {2, 0, 0, 0});
  m.SetRow(1, {0, 4, 0, 5});
  // The edits leave x' = 2x + 1, y' = 4y + 5 and z' = z + 3, so (1, 1, 0) gives (3, 9, 3).
  EXPECT_EQ(m.MultiplyPoint3x4({1, 1, 0}), Vector3(3, 9, 3));
  EXPECT_EQ(Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) * Vector4(0, 0, 1, 0), Vector4(1, 0, 0, 0));
  EXPECT_TRUE(Matrix4x4::identity.isIdentity());
  EXPECT_FALSE(m.isIdentity());
}

TEST(MathMatrix, ProjectionsMapTheViewVolumeOntoClipSpace) {
  const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
  EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, 1}), Vector3(0, 0, -1)));
  EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, 100}), Vector3(0, 0, 1)));
  // The top-right corner of the near plane: 90 degrees high, twice as wide.
  EXPECT_TRUE(Near(p.MultiplyPoint({2, 1, 1}), Vector3(1, 1, -1)));
  // At depth 10 the 90 degree view reaches 10 up and 20 sideways. Depth after projection does not
  // depend on x or y, so z is taken from a point on the axis.
  EXPECT_TRUE(Near(p.MultiplyPoint({-20, -10, 10}), Vector3(-1, -1, p.MultiplyPoint({0, 0, 10}).z)));
  // w carries the view depth, positive along +z; dividing by it produces the perspective.
  EXPECT_EQ((p * Vector4(0, 0, 7, 1)).w, 7);

  const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10.5f);
  EXPECT_TRUE(Near(o.MultiplyPoint({4, -2, 0.5f}), Vector3(1, -1, -1)));
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 1, 10.5f}), Vector3(0, 0.5f, 1)));
}

TEST(MathBounds, GrowsContainsAndMeasures) {
  // The arguments are centre and full size, so half the size lies on each side: on y, 1 - 2 = -1
  // and 1 + 2 = 3.
  Bounds b({1, 1, 1}, {2, 4, 6});
  EXPECT_EQ(b.min(), Vector3(0, -1, -2));
  EXPECT_EQ(b.max(), Vector3(2, 3, 4));
  EXPECT_TRUE(b.Contains({2, 3, 4}));
  EXPECT_FALSE(b.Contains({2.01f, 0, 0}));

  b.Encapsulate(Vector3(5, 0, 0));
  EXPECT_EQ(b.min(), Vector3(0, -1, -2));
  EXPECT_EQ(b.max(), Vector3(5, 3, 4));
  b.Encapsulate(Bounds({0, 0, 0}, {2, 2, 10}));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -5));
  b.Expand(2);
  // The merged box runs from (-1, -1, -5) to (5, 3, 5), size (6, 4, 10). Expand adds its amount to
  // the full size, not to each side.
  EXPECT_EQ(b.size(), Vector3(8, 6, 12));
  b.SetMinMax({0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(b.center, Vector3(0.5f, 0.5f, 0.5f));

  EXPECT_EQ(b.ClosestPoint({3, 0.5f, -2}), Vector3(1, 0.5f, 0));
  EXPECT_EQ(b.ClosestPoint({0.2f, 0.3f, 0.4f}), Vector3(0.2f, 0.3f, 0.4f));
  // The nearest point is (1, 0.5, 0), 2 away on x and 2 on z: 4 + 4 = 8.
  EXPECT_FLOAT_EQ(b.SqrDistance({3, 0.5f, -2}), 8);
  EXPECT_EQ(b.SqrDistance({0.5f, 0.5f, 0.5f}), 0);

  // This box starts at x = 1, exactly where b ends; touching faces count as an intersection.
  EXPECT_TRUE(b.Intersects(Bounds({1.5f, 0.5f, 0.5f}, {1, 1, 1})));
  EXPECT_FALSE(b.Intersects(Bounds({2.6f, 0.5f, 0.5f}, {1, 1, 1})));
}

TEST(MathBounds, RaysReportTheEntryDistance) {
  const Bounds b({0, 0, 10}, {2, 2, 2});
  struct Case {
    Vector3 origin, direction;
    bool hits;
    float distance;
  };
  // Distance is in world units whatever the direction's length: (0, 0, 5) still reports 9. A start
  // inside reports 0, and a zero direction hits only from inside. The diagonal ray enters at (-1,
  // 0, 9) after 4 steps of length sqrt(2).
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 5}, true, 9},   {{0, 0, 0}, {0, 0, -1}, false, 0}, {{0, 5, 0}, {0, 0, 1}, false, 0},
      {{0, 0, 10}, {1, 0, 0}, true, 0},  {{3, 0, 10}, {-1, 0, 0}, true, 2}, {{0, 0, 0}, {0, 0, 0}, false, 0},
      {{0, 0, 10}, {0, 0, 0}, true, 0},  {{-5, 0, 5}, {1, 0, 1}, true, std::sqrt(2.f) * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.origin) + " dir " + testing::PrintToString(c.direction));
    // Starting at -1, which no row expects, shows up a hit that fails to write its distance.
    float distance = -1;
    ASSERT_EQ(b.IntersectRay(c.origin, c.direction, distance), c.hits);
    if (c.hits) {
      EXPECT_NEAR(distance, c.distance, 1e-4f);
    }
  }
}

}  // namespace
