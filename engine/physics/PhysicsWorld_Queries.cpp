/*
 * Answers ray, sphere-sweep and sphere-overlap questions against the Bullet world. Each query
 * rejects senseless input, brings moved transforms into Bullet through EnsureSynced and then
 * filters twice: ObjectMayMatch drops whole Bullet objects in the broad phase, and Accepts judges
 * the single collider. The casts collect their hits in a callback object and call FillHit once
 * Bullet has finished, while OverlapSphere writes colliders straight into the caller's span.
 */
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeMath.h"

namespace {
// The range test comes first, since shifting a 32-bit value by a negative amount or by 32 or more
// is undefined. Mask 5 (binary 101) lets layers 0 and 2 through.
bool LayerInMask(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }
}  // namespace

PhysicsWorld::QueryFilter PhysicsWorld::Filter(uint32_t mask, QueryTriggerInteraction triggers) const {
  QueryFilter filter;
  filter.mask = mask;
  filter.hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                                      : triggers == QueryTriggerInteraction::Collide;
  return filter;
}

// The null test on ignoreBody is needed because a collider without a body has a null body_, which
// would equal an unset ignoreBody and be rejected.
bool PhysicsWorld::Accepts(const Collider& c, const QueryFilter& filter) const {
  return c.world_ && c.shape_ && LayerInMask(c.gameObject().layer, filter.mask) &&
         (filter.hitTriggers || !c.isTrigger_) && (!filter.ignoreBody || c.body_ != filter.ignoreBody);
}

bool PhysicsWorld::ObjectMayMatch(const btCollisionObject* object, const QueryFilter& filter) const {
  if (object->getUserIndex() == kColliderObject)
    return Accepts(*static_cast<const Collider*>(object->getUserPointer()), filter);
  if (object->getUserIndex() != kBodyObject) return false;
  const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
  if (body == filter.ignoreBody) return false;
  // One acceptable child is enough to let the whole body through; the child actually hit is judged
  // again by Accepts. A negative childIndex_ means the collider has no place in the compound.
  return std::any_of(body->children_.begin(), body->children_.end(),
                     [&](const Collider* c) { return c->childIndex_ >= 0 && Accepts(*c, filter); });
}

