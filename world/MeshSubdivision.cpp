/*
 * Takes copies of the mesh's vertex, normal and index lists, extends them and hands them back at
 * the end, so the mesh stays as it was until everything is computed. Original vertices keep their
 * indices and new ones are appended. Two triangles sharing an edge go from 4 vertices to 9, one
 * for each of their 5 edges.
 */
#include "world/MeshSubdivision.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

void MeshSubdivision::Subdivide(Mesh& mesh) {
  std::vector<Vector3> vertices = mesh.vertices();
  std::vector<Vector3> normals = mesh.normals();
  // A mesh with missing or too few normals is padded, so that both lists stay the same length and
  // one index serves both.
  normals.resize(vertices.size(), Vector3::zero);
  const std::vector<int> triangles = mesh.triangles();
  // Keyed by both ends in either order, in 32 bits each, so no two edges of a large mesh
  // share a middle.
  std::unordered_map<uint64_t, int> middles;
  auto middle = [&](int a, int b) {
    const auto low = static_cast<uint32_t>(std::min(a, b)), high = static_cast<uint32_t>(std::max(a, b));
    const uint64_t key = static_cast<uint64_t>(low) << 32 | high;
    // The second triangle on an edge walks it the other way round and still finds the vertex here,
    // which keeps the surface joined.
    if (const auto found = middles.find(key); found != middles.end()) return found->second;
    const int index = static_cast<int>(vertices.size());
    vertices.push_back((vertices[a] + vertices[b]) * 0.5f);
    const Vector3 sum = normals[a] + normals[b];
    normals.push_back(sum.magnitude() < 1e-5f ? Vector3::zero : sum.normalized());
    middles.emplace(key, index);
    return index;
  };
  std::vector<int> split;
  split.reserve(triangles.size() * 4);
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
    const int m01 = middle(i0, i1), m12 = middle(i1, i2), m20 = middle(i2, i0);
    split.insert(split.end(), {i0, m01, m20, i1, m12, m01, i2, m20, m12, m01, m12, m20});
  }
  // Has to come before the triangles are set, as 16-bit indices can't reach the added vertices.
  if (vertices.size() > static_cast<size_t>(Mesh::maxUInt16Vertices)) mesh.SetIndexFormat(IndexFormat::UInt32);
  mesh.SetVertices(std::move(vertices));
  mesh.SetNormals(std::move(normals));
  mesh.SetTriangles(std::move(split));
}
