#pragma once
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

class Mesh;

// Where a primitive sits inside the mesh being built: its anchor point and its turn.
struct Placement {
  Vector3 position;
  Quaternion rotation = Quaternion::identity;
};

// A box by its centre and full size, in the space of the object that holds it.
struct BoxShape {
  Vector3 center;
  Vector3 size;
};

// Collects flat-shaded faces, each with its own corners and one colour, and makes a mesh of
// them. Every face is turned so that its front looks away from the point it is told is
// inside, so primitives never come out inside out whatever order their corners are given in.
class MeshBuilder {
 public:
  // A flat convex polygon; `inside` is any point behind it.
  void AddFace(std::span<const Vector3> corners, Vector3 inside, Color color);
  void AddFace(std::initializer_list<Vector3> corners, Vector3 inside, Color color);

  void AddBox(Vector3 size, Color color, Placement at = {});
  void AddBox(const BoxShape& box, Color color) { AddBox(box.size, color, {box.center}); }
  // A box whose top is `topSize` (x, z) and shifted by `topShift` along z: glacis plates,
  // casemates, plinths. Anchored at the centre of its bottom.
  void AddFrustum(float bottomWidth, float bottomDepth, float topWidth, float topDepth, float height, float topShift,
                  Color color, Placement at = {});
  // Upright along y from the anchor; `topColor` paints the top cap.
  void AddCylinder(float radius, float height, int sides, Color color, Color topColor, Placement at = {});
  void AddCylinder(float radius, float height, int sides, Color color, Placement at = {}) {
    AddCylinder(radius, height, sides, color, color, at);
  }
  // Upright along y from the anchor, its tip `height` above it.
  void AddCone(float radius, float height, int sides, Color color, Placement at = {});
  // A low-poly ellipsoid around the anchor: foliage, sandbags, heads.
  void AddBlob(Vector3 radii, Color color, Placement at = {});
  // A gable roof over a footprint, its ridge along z, its eaves at the anchor's height:
  // `gableColor` paints the two triangular ends.
  void AddGable(float width, float depth, float rise, Color roofColor, Color gableColor, Placement at = {});

  bool empty() const { return vertices_.empty(); }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }

  // A new mesh of every face, with normals and bounds worked out.
  std::shared_ptr<Mesh> Build(std::string name) const;

 private:
  std::vector<Vector3> vertices_;
  std::vector<Color> colors_;
  std::vector<int> triangles_;
};
