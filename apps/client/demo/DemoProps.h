#pragma once
#include <memory>

class Mesh;

// The demo's low-poly props in vertex colours, each standing on its origin and facing +z.
struct DemoProps {
  static std::shared_ptr<Mesh> Tree();
  static std::shared_ptr<Mesh> House();
  static std::shared_ptr<Mesh> Tank();
  static std::shared_ptr<Mesh> Soldier();
  static std::shared_ptr<Mesh> GrassTuft();
  // A square of ground `size` metres across on `cells` x `cells` cells, with gentle hills,
  // texture coordinates 0..1 across it, and vertex colours carrying a road of hard ground
  // (blue) and a scorched crater (red).
  static std::shared_ptr<Mesh> Ground(float size, int cells);
  // Ground height at a point, as Ground builds it.
  static float GroundHeight(float x, float z);
  // A white unit cube round its origin.
  static std::shared_ptr<Mesh> Cube();
  // A unit square in the xy plane facing -z, texture coordinates 0..1.
  static std::shared_ptr<Mesh> Quad();
};
