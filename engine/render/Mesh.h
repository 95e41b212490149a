#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

enum class IndexFormat { UInt16, UInt32 };

// One sub-mesh: a range of the index buffer, drawn with one material.
struct SubMeshDescriptor {
  int indexStart = 0;
  int indexCount = 0;
  int baseVertex = 0;
};

class Mesh;

// One part of a CombineMeshes call: a sub-mesh of a mesh placed by a matrix.
struct CombineInstance {
  std::shared_ptr<Mesh> mesh;
  int subMeshIndex = 0;
  Matrix4x4 transform = Matrix4x4::identity;
};

// Geometry on the CPU: vertices with optional normals, texture coordinates and colours,
// and triangles in one index buffer cut into sub-meshes. Meshes are shared by pointer;
// every change moves `revision`, which tells a drawing backend to upload again.
//
// Bad data is logged with "[Mesh]" and refused: attribute arrays of another length than
// the vertices, indices out of range, triangle lists not a multiple of three, and more
// than 65535 vertices under 16-bit indices.
class Mesh {
 public:
  static constexpr int maxUInt16Vertices = 65535;

  Mesh();
  explicit Mesh(std::string name);
  // A copy is a new mesh with its own instance id.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;
  int GetInstanceID() const { return instanceId_; }
  uint64_t revision() const { return revision_; }

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  // Other attributes follow a new vertex count (cut, or padded with zeros and white);
  // triangles that would then point past the end are dropped.
  bool SetVertices(std::vector<Vector3> vertices);
  const std::vector<Vector3>& normals() const { return normals_; }
  bool SetNormals(std::vector<Vector3> normals);
  const std::vector<Vector2>& uv() const { return uv_; }
  bool SetUV(std::vector<Vector2> uv);
  const std::vector<Color>& colors() const { return colors_; }
  bool SetColors(std::vector<Color> colors);
  std::vector<Color32> colors32() const;
  bool SetColors32(const std::vector<Color32>& colors);

  IndexFormat indexFormat() const { return indexFormat_; }
  bool SetIndexFormat(IndexFormat format);
  // Every sub-mesh's triangles, in sub-mesh order.
  const std::vector<int>& triangles() const { return indices_; }
  // The whole mesh becomes one sub-mesh.
  bool SetTriangles(std::vector<int> triangles);
  bool SetTriangles(const std::vector<int>& triangles, int subMesh);
  std::vector<int> GetTriangles(int subMesh) const;
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // New sub-meshes start empty; dropped ones take their triangles with them.
  void SetSubMeshCount(int count);
  SubMeshDescriptor GetSubMesh(int subMesh) const;
  int GetIndexStart(int subMesh) const { return GetSubMesh(subMesh).indexStart; }
  int GetIndexCount(int subMesh) const { return GetSubMesh(subMesh).indexCount; }
  int GetBaseVertex(int subMesh) const { return GetSubMesh(subMesh).baseVertex; }

  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds);
  void RecalculateBounds();
  // Each vertex gets the normalised sum of the faces that use it, weighted by their area;
  // a face's front is the side from which its corners run clockwise.
  void RecalculateNormals();
  // A hint that the mesh changes often.
  void MarkDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }
  // Drops every vertex, attribute and triangle.
  void Clear();

  // Replaces this mesh by the given parts, each moved by its matrix when useMatrices is
  // set; the result has one sub-mesh or one per part. Attributes that only some parts
  // have are filled for the others (zero normals and coordinates, white colours).
  bool CombineMeshes(std::span<const CombineInstance> parts, bool mergeSubMeshes = true, bool useMatrices = true);

 private:
  bool CheckLength(size_t length, const char* attribute) const;
  bool CheckIndices(const std::vector<int>& indices) const;
  void Changed() { ++revision_; }

  int instanceId_ = 0;
  uint64_t revision_ = 0;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<int> indices_;
  std::vector<SubMeshDescriptor> subMeshes_{SubMeshDescriptor{}};
  IndexFormat indexFormat_ = IndexFormat::UInt16;
  Bounds bounds_;
  bool dynamic_ = false;
};
