/*
 * Answers nearest-point, containment and sphere-contact queries on Bullet shapes, keeping no state
 * between calls. Convex hulls go to Bullet's GJK/EPA solver in world space. The other convex
 * queries move the point into the shape's frame with invXform and share ClosestLocal, which gives
 * both the nearest point and the inside flag. Concave shapes are walked triangle by triangle
 * through SphereTouch, which relies on ClosestPointOnTriangle for the exact distance.
 */
#include "engine/physics/ShapeMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace {
constexpr btScalar kInsideTolerance = 1e-4f;

// Projects p onto the line and clamps the parameter, so a point past an end yields that end. A
// segment of zero length yields a instead of dividing by zero. For a = (0,-1,0), b = (0,1,0) and p
// = (3,0.5,0), t is 3 / 4 and the result is (0,0.5,0).
btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  const btVector3 ab = b - a;
  const btScalar len2 = ab.length2();
  const btScalar t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
  return a + ab * t;
}

// In the shape's own frame: the nearest point and whether p lies strictly inside.
btVector3 ClosestLocal(const btCollisionShape& shape, const btVector3& p, bool& inside) {
  inside = false;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      // Bullet keeps a box's extents shrunk by its collision margin, so the margin has to be
      // included to get the full surface.
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      inside = std::fabs(p.x()) < h.x() - kInsideTolerance && std::fabs(p.y()) < h.y() - kInsideTolerance &&
               std::fabs(p.z()) < h.z() - kInsideTolerance;
      // Clamping each axis leaves an inside point alone and moves an outside one to a face, edge
      // or corner: with h = (1,1,1), (3,0.5,-2) becomes (1,0.5,-1).
      return {std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()), std::clamp(p.z(), -h.z(), h.z())};
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      const btScalar len = p.length();
      inside = len < r - kInsideTolerance;
      // Returning p within the radius also keeps the division away from a point at the centre,
      // where len is 0.
      return len <= r ? p : p * (r / len);
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      btVector3 tip(0, 0, 0);
      // The half height reaches to the centre of an end cap, not to its top, so the radius is
      // measured from the segment -tip..tip.
      tip[capsule.getUpAxis()] = capsule.getHalfHeight();
      const btVector3 axisPoint = ClosestOnSegment(p, -tip, tip);
      const btVector3 out = p - axisPoint;
      const btScalar len = out.length();
      const btScalar r = capsule.getRadius();
      inside = len < r - kInsideTolerance;
      return len <= r ? p : axisPoint + out * (r / len);
    }
    default: {
      btVector3 min, max;
      // The identity transform gives bounds in the shape's own frame, the frame p is already in.
      shape.getAabb(btTransform::getIdentity(), min, max);
      inside = p.x() > min.x() && p.y() > min.y() && p.z() > min.z() && p.x() < max.x() && p.y() < max.y() &&
               p.z() < max.z();
      return {std::clamp(p.x(), min.x(), max.x()), std::clamp(p.y(), min.y(), max.y()),
              std::clamp(p.z(), min.z(), max.z())};
    }
  }
}

// Bullet hands over triangles near the query box, which may still miss the sphere, so each is
// checked by squared distance until one touches. The callback cannot stop the walk, so after a hit
// the flag merely skips the remaining distance work. The center must be in the shape's frame, as
// the triangles are.
struct SphereTouch : btTriangleCallback {
  btVector3 center;
  btScalar radius2 = 0;
  bool touched = false;
  void processTriangle(btVector3* t, int, int) override {
    if (!touched && (ClosestPointOnTriangle(center, t[0], t[1], t[2]) - center).length2() <= radius2) touched = true;
  }
};
}  // namespace

btVector3 ClosestPointOnConvex(const btCollisionShape& shape, const btTransform& world, const btVector3& p) {
  if (shape.getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) {
    btGjkEpaSolver2::sResults result;
    // With a sphere of radius 0 the signed distance is that of the point itself, positive outside
    // the hull. The witness is already in world space, so it is not transformed again.
    const btScalar d = btGjkEpaSolver2::SignedDistance(p, 0, static_cast<const btConvexShape*>(&shape), world, result);
    return d > 0 ? result.witnesses[0] : p;
  }
  bool inside = false;
  return world * ClosestLocal(shape, world.invXform(p), inside);
}

bool ConvexContains(const btCollisionShape& shape, const btTransform& world, const btVector3& p) {
  if (shape.getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) {
    btGjkEpaSolver2::sResults result;
    // Depth is negative distance here: -0.001 counts as inside, while -0.00005 is within the
    // tolerance and does not.
    return btGjkEpaSolver2::SignedDistance(p, 0, static_cast<const btConvexShape*>(&shape), world, result) <
           -kInsideTolerance;
  }
  bool inside = false;
  ClosestLocal(shape, world.invXform(p), inside);
  return inside;
}

// By the Voronoi regions of the triangle's corners and edges.
btVector3 ClosestPointOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  // vc is the unnormalised weight of corner c; at or below zero, p lies on the outer side of ab.
  // For a = (0,0,0), b = (2,0,0), c = (0,2,0) and p = (1,-1,0), d1 = 2, d3 = -2 and vc = -8,
  // giving a + ab * 0.5 = (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // The corners and edges are ruled out by now, so p projects into the face and the three weights
  // are scaled to sum to 1. The weight of a is implied by starting from a.
  const btScalar denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

bool ConcaveTouchesSphere(const btConcaveShape& shape, const btTransform& world, const btVector3& center,
                          float radius) {
  SphereTouch touch;
  // A btTransform is used here as a rigid motion, so the radius needs no conversion along with the
  // center.
  touch.center = world.invXform(center);
  touch.radius2 = radius * radius;
  const btVector3 extent(radius, radius, radius);
  shape.processAllTriangles(&touch, touch.center - extent, touch.center + extent);
  return touch.touched;
}