// Fills in what any collider can give first, then refines the normal and adds triangle data for a
// non-convex mesh. An early return leaves the remaining fields at their RaycastHit defaults.
void PhysicsWorld::FillHit(Collider& c, Vector3 point, Vector3 direction, float distance, const btVector3& normal,
                           int triangleIndex, RaycastHit& hit) const {
  hit = RaycastHit();
  hit.point = point;
  hit.distance = distance;
  hit.normal = FromBt(normal).normalized();
  hit.collider = &c;
  hit.rigidbody = c.body_;
  hit.transform = c.body_ ? &c.body_->transform() : &c.transform();
  const auto* meshCollider = dynamic_cast<const MeshCollider*>(&c);
  // Bullet passes a compound's child index in the same field as a triangle index, so a convex mesh
  // is turned away here even when the index is not negative.
  if (!meshCollider || meshCollider->convex() || triangleIndex < 0 || !meshCollider->bakedMesh()) return;
  const PhysicsMesh& mesh = meshCollider->bakedMesh()->mesh();
  // Triangle 4 reads entries 12 to 14, so the array needs at least 15.
  if (static_cast<size_t>(triangleIndex) * 3 + 2 >= mesh.triangles.size()) return;
  const btTransform xf = ShapeTransform(c);
  const btVector3 scale = ToBt(c.builtScale_);
  int corner[3];
  btVector3 world[3];
  for (int k = 0; k < 3; ++k) {
    corner[k] = mesh.triangles[triangleIndex * 3 + k];
    world[k] = xf * (ToBt(mesh.vertices[corner[k]]) * scale);
  }
  const btVector3 e0 = world[1] - world[0], e1 = world[2] - world[0], ep = ToBt(point) - world[0];
  btVector3 face = e0.cross(e1);
  // A triangle without area has a zero cross product that cannot be normalised; Bullet's normal
  // then stays. Otherwise the face normal is turned against the query direction, so a hit from
  // behind also faces the caller.
  if (face.length2() > 0) {
    face.normalize();
    if (face.dot(ToBt(direction)) > 0) face = -face;
    hit.normal = FromBt(face);
  }
  // Solves ep = v * e0 + w * e1 by dot products, which ignore any part of ep off the triangle's
  // plane. With e0 = (2,0,0), e1 = (0,2,0) and ep = (0.5,1,0), denom is 16, v is 4 / 16 = 0.25, w
  // is 8 / 16 = 0.5, and the first corner gets the remaining 0.25.
  const float d00 = e0.dot(e0), d01 = e0.dot(e1), d11 = e1.dot(e1), d20 = ep.dot(e0), d21 = ep.dot(e1);
  const float denom = d00 * d11 - d01 * d01;
  if (denom == 0.f) return;
  const float v = (d11 * d20 - d01 * d21) / denom;
  const float w = (d00 * d21 - d01 * d20) / denom;
  hit.triangleIndex = triangleIndex;
  hit.barycentricCoordinate = {1.f - v - w, v, w};
  if (!mesh.uv.empty())
    hit.textureCoord = mesh.uv[corner[0]] * (1.f - v - w) + mesh.uv[corner[1]] * v + mesh.uv[corner[2]] * w;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                           RaycastHit* hit) {
  const Vector3 dir = direction.normalized();
  // Written as !(x > 0) so that NaN is refused along with zero and negative distances.
  if (dir == Vector3::zero || !(maxDistance > 0.f)) return false;
  const float length = std::min(maxDistance, Physics::MaxQueryDistance);
  EnsureSynced();

  struct Nearest : btCollisionWorld::RayResultCallback {
    const PhysicsWorld& world;
    const QueryFilter& filter;
    btVector3 from;
    Collider* collider = nullptr;
    btVector3 normal;
    int index = -1;
    Nearest(const PhysicsWorld& w, const QueryFilter& f, const btVector3& origin) : world(w), filter(f), from(origin) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return world.ObjectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const int shapeIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = world.Resolve(r.m_collisionObject, shapeIndex);
      // Returning the unchanged fraction tells Bullet to ignore this hit and go on looking as far
      // as before.
      if (!c || !world.Accepts(*c, filter)) return m_closestHitFraction;
      // A ray that starts inside a convex collider leaves it without a hit.
      if (c->isConvex() && ConvexContains(*c->shape_, world.ShapeTransform(*c), from)) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      collider = c;
      index = shapeIndex;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  };
  const btVector3 from = ToBt(origin);
  Nearest nearest(*this, filter, from);
  nearest.m_flags = queriesHitBackfaces ? 0u : unsigned(btTriangleRaycastCallback::kF_FilterBackfaces);
  world_->rayTest(from, ToBt(origin + dir * length), nearest);
  if (!nearest.collider) return false;
  if (hit) {
    // The fraction is of the capped length, not of maxDistance: 0.25 of a 40 unit ray is 10.
    const float distance = nearest.m_closestHitFraction * length;
    FillHit(*nearest.collider, origin + dir * distance, dir, distance, nearest.normal, nearest.index, *hit);
  }
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 const QueryFilter& filter) {
  std::vector<RaycastHit> hits;
  const Vector3 dir = direction.normalized();
  if (dir == Vector3::zero || !(maxDistance > 0.f)) return hits;
  const float length = std::min(maxDistance, Physics::MaxQueryDistance);
  EnsureSynced();

  struct Candidate {
    Collider* collider;
    float fraction;
    btVector3 normal;
    int index;
  };
  // This callback does not lower m_closestHitFraction, so Bullet goes on past each hit to the end
  // of the ray.
  struct Every : btCollisionWorld::RayResultCallback {
    const PhysicsWorld& world;
    const QueryFilter& filter;
    btVector3 from;
    std::vector<Candidate> found;
    Every(const PhysicsWorld& w, const QueryFilter& f, const btVector3& origin) : world(w), filter(f), from(origin) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return world.ObjectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const int shapeIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = world.Resolve(r.m_collisionObject, shapeIndex);
      if (!c || !world.Accepts(*c, filter)) return m_closestHitFraction;
      if (c->isConvex() && ConvexContains(*c->shape_, world.ShapeTransform(*c), from)) return m_closestHitFraction;
      const btVector3 normal = normalInWorldSpace
                                   ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      m_collisionObject = r.m_collisionObject;
      // A mesh can report several triangles, but a collider keeps one entry, its nearest hit:
      // fractions 0.6 and then 0.3 leave 0.3.
      for (Candidate& seen : found)
        if (seen.collider == c) {
          if (r.m_hitFraction < seen.fraction) seen = {c, r.m_hitFraction, normal, shapeIndex};
          return m_closestHitFraction;
        }
      found.push_back({c, r.m_hitFraction, normal, shapeIndex});
      return m_closestHitFraction;
    }
  };
  const btVector3 from = ToBt(origin);
  Every every(*this, filter, from);
  every.m_flags = queriesHitBackfaces ? 0u : unsigned(btTriangleRaycastCallback::kF_FilterBackfaces);
  world_->rayTest(from, ToBt(origin + dir * length), every);
  // Bullet does not report objects by distance, so the nearest-first result comes from this sort;
  // equal fractions may come out either way round.
  std::sort(every.found.begin(), every.found.end(),
            [](const Candidate& a, const Candidate& b) { return a.fraction < b.fraction; });
  hits.resize(every.found.size());
  for (size_t i = 0; i < hits.size(); ++i) {
    const Candidate& c = every.found[i];
    const float distance = c.fraction * length;
    FillHit(*c.collider, origin + dir * distance, dir, distance, c.normal, c.index, hits[i]);
  }
  return hits;
}

