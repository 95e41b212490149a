/*
 * Breaks simple solids into flat polygons and gathers their vertices, colours and triangle
 * indices. The primitives work out corners in local space, move them through Place, and pass each
 * face with a point inside the solid to AddFace, which alone appends to the three arrays and
 * chooses the winding. Build copies what has been gathered into a new mesh and leaves the builder
 * unchanged, so a later Build also holds faces added since.
 */
#include "content/MeshBuilder.h"

#include <array>

#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"

namespace {
// Turned first and moved after, so the anchor itself stays put whatever the rotation.
Vector3 Place(const Placement& at, Vector3 local) { return at.position + at.rotation * local; }

// Corner `index` of a regular polygon around the y axis, starting on +x: with 4 sides, index 1
// lies at a quarter turn, (0, y, radius).
Vector3 Ring(float radius, float y, int index, int sides) {
  const float angle = 2.f * Mathf::PI * static_cast<float>(index) / static_cast<float>(sides);
  return {radius * Mathf::Cos(angle), y, radius * Mathf::Sin(angle)};
}
}  // namespace

// Fewer than three corners add nothing. The first three must not lie on one line, or the normal is
// zero and the given order is kept unchecked.
void MeshBuilder::AddFace(std::span<const Vector3> corners, Vector3 inside, Color color) {
  if (corners.size() < 3) return;
  const Vector3 normal = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
  // With corners (0,0,0), (1,0,0), (0,0,1) the normal is (0,-1,0). An inside point of (0,1,0)
  // gives a dot of 1 and keeps the order; (0,-1,0) gives -1 and flips it.
  const bool flip = Vector3::Dot(normal, corners[0] - inside) < 0.f;
  const int first = static_cast<int>(vertices_.size());
  for (const Vector3& corner : corners) {
    vertices_.push_back(corner);
    colors_.push_back(color);
  }
  // A fan from the first corner, which is why the polygon must be convex. A quad starting at
  // vertex 8 gives 8,9,10 and 8,10,11, or flipped 8,10,9 and 8,11,10.
  for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
    triangles_.push_back(first);
    triangles_.push_back(first + (flip ? i + 1 : i));
    triangles_.push_back(first + (flip ? i : i + 1));
  }
}

void MeshBuilder::AddFace(std::initializer_list<Vector3> corners, Vector3 inside, Color color) {
  AddFace(std::span<const Vector3>(corners.begin(), corners.size()), inside, color);
}

// The frustum is anchored at its bottom, so the anchor drops half the height along the box's own
// turned y axis: a height of 2 centred at y 5 spans 4 to 6.
void MeshBuilder::AddBox(Vector3 size, Color color, Placement at) {
  AddFrustum(size.x, size.z, size.x, size.z, size.y, 0.f, color, {Place(at, {0.f, -size.y * 0.5f, 0.f}), at.rotation});
}

void MeshBuilder::AddFrustum(float bottomWidth, float bottomDepth, float topWidth, float topDepth, float height,
                             float topShift, Color color, Placement at) {
  const float bx = bottomWidth * 0.5f, bz = bottomDepth * 0.5f, tx = topWidth * 0.5f, tz = topDepth * 0.5f;
  // Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so c[i + 4]
  // belongs above c[i]; the side faces below rely on this.
  const std::array<Vector3, 8> c = {Place(at, {-bx, 0.f, -bz}),
                                    Place(at, {bx, 0.f, -bz}),
                                    Place(at, {bx, 0.f, bz}),
                                    Place(at, {-bx, 0.f, bz}),
                                    Place(at, {-tx, height, topShift - tz}),
                                    Place(at, {tx, height, topShift - tz}),
                                    Place(at, {tx, height, topShift + tz}),
                                    Place(at, {-tx, height, topShift + tz})};
  // The mean of the eight corners, which follows the top's shift.
  const Vector3 inside = Place(at, {0.f, height * 0.5f, topShift * 0.5f});
  AddFace({c[0], c[1], c[2], c[3]}, inside, color);
  AddFace({c[4], c[5], c[6], c[7]}, inside, color);
  AddFace({c[0], c[1], c[5], c[4]}, inside, color);
  AddFace({c[1], c[2], c[6], c[5]}, inside, color);
  AddFace({c[2], c[3], c[7], c[6]}, inside, color);
  AddFace({c[3], c[0], c[4], c[7]}, inside, color);
}

