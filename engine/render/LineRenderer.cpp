/*
 * Turns a list of positions into a tube mesh. The setters compare first and call Rebuild only on a
 * real change; Rebuild gathers the sides of each segment through AddTube and fills one mesh that
 * is reused between rebuilds.
 */
#include "engine/render/LineRenderer.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/render/Mesh.h"

namespace {
// Segments shorter than this are left out: they have no direction.
constexpr float MIN_SEGMENT = 1e-5f;

// Appends the four sides of the tube from a to b; each side faces away from the segment.
void AddTube(Vector3 a, Vector3 b, float width, std::vector<Vector3>& vertices, std::vector<int>& triangles) {
  const Vector3 along = (b - a).normalized();
  // A segment close to vertical takes another helper axis, since its cross product with up would
  // be almost zero.
  const Vector3 helper = std::abs(along.y) < 0.99f ? Vector3::up : Vector3::right;
  const Vector3 side = Vector3::Cross(helper, along).normalized() * (width * 0.5f);
  const Vector3 lift = Vector3::Cross(along, side).normalized() * (width * 0.5f);
  const std::array<Vector3, 4> ring = {side + lift, side - lift, -side - lift, -side + lift};
  const Vector3 middle = (a + b) * 0.5f;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector3 r0 = ring[i], r1 = ring[(i + 1) % ring.size()];
    const int first = static_cast<int>(vertices.size());
    // Corners are not shared between sides, so each side keeps a flat normal; a segment adds 16
    // vertices and 24 indices.
    vertices.insert(vertices.end(), {a + r0, a + r1, b + r1, b + r0});
    const Vector3 normal = Vector3::Cross(vertices[first + 1] - vertices[first], vertices[first + 2] - vertices[first]);
    // A normal pointing back towards the middle means the winding is inside out; swapping the last
    // two corners turns 0, 1, 2 into 0, 2, 1.
    const bool flip = Vector3::Dot(normal, vertices[first] - middle) < 0.f;
    for (int corner : {1, 2}) {
      triangles.push_back(first);
      triangles.push_back(first + (flip ? corner + 1 : corner));
      triangles.push_back(first + (flip ? corner : corner + 1));
    }
  }
}
}  // namespace

void LineRenderer::SetPositions(std::vector<Vector3> positions) {
  if (positions == positions_) return;
  positions_ = std::move(positions);
  Rebuild();
}

void LineRenderer::SetWidth(float width) {
  if (width == width_) return;
  width_ = width;
  Rebuild();
}

void LineRenderer::SetWidthMultiplier(float factor) {
  if (factor == widthMultiplier_) return;
  widthMultiplier_ = factor;
  Rebuild();
}

std::shared_ptr<Mesh> LineRenderer::renderedMesh() const { return mesh_; }

void LineRenderer::Rebuild() {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  for (size_t i = 1; i < positions_.size(); ++i)
    if ((positions_[i] - positions_[i - 1]).magnitude() >= MIN_SEGMENT)
      AddTube(positions_[i - 1], positions_[i], width_ * widthMultiplier_, vertices, triangles);
  if (vertices.empty()) {
    mesh_ = nullptr;
    return;
  }
  if (!mesh_) {
    mesh_ = std::make_shared<Mesh>("Line");
    mesh_->MarkDynamic();
  }
  // Old triangles must go first, or SetVertices would check them against the new vertices.
  mesh_->Clear();
  // The format comes before the vertices, which are refused otherwise: 4096 segments make 65536
  // vertices, one over the limit.
  if (vertices.size() > static_cast<size_t>(Mesh::maxUInt16Vertices)) mesh_->SetIndexFormat(IndexFormat::UInt32);
  mesh_->SetVertices(std::move(vertices));
  mesh_->SetTriangles(std::move(triangles));
  mesh_->RecalculateNormals();
  mesh_->RecalculateBounds();
}
