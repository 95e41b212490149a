/*
 * Derives geometry from a mesh's own arrays or from other meshes. The two Recalculate methods work
 * on the vertices and indices already held, while CombineMeshes gathers its result in local arrays
 * and moves them in at the end. Each path that alters the mesh ends in Changed, which
 * CombineMeshes reaches through RecalculateBounds.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
  } else {
    Vector3 min = vertices_.front(), max = vertices_.front();
    for (const Vector3& v : vertices_) {
      min = Vector3::Min(min, v);
      max = Vector3::Max(max, v);
    }
    bounds_.SetMinMax(min, max);
  }
  Changed();
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(vertices_.size(), Vector3::zero);
  // The bound drops an incomplete last triangle: with 7 indices, i takes 0 and 3 only.
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    // Left unnormalized, since its length is twice the triangle's area and so weights the average:
    // legs of 2 and 2 at a right angle count 4, legs of 1 and 1 count 1.
    const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  for (Vector3& n : sums) n = n.normalized();
  normals_ = std::move(sums);
  Changed();
}

bool Mesh::CombineMeshes(std::span<const CombineInstance> parts, bool mergeSubMeshes, bool useMatrices) {
  size_t total = 0;
  bool anyNormals = false, anyUV = false, anyColors = false;
  for (const CombineInstance& part : parts) {
    if (!part.mesh) continue;
    total += part.mesh->vertices_.size();
    anyNormals |= !part.mesh->normals_.empty();
    anyUV |= !part.mesh->uv_.empty();
    anyColors |= !part.mesh->colors_.empty();
  }
  // Tested before anything is built, so a refusal leaves this mesh as it was.
  if (indexFormat_ == IndexFormat::UInt16 && total > static_cast<size_t>(maxUInt16Vertices)) {
    Log::Error("[Mesh] " + name + ": combining " + std::to_string(total) +
               " vertices needs 32-bit indices; refused.");
    return false;
  }

  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> indices;
  std::vector<SubMeshDescriptor> subMeshes;
  vertices.reserve(total);
  for (const CombineInstance& part : parts) {
    if (!part.mesh) continue;
    const Mesh& m = *part.mesh;
    const int base = static_cast<int>(vertices.size());
    // The inverse transpose keeps normals perpendicular to surfaces under non-uniform scale, where
    // the plain transform would tilt them.
    const Matrix4x4 normalMatrix = part.transform.inverse().transpose();
    for (size_t v = 0; v < m.vertices_.size(); ++v) {
      vertices.push_back(useMatrices ? part.transform.MultiplyPoint3x4(m.vertices_[v]) : m.vertices_[v]);
      // One part with normals makes every part add them, with fillers where it has none, so the
      // array stays as long as the vertices. UVs and colours follow the same rule.
      if (anyNormals) {
        const Vector3 n = m.normals_.empty() ? Vector3::zero : m.normals_[v];
        normals.push_back(useMatrices ? normalMatrix.MultiplyVector(n).normalized() : n);
      }
      if (anyUV) uv.push_back(m.uv_.empty() ? Vector2::zero : m.uv_[v]);
      if (anyColors) colors.push_back(m.colors_.empty() ? Color::white : m.colors_[v]);
    }
    const int start = static_cast<int>(indices.size());
    // Shifts indices past the earlier parts: after a part of 4 vertices, index 0 becomes 4.
    for (const int i : m.GetTriangles(part.subMeshIndex)) indices.push_back(base + i);
    if (!mergeSubMeshes) subMeshes.push_back({start, static_cast<int>(indices.size()) - start, 0});
  }
  // Without merging, parts that all lack a mesh still leave one empty sub-mesh.
  if (mergeSubMeshes || subMeshes.empty()) subMeshes.assign(1, {0, static_cast<int>(indices.size()), 0});

  // Nothing is replaced until all parts are read, so this mesh may itself be one of them.
  vertices_ = std::move(vertices);
  normals_ = std::move(normals);
  uv_ = std::move(uv);
  colors_ = std::move(colors);
  indices_ = std::move(indices);
  subMeshes_ = std::move(subMeshes);
  RecalculateBounds();
  return true;
}
