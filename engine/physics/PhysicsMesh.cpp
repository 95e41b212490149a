/*
 * Turns a raw triangle mesh into a Bullet triangle shape with a bounding volume tree. Bake first
 * compacts the index list to the usable triangles, then moves the mesh into the result, and only
 * then describes it to Bullet, which reads the vectors in place.
 */
#include "engine/physics/PhysicsMesh.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Bullet reads the vertices in place");

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

PhysicsBakedMesh::~PhysicsBakedMesh() = default;

std::shared_ptr<const PhysicsBakedMesh> PhysicsBakedMesh::Bake(PhysicsMesh mesh) {
  std::shared_ptr<PhysicsBakedMesh> baked(new PhysicsBakedMesh());
  const int vertexCount = static_cast<int>(mesh.vertices.size());
  // The kept triangles move down in place: a terrain's index list is megabytes.
  std::vector<int>& triangles = mesh.triangles;
  // Eight indices give a whole of 6: two triangles are looked at, and the two indices left over
  // count as one dropped triangle.
  const size_t whole = triangles.size() / 3 * 3;
  baked->dropped_ = triangles.size() != whole ? 1 : 0;
  size_t kept = 0;
  for (size_t i = 0; i < whole; i += 3) {
    bool ok = true;
    for (size_t k = 0; k < 3; ++k) {
      const int index = triangles[i + k];
      ok = ok && index >= 0 && index < vertexCount && Finite(mesh.vertices[index]);
    }
    if (!ok) {
      ++baked->dropped_;
      continue;
    }
    if (kept != i) std::copy_n(triangles.begin() + i, 3, triangles.begin() + kept);
    kept += 3;
  }
  triangles.resize(kept);
  if (mesh.uv.size() != mesh.vertices.size()) mesh.uv.clear();
  // The mesh must be in its final home before data() is taken below, because the index array and
  // the shape keep those pointers for as long as they live.
  baked->mesh_ = std::move(mesh);
  if (baked->mesh_.triangles.empty()) return baked;

  btIndexedMesh part;
  part.m_numTriangles = baked->triangleCount();
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(baked->mesh_.triangles.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = vertexCount;
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(baked->mesh_.vertices.data());
  part.m_vertexStride = sizeof(Vector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  baked->arrays_ = std::make_unique<btTriangleIndexVertexArray>();
  baked->arrays_->addIndexedMesh(part, PHY_INTEGER);
  baked->shape_ = std::make_unique<btBvhTriangleMeshShape>(baked->arrays_.get(), true, true);
  return baked;
}
