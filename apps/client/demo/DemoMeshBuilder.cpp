/*
 * Gathers coloured faces into common vertex and index lists and turns them into a mesh. Boxes,
 * cylinders and cones are all broken down into AddFace, which settles the winding and gives each
 * face corners of its own. Build only reads the lists, so a builder can go on growing after it.
 */
#include "apps/client/demo/DemoMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"

namespace {
// Two directions across the axis, for rings round it.
void Across(Vector3 axis, Vector3& u, Vector3& v) {
  // Expects a unit axis. A helper almost parallel to it would give a cross product near zero, so a
  // steep axis, with y at 0.9 or beyond either way, takes right instead of up.
  const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3::up : Vector3::right;
  u = Vector3::Cross(axis, helper).normalized();
  v = Vector3::Cross(axis, u).normalized();
}
}  // namespace

void DemoMeshBuilder::AddFace(std::vector<Vector3> points, Vector3 outward, Color color) {
  // Fewer than three corners span no face and are dropped without a sign.
  if (points.size() < 3) return;
  // A face's front is the side from which its corners run clockwise, which is where this
  // cross product points.
  const Vector3 normal = Vector3::Cross(points[1] - points[0], points[2] - points[0]);
  // Only the sign counts, so `outward` may be rough and of any length but zero. The first three
  // corners decide for the whole face and must not lie on one line.
  if (Vector3::Dot(normal, outward) < 0.f) std::reverse(points.begin(), points.end());
  const int first = static_cast<int>(positions_.size());
  for (const Vector3& p : points) {
    positions_.push_back(p);
    uvs_.push_back({p.x + p.z, p.y});
    colors_.push_back(color);
  }
  // A fan from the first corner, which is why the face must be convex: four corners give 0, 1, 2
  // and 0, 2, 3.
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
    triangles_.push_back(first);
    triangles_.push_back(first + i);
    triangles_.push_back(first + i + 1);
  }
}

void DemoMeshBuilder::AddBox(Vector3 c, Vector3 size, Color color) {
  const Vector3 h = size * 0.5f;
  const Vector3 lo = c - h, hi = c + h;
  // The corners only have to follow the rim; AddFace reverses those that run the wrong way for the
  // given direction.
  AddFace({{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}}, Vector3::back, color);
  AddFace({{lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}, Vector3::forward, color);
  AddFace({{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}}, Vector3::left, color);
  AddFace({{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}, Vector3::right, color);
  AddFace({{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}}, Vector3::down, color);
  AddFace({{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}}, Vector3::up, color);
}

void DemoMeshBuilder::AddCylinder(Vector3 base, Vector3 axis, float radius, float length, int sides, Color color) {
  axis = axis.normalized();
  Vector3 u, v;
  Across(axis, u, v);
  // Fewer than three sides would enclose nothing.
  sides = std::max(3, sides);
  const Vector3 top = base + axis * length;
  std::vector<Vector3> bottomRing, topRing;
  for (int i = 0; i < sides; ++i) {
    const float a = 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
    const Vector3 offset = (u * std::cos(a) + v * std::sin(a)) * radius;
    bottomRing.push_back(base + offset);
    topRing.push_back(top + offset);
  }
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    // From the base's centre to the middle of this edge, which is the way the side looks out.
    const Vector3 middle = (bottomRing[i] + bottomRing[j]) * 0.5f - base;
    AddFace({bottomRing[i], topRing[i], topRing[j], bottomRing[j]}, middle, color);
  }
  AddFace(bottomRing, axis * -1.f, color);
  AddFace(topRing, axis, color);
}

void DemoMeshBuilder::AddCone(Vector3 base, float radius, float height, int sides, Color color) {
  sides = std::max(3, sides);
  const Vector3 tip = base + Vector3::up * height;
  std::vector<Vector3> ring;
  for (int i = 0; i < sides; ++i) {
    const float a = 2.f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
    ring.push_back(base + Vector3(std::cos(a), 0.f, std::sin(a)) * radius);
  }
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    const Vector3 middle = (ring[i] + ring[j]) * 0.5f - base;
    // A cone's side leans up by radius / height for each unit outwards. `middle` is nearly a
    // radius long, so the rise is radius * radius / height: about 0.77 for radius 1.3 and height
    // 2.2. The height must not be zero.
    AddFace({ring[i], tip, ring[j]}, middle + Vector3::up * (radius * radius / height), color);
  }
  AddFace(ring, Vector3::down, color);
}

std::shared_ptr<Mesh> DemoMeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  // Chosen before the triangles go in, as their indices may exceed 16 bits.
  if (positions_.size() > static_cast<size_t>(Mesh::maxUInt16Vertices)) mesh->SetIndexFormat(IndexFormat::UInt32);
  mesh->SetVertices(positions_);
  mesh->SetUV(uvs_);
  mesh->SetColors(colors_);
  mesh->SetTriangles(triangles_);
  // As no two faces share a corner, each normal comes from one face alone and the facets stay
  // flat.
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}