// The distance in the hit is how far the sphere's centre travels, not how far away the point is. A
// sphere of radius 0.5 sent 20 units straight at a wall 10 away stops at fraction 0.475: distance
// 9.5, point at 10.
bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              const QueryFilter& filter, RaycastHit* hit) {
  const Vector3 dir = direction.normalized();
  if (dir == Vector3::zero || !(maxDistance > 0.f) || !(radius >= 0.f)) return false;
  const float length = std::min(maxDistance, Physics::MaxQueryDistance);
  EnsureSynced();

  struct Nearest : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld& world;
    const QueryFilter& filter;
    btVector3 from;
    float radius;
    Collider* collider = nullptr;
    btVector3 normal, point;
    int index = -1;
    Nearest(const PhysicsWorld& w, const QueryFilter& f, const btVector3& origin, float r)
        : world(w), filter(f), from(origin), radius(r) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return world.ObjectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      const int shapeIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = world.Resolve(r.m_hitCollisionObject, shapeIndex);
      // A collider the sphere touches at its start is ignored, so the sweep in SweepFastBodies is
      // not stopped by what the body's sphere touched when the step began.
      if (!c || !world.Accepts(*c, filter) || world.Touches(*c, from, radius)) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      collider = c;
      index = shapeIndex;
      // Despite its name, m_hitPointLocal is in world space, so it needs no transform.
      point = r.m_hitPointLocal;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  };
  // A radius of 0 is accepted, but Bullet gets a sphere of at least 0.0001 to sweep; the touch
  // test at the start keeps the caller's radius.
  btSphereShape sphere(std::max(radius, 1e-4f));
  const btVector3 from = ToBt(origin);
  Nearest nearest(*this, filter, from, radius);
  world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), ToBt(origin + dir * length)), nearest, 0.f);
  if (!nearest.collider) return false;
  if (hit)
    FillHit(*nearest.collider, FromBt(nearest.point), dir, nearest.m_closestHitFraction * length, nearest.normal,
            nearest.index, *hit);
  return true;
}

// Colliders come in the order the broad phase finds them, not by distance, and matches beyond the
// span's size are neither written nor counted: with 3 slots and 5 matches the result is 3.
int PhysicsWorld::OverlapSphere(Vector3 center, float radius, const QueryFilter& filter, std::span<Collider*> results) {
  if (!(radius >= 0.f)) return 0;
  EnsureSynced();
  struct Gather : btBroadphaseAabbCallback {
    const PhysicsWorld& world;
    const QueryFilter& filter;
    btVector3 center;
    float radius;
    std::span<Collider*> out;
    int count = 0;
    bool firstOnly;
    Gather(const PhysicsWorld& w, const QueryFilter& f, const btVector3& c, float r, std::span<Collider*> o)
        : world(w), filter(f), center(c), radius(r), out(o), firstOnly(o.empty()) {}
    void Consider(Collider* c) {
      if (firstOnly ? count > 0 : static_cast<size_t>(count) >= out.size()) return;
      // The broad phase works with boxes, so the exact test is still needed: for radius 1, a point
      // at (0.9, 0.9, 0.9) lies inside the box but about 1.56 from the centre.
      if (!world.Accepts(*c, filter) || !world.Touches(*c, center, radius)) return;
      if (!firstOnly) out[count] = c;
      ++count;
    }
    bool process(const btBroadphaseProxy* proxy) override {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object->getUserIndex() == kColliderObject) {
        Consider(static_cast<Collider*>(object->getUserPointer()));
      } else if (object->getUserIndex() == kBodyObject) {
        const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
        if (body == filter.ignoreBody) return true;
        // A body is one object in the broad phase, so its colliders are tried one by one and each
        // match takes its own slot.
        for (Collider* child : body->children_)
          if (child->childIndex_ >= 0) Consider(child);
      }
      return true;
    }
  };
  const btVector3 c = ToBt(center);
  Gather gather(*this, filter, c, radius, results);
  const btVector3 extent(radius, radius, radius);
  broadphase_->aabbTest(c - extent, c + extent, gather);
  return gather.count;
}
