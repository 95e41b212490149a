#pragma once
#include <memory>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

// A triangle mesh as the physics reads it: positions in the collider's local space, three
// indices a triangle (front face where Cross(b - a, c - a) points) and one texture
// coordinate a vertex (may be empty).
struct PhysicsMesh {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Vector2> uv;
};

// A mesh baked for collision: its own copy of the mesh data and the bounding volume tree
// over its triangles. Baking touches nothing but its argument, so any thread may bake;
// the result is shared by the colliders that use it and never changes.
class PhysicsBakedMesh {
 public:
  // Triangles with an index out of range or a corner that is not a finite number are
  // dropped and counted; the rest keep their order, so triangle indices of hits match
  // the input when nothing was dropped.
  static std::shared_ptr<const PhysicsBakedMesh> Bake(PhysicsMesh mesh);
  ~PhysicsBakedMesh();
  PhysicsBakedMesh(const PhysicsBakedMesh&) = delete;
  PhysicsBakedMesh& operator=(const PhysicsBakedMesh&) = delete;

  const PhysicsMesh& mesh() const { return mesh_; }
  int triangleCount() const { return static_cast<int>(mesh_.triangles.size() / 3); }
  int droppedTriangles() const { return dropped_; }
  // Null for a mesh without triangles.
  btBvhTriangleMeshShape* shape() const { return shape_.get(); }

 private:
  PhysicsBakedMesh() = default;
  PhysicsMesh mesh_;
  int dropped_ = 0;
  std::unique_ptr<btTriangleIndexVertexArray> arrays_;
  std::unique_ptr<btBvhTriangleMeshShape> shape_;
};
