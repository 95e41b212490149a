#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class Mesh;

// Low-poly, flat-shaded geometry in vertex colours: every face gets its own corners, so it
// reads as one flat facet under the light.
class DemoMeshBuilder {
 public:
  // A convex face through `points` in order round it, turned so that its front faces
  // `outward`.
  void AddFace(std::vector<Vector3> points, Vector3 outward, Color color);
  void AddBox(Vector3 center, Vector3 size, Color color);
  // Round `axis` from `base`, `length` long, closed at both ends.
  void AddCylinder(Vector3 base, Vector3 axis, float radius, float length, int sides, Color color);
  void AddCone(Vector3 base, float radius, float height, int sides, Color color);

  std::shared_ptr<Mesh> Build(std::string name) const;

 private:
  std::vector<Vector3> positions_;
  std::vector<Vector2> uvs_;
  std::vector<Color> colors_;
  std::vector<int> triangles_;
};
