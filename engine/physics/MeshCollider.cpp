#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

namespace {
// A hull keeps its surface close to the vertices: ray hits and contacts on it stay exact.
constexpr float kHullMargin = 0.005f;
}  // namespace

void MeshCollider::SetMesh(const PhysicsMesh& mesh) {
  auto baked = PhysicsBakedMesh::Bake(mesh);
  if (baked->droppedTriangles() > 0)
    Log::Warning("[Physics] " + name() + ": dropped " + std::to_string(baked->droppedTriangles()) +
                 " bad triangles of its mesh");
  SetBakedMesh(std::move(baked));
}

void MeshCollider::SetBakedMesh(std::shared_ptr<const PhysicsBakedMesh> baked) {
  // The old mesh lives until the shape built on it is gone.
  const std::shared_ptr<const PhysicsBakedMesh> old = std::move(baked_);
  baked_ = std::move(baked);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 scale) const {
  if (!baked_ || !baked_->shape()) return nullptr;
  if (!convex_)
    // Bullet's scaled wrapper only reads the shared tree.
    return std::make_unique<btScaledBvhTriangleMeshShape>(const_cast<btBvhTriangleMeshShape*>(baked_->shape()),
                                                          ToBt(scale));
  auto hull = std::make_unique<btConvexHullShape>();
  const PhysicsMesh& mesh = baked_->mesh();
  for (int index : mesh.triangles) hull->addPoint(ToBt(Vector3::Scale(mesh.vertices[index], scale)), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  hull->setMargin(kHullMargin);
  return hull;
}
