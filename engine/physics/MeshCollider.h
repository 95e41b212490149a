#pragma once
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"

// A triangle mesh. Non-convex meshes are for static scenery (or follow a body without
// pushing it); a convex one uses the hull of the vertices and may be part of a body.
// Ray hits on it report the triangle and the interpolated texture coordinate.
class MeshCollider : public Collider {
 public:
  // Bakes a copy of the mesh at once on this thread; for small meshes. Large ones go
  // through PhysicsBakeJob.
  void SetMesh(const PhysicsMesh& mesh);
  // Takes an already baked mesh, which may be shared with other colliders.
  void SetBakedMesh(std::shared_ptr<const PhysicsBakedMesh> baked);
  const std::shared_ptr<const PhysicsBakedMesh>& bakedMesh() const { return baked_; }
  bool convex() const { return convex_; }
  void SetConvex(bool convex);
  // A ground, solid below its surface. Triangles have no inside, so a body forced past them
  // (a heavy body landing on a light one) would be pushed on down through and fall; the world
  // puts a body that meets a solid-below mesh from underneath back on top of it.
  bool solidBelow = false;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
  bool isConvex() const override { return convex_; }

 private:
  std::shared_ptr<const PhysicsBakedMesh> baked_;
  bool convex_ = false;
};
