/*
 * Holds the mesh data and keeps its arrays consistent. Setters check their input before storing
 * it, so a refused call leaves the mesh and its revision as they were. Vertices come first,
 * because attributes and triangles are checked against their count. Sub-meshes are ranges that lie
 * one after another in the single index buffer, and the methods that resize or replace one rely on
 * that order.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace {
thread_local int nextMeshId = 1;

template <class T>
void FollowCount(std::vector<T>& attribute, size_t count, const T& fill) {
  // An empty attribute means the mesh has none, so it is left empty and not filled.
  if (!attribute.empty()) attribute.resize(count, fill);
}
}  // namespace

Mesh::Mesh() : instanceId_(nextMeshId++) {}

Mesh::Mesh(std::string meshName) : name(std::move(meshName)), instanceId_(nextMeshId++) {}

// The revision starts again at 0, since the copy has an id of its own.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      instanceId_(nextMeshId++),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      colors_(other.colors_),
      indices_(other.indices_),
      subMeshes_(other.subMeshes_),
      indexFormat_(other.indexFormat_),
      bounds_(other.bounds_),
      dynamic_(other.dynamic_) {}

// The id stays and the revision moves on from its own value, not the other mesh's.
Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name = other.name;
  vertices_ = other.vertices_;
  normals_ = other.normals_;
  uv_ = other.uv_;
  colors_ = other.colors_;
  indices_ = other.indices_;
  subMeshes_ = other.subMeshes_;
  indexFormat_ = other.indexFormat_;
  bounds_ = other.bounds_;
  dynamic_ = other.dynamic_;
  Changed();
  return *this;
}

bool Mesh::CheckLength(size_t length, const char* attribute) const {
  // Length zero passes, which lets a caller remove an attribute.
  if (length == 0 || length == vertices_.size()) return true;
  Log::Error("[Mesh] " + name + ": " + attribute + " has " + std::to_string(length) + " entries for " +
             std::to_string(vertices_.size()) + " vertices; refused.");
  return false;
}

bool Mesh::CheckIndices(const std::vector<int>& indices) const {
  if (indices.size() % 3 != 0) {
    Log::Error("[Mesh] " + name + ": " + std::to_string(indices.size()) +
               " indices do not make whole triangles; refused.");
    return false;
  }
  const int count = vertexCount();
  // An empty list passes both checks and leaves no triangles.
  if (std::any_of(indices.begin(), indices.end(), [count](int i) { return i < 0 || i >= count; })) {
    Log::Error("[Mesh] " + name + ": triangles point outside the " + std::to_string(count) + " vertices; refused.");
    return false;
  }
  return true;
}

// The bounds are not touched here; they stay as they were until set or recalculated.
bool Mesh::SetVertices(std::vector<Vector3> vertices) {
  if (indexFormat_ == IndexFormat::UInt16 && vertices.size() > static_cast<size_t>(maxUInt16Vertices)) {
    Log::Error("[Mesh] " + name + ": " + std::to_string(vertices.size()) + " vertices need 32-bit indices; refused.");
    return false;
  }
  // Taken before the move, which leaves the argument without a reliable size.
  const size_t count = vertices.size();
  vertices_ = std::move(vertices);
  FollowCount(normals_, count, Vector3::zero);
  FollowCount(uv_, count, Vector2::zero);
  FollowCount(colors_, count, Color::white);
  // One bad index drops all triangles: going from 8 vertices to 4 with an index of 5 in use
  // empties the whole buffer. The number of sub-meshes stays, each with an empty range.
  if (std::any_of(indices_.begin(), indices_.end(), [count](int i) { return static_cast<size_t>(i) >= count; })) {
    Log::Error("[Mesh] " + name + ": triangles dropped, they pointed past the new vertices.");
    indices_.clear();
    subMeshes_.assign(subMeshes_.size(), SubMeshDescriptor{});
  }
  Changed();
  return true;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
  if (!CheckLength(normals.size(), "normals")) return false;
  normals_ = std::move(normals);
  Changed();
  return true;
}

bool Mesh::SetUV(std::vector<Vector2> uv) {
  if (!CheckLength(uv.size(), "uv")) return false;
  uv_ = std::move(uv);
  Changed();
  return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
  if (!CheckLength(colors.size(), "colors")) return false;
  colors_ = std::move(colors);
  Changed();
  return true;
}

std::vector<Color32> Mesh::colors32() const {
  std::vector<Color32> out;
  out.reserve(colors_.size());
  for (const Color& c : colors_) out.emplace_back(c);
  return out;
}

// Goes through SetColors, so the same length check applies.
bool Mesh::SetColors32(const std::vector<Color32>& colors) {
  return SetColors(std::vector<Color>(colors.begin(), colors.end()));
}

bool Mesh::SetIndexFormat(IndexFormat format) {
  // Going back to 16-bit indices is possible only while the vertices still fit.
  if (format == IndexFormat::UInt16 && vertices_.size() > static_cast<size_t>(maxUInt16Vertices)) {
    Log::Error("[Mesh] " + name + ": " + std::to_string(vertices_.size()) +
               " vertices do not fit 16-bit indices; refused.");
    return false;
  }
  indexFormat_ = format;
  Changed();
  return true;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
  if (!CheckIndices(triangles)) return false;
  // The range is built before the move, while the list still has its size.
  subMeshes_.assign(1, SubMeshDescriptor{0, static_cast<int>(triangles.size()), 0});
  indices_ = std::move(triangles);
  Changed();
  return true;
}

// Replaces one sub-mesh by building the index buffer again, so the ranges after it shift. With
// sub-meshes of 6 and 3 indices, giving the first 12 puts the second at start 12, count 3.
bool Mesh::SetTriangles(const std::vector<int>& triangles, int subMesh) {
  if (subMesh < 0 || subMesh >= subMeshCount()) {
    Log::Error("[Mesh] " + name + ": no sub-mesh " + std::to_string(subMesh) + "; refused.");
    return false;
  }
  if (!CheckIndices(triangles)) return false;
  std::vector<int> indices;
  indices.reserve(indices_.size() + triangles.size());
  for (int s = 0; s < subMeshCount(); ++s) {
    SubMeshDescriptor& d = subMeshes_[s];
    const int start = static_cast<int>(indices.size());
    if (s == subMesh)
      indices.insert(indices.end(), triangles.begin(), triangles.end());
    else
      indices.insert(indices.end(), indices_.begin() + d.indexStart, indices_.begin() + d.indexStart + d.indexCount);
    // The old range has been read by now, so it can be overwritten.
    d.indexCount = static_cast<int>(indices.size()) - start;
    d.indexStart = start;
    // Indices are checked against the whole vertex array, so they need no offset.
    d.baseVertex = 0;
  }
  indices_ = std::move(indices);
  Changed();
  return true;
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return {};
  const SubMeshDescriptor& d = subMeshes_[subMesh];
  return {indices_.begin() + d.indexStart, indices_.begin() + d.indexStart + d.indexCount};
}

void Mesh::SetSubMeshCount(int count) {
  // A mesh keeps at least one sub-mesh, so 0 or less counts as 1.
  count = std::max(1, count);
  while (subMeshCount() > count) {
    // The last sub-mesh ends the buffer, so cutting at its start removes just its indices: 6 and 3
    // become 6.
    indices_.resize(subMeshes_.back().indexStart);
    subMeshes_.pop_back();
  }
  while (subMeshCount() < count) subMeshes_.push_back({static_cast<int>(indices_.size()), 0, 0});
  Changed();
}

SubMeshDescriptor Mesh::GetSubMesh(int subMesh) const {
  return subMesh >= 0 && subMesh < subMeshCount() ? subMeshes_[subMesh] : SubMeshDescriptor{};
}

void Mesh::SetBounds(const Bounds& bounds) {
  bounds_ = bounds;
  Changed();
}

// The name, id, index format and dynamic hint survive, so a mesh set to 32-bit indices stays so
// when refilled.
void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  indices_.clear();
  subMeshes_.assign(1, SubMeshDescriptor{});
  bounds_ = Bounds();
  Changed();
}