// Needs at least 3 sides for a solid, since AddFace drops a cap with fewer corners.
void MeshBuilder::AddCylinder(float radius, float height, int sides, Color color, Color topColor, Placement at) {
  const Vector3 inside = Place(at, {0.f, height * 0.5f, 0.f});
  std::vector<Vector3> bottom, top;
  for (int i = 0; i < sides; ++i) {
    bottom.push_back(Place(at, Ring(radius, 0.f, i, sides)));
    top.push_back(Place(at, Ring(radius, height, i, sides)));
  }
  for (int i = 0; i < sides; ++i) {
    // Wraps so that the last side joins back to the first corner.
    const int j = (i + 1) % sides;
    AddFace({bottom[i], bottom[j], top[j], top[i]}, inside, color);
  }
  AddFace(bottom, inside, color);
  AddFace(top, inside, topColor);
}

void MeshBuilder::AddCone(float radius, float height, int sides, Color color, Placement at) {
  // A quarter of the way up is the cone's centroid, clear of both the base and the slopes.
  const Vector3 inside = Place(at, {0.f, height * 0.25f, 0.f});
  const Vector3 tip = Place(at, {0.f, height, 0.f});
  std::vector<Vector3> base;
  for (int i = 0; i < sides; ++i) base.push_back(Place(at, Ring(radius, 0.f, i, sides)));
  for (int i = 0; i < sides; ++i) AddFace({base[i], base[(i + 1) % sides], tip}, inside, color);
  AddFace(base, inside, color);
}

// Five rings of latitude, from -90 to 90 degrees in steps of 45, bound the four bands.
void MeshBuilder::AddBlob(Vector3 radii, Color color, Placement at) {
  constexpr int SIDES = 6;
  constexpr int BANDS = 4;
  const auto point = [&](int band, int side) {
    const float latitude = Mathf::PI * (static_cast<float>(band) / BANDS - 0.5f);
    const float around = 2.f * Mathf::PI * static_cast<float>(side) / SIDES;
    const float ring = Mathf::Cos(latitude);
    return Place(
        at, {radii.x * ring * Mathf::Cos(around), radii.y * Mathf::Sin(latitude), radii.z * ring * Mathf::Sin(around)});
  };
  const Vector3 inside = at.position;
  for (int band = 0; band < BANDS; ++band)
    for (int side = 0; side < SIDES; ++side) {
      const int next = (side + 1) % SIDES;
      // At a pole the ring shrinks to a point, so the end bands use triangles; a quad there would
      // have two coinciding corners and could yield no usable normal.
      if (band == 0)
        AddFace({point(0, 0), point(1, side), point(1, next)}, inside, color);
      else if (band == BANDS - 1)
        AddFace({point(band, side), point(band, next), point(BANDS, 0)}, inside, color);
      else
        AddFace({point(band, side), point(band, next), point(band + 1, next), point(band + 1, side)}, inside, color);
    }
}

void MeshBuilder::AddGable(float width, float depth, float rise, Color roofColor, Color gableColor, Placement at) {
  const float x = width * 0.5f, z = depth * 0.5f;
  const Vector3 backLeft = Place(at, {-x, 0.f, -z}), backRight = Place(at, {x, 0.f, -z});
  const Vector3 frontLeft = Place(at, {-x, 0.f, z}), frontRight = Place(at, {x, 0.f, z});
  const Vector3 backRidge = Place(at, {0.f, rise, -z}), frontRidge = Place(at, {0.f, rise, z});
  // A third of the rise is the centroid height of the triangular ends, so it lies behind all five
  // faces.
  const Vector3 inside = Place(at, {0.f, rise / 3.f, 0.f});
  AddFace({backLeft, backRidge, frontRidge, frontLeft}, inside, roofColor);
  AddFace({backRight, backRidge, frontRidge, frontRight}, inside, roofColor);
  AddFace({backLeft, backRight, backRidge}, inside, gableColor);
  AddFace({frontLeft, frontRight, frontRidge}, inside, gableColor);
  AddFace({backLeft, backRight, frontRight, frontLeft}, inside, gableColor);
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  mesh->SetVertices(vertices_);
  mesh->SetColors(colors_);
  // Indices refer to the vertices set above, and the normals and bounds are worked out from that
  // geometry, so those two calls come last.
  mesh->SetTriangles(triangles_);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}
