/*
 * Models the demo's props from boxes, cylinders, cones and single faces, and writes the ground
 * grid and the quad out directly. Each call makes a new mesh, so a caller drawing many copies
 * should keep one. Ground and whoever places things on it both take heights from GroundHeight,
 * which keeps the two in agreement.
 */
#include "apps/client/demo/DemoProps.h"

#include <cmath>
#include <vector>

#include "apps/client/demo/DemoMeshBuilder.h"
#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"

namespace {
constexpr Color kBark{0.36f, 0.24f, 0.14f, 1.f};
constexpr Color kLeaves{0.16f, 0.38f, 0.14f, 1.f};
constexpr Color kDarkLeaves{0.10f, 0.29f, 0.12f, 1.f};
constexpr Color kWall{0.80f, 0.74f, 0.62f, 1.f};
constexpr Color kRoof{0.55f, 0.20f, 0.14f, 1.f};
constexpr Color kDoor{0.30f, 0.20f, 0.12f, 1.f};
constexpr Color kWindow{0.22f, 0.28f, 0.35f, 1.f};
constexpr Color kOlive{0.34f, 0.37f, 0.20f, 1.f};
constexpr Color kTrack{0.14f, 0.14f, 0.13f, 1.f};
constexpr Color kKhaki{0.55f, 0.50f, 0.34f, 1.f};
constexpr Color kSkin{0.85f, 0.66f, 0.52f, 1.f};
constexpr Color kHelmet{0.30f, 0.33f, 0.22f, 1.f};
constexpr Color kBoots{0.16f, 0.12f, 0.09f, 1.f};
}  // namespace

std::shared_ptr<Mesh> DemoProps::Tree() {
  DemoMeshBuilder b;
  b.AddCylinder({0.f, 0.f, 0.f}, Vector3::up, 0.18f, 1.4f, 6, kBark);
  // The parts overlap so that no gap shows: this cone starts at 1.1, below the trunk's top at 1.4,
  // and ends at 3.3, above the next one's base at 2.3.
  b.AddCone({0.f, 1.1f, 0.f}, 1.3f, 2.2f, 7, kDarkLeaves);
  b.AddCone({0.f, 2.3f, 0.f}, 0.95f, 1.9f, 7, kLeaves);
  return b.Build("Tree");
}

std::shared_ptr<Mesh> DemoProps::House() {
  DemoMeshBuilder b;
  const float w = 4.f, d = 5.f, h = 2.6f, ridge = 1.6f;
  b.AddBox({0.f, h * 0.5f, 0.f}, {w, h, d}, kWall);
  // The eaves reach 0.2 past the walls: the roof ends at 2.2 and 2.7, the walls at 2 and 2.5.
  const float x = w * 0.5f + 0.2f, z = d * 0.5f + 0.2f;
  // Two slopes and the two gables under them.
  b.AddFace({{-x, h, -z}, {0.f, h + ridge, -z}, {0.f, h + ridge, z}, {-x, h, z}}, {-1.f, 1.f, 0.f}, kRoof);
  b.AddFace({{x, h, -z}, {0.f, h + ridge, -z}, {0.f, h + ridge, z}, {x, h, z}}, {1.f, 1.f, 0.f}, kRoof);
  // The gable's tip stays 0.1 under the ridge, so it does not poke through the slopes.
  b.AddFace({{-w * 0.5f, h, -d * 0.5f}, {0.f, h + ridge - 0.1f, -d * 0.5f}, {w * 0.5f, h, -d * 0.5f}}, Vector3::back,
            kWall);
  b.AddFace({{-w * 0.5f, h, d * 0.5f}, {0.f, h + ridge - 0.1f, d * 0.5f}, {w * 0.5f, h, d * 0.5f}}, Vector3::forward,
            kWall);
  // Door and windows stand 0.05 proud of the wall, as sharing its plane would make the two
  // surfaces flicker.
  b.AddBox({0.f, 0.95f, -d * 0.5f - 0.02f}, {0.9f, 1.9f, 0.06f}, kDoor);
  b.AddBox({-1.2f, 1.6f, -d * 0.5f - 0.02f}, {0.7f, 0.6f, 0.06f}, kWindow);
  b.AddBox({1.2f, 1.6f, -d * 0.5f - 0.02f}, {0.7f, 0.6f, 0.06f}, kWindow);
  return b.Build("House");
}

std::shared_ptr<Mesh> DemoProps::Tank() {
  DemoMeshBuilder b;
  b.AddBox({-1.25f, 0.45f, 0.f}, {0.6f, 0.9f, 5.6f}, kTrack);
  b.AddBox({1.25f, 0.45f, 0.f}, {0.6f, 0.9f, 5.6f}, kTrack);
  b.AddBox({0.f, 0.95f, 0.f}, {2.4f, 0.8f, 5.2f}, kOlive);
  // The sloping front plate starts at the hull's upper front edge (y 1.35, z 2.6) and ends level
  // with its underside at 0.55, so it must move with the hull box.
  b.AddFace({{-1.2f, 1.35f, 2.6f}, {1.2f, 1.35f, 2.6f}, {1.2f, 0.55f, 3.1f}, {-1.2f, 0.55f, 3.1f}}, {0.f, 0.6f, 1.f},
            kOlive);
  // Rests on the hull's top at 1.35 and ends at 2.1, where the small box on it begins.
  b.AddCylinder({0.f, 1.35f, -0.3f}, Vector3::up, 1.0f, 0.75f, 8, kOlive);
  // Starts at z 0.5, inside the turret, which reaches 0.7, so the joint is hidden.
  b.AddCylinder({0.f, 1.72f, 0.5f}, Vector3::forward, 0.1f, 2.9f, 6, kTrack);
  b.AddBox({0.4f, 2.18f, -0.6f}, {0.45f, 0.16f, 0.45f}, kHelmet);
  return b.Build("Tank");
}

std::shared_ptr<Mesh> DemoProps::Soldier() {
  DemoMeshBuilder b;
  b.AddBox({-0.12f, 0.08f, 0.03f}, {0.16f, 0.16f, 0.3f}, kBoots);
  b.AddBox({0.12f, 0.08f, 0.03f}, {0.16f, 0.16f, 0.3f}, kBoots);
  // Body parts overlap their neighbours by about 0.01: legs from 0.15 to 0.85, torso from 0.84 to
  // 1.46, head from 1.45 to 1.71. Changing one height means moving what stands above it.
  b.AddBox({-0.12f, 0.5f, 0.f}, {0.17f, 0.7f, 0.2f}, kKhaki);
  b.AddBox({0.12f, 0.5f, 0.f}, {0.17f, 0.7f, 0.2f}, kKhaki);
  b.AddBox({0.f, 1.15f, 0.f}, {0.5f, 0.62f, 0.28f}, kKhaki);
  b.AddBox({-0.32f, 1.12f, 0.05f}, {0.13f, 0.6f, 0.15f}, kKhaki);
  b.AddBox({0.32f, 1.12f, 0.05f}, {0.13f, 0.6f, 0.15f}, kKhaki);
  b.AddBox({0.f, 1.58f, 0.f}, {0.24f, 0.26f, 0.24f}, kSkin);
  b.AddCylinder({0.f, 1.7f, 0.f}, Vector3::up, 0.2f, 0.1f, 8, kHelmet);
  b.AddBox({0.22f, 1.05f, 0.4f}, {0.06f, 0.08f, 0.9f}, kDoor);
  return b.Build("Soldier");
}

std::shared_ptr<Mesh> DemoProps::GrassTuft() {
  DemoMeshBuilder b;
  const Color blade{0.32f, 0.55f, 0.18f, 1.f};
  for (int i = 0; i < 3; ++i) {
    // 2.1 radians is about 120 degrees, which spreads the three blades evenly.
    const float a = static_cast<float>(i) * 2.1f;
    const Vector3 side(std::cos(a) * 0.12f, 0.f, std::sin(a) * 0.12f);
    // At right angles to `side`, so the tip leans out of the blade's upright plane.
    const Vector3 lean(std::sin(a) * 0.1f, 0.f, -std::cos(a) * 0.1f);
    const Vector3 facing = Vector3::Cross(Vector3::up, side);
    b.AddFace({side * -1.f, lean + Vector3::up * 0.45f, side}, facing, blade);
    // The same triangle again facing the other way, since a face has one front and a blade is seen
    // from both sides.
    b.AddFace({side * -1.f, lean + Vector3::up * 0.45f, side}, facing * -1.f, blade);
  }
  return b.Build("GrassTuft");
}

float DemoProps::GroundHeight(float x, float z) {
  // The waves add up to at most 0.95 either way, so heights stay between -1.25 and 0.65.
  return 0.6f * std::sin(x * 0.21f) * std::cos(z * 0.17f) + 0.35f * std::sin(x * 0.05f + z * 0.09f) - 0.3f;
}

std::shared_ptr<Mesh> DemoProps::Ground(float size, int cells) {
  // One more vertex than cells along each side: 64 cells need 65 x 65 = 4225 vertices. `cells`
  // must be at least 1, as it is divided by below.
  const int n = cells + 1;
  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(cells),
                  v = static_cast<float>(i) / static_cast<float>(cells);
      const float x = (u - 0.5f) * size, z = (v - 0.5f) * size;
      vertices.push_back({x, GroundHeight(x, z), z});
      uvs.push_back({u, v});
      // Follows the same curve as the road in DemoTextures::TerrainMask, so change both together.
      // It is measured in fractions of the ground: 0.02 to each side makes 3.2 metres on a ground
      // of 80.
      const bool road = std::fabs(u - 0.3f - 0.15f * std::sin(v * 6.f)) < 0.02f;
      // Measured in metres, unlike the road, so the crater keeps its size when the ground grows.
      const bool crater = std::hypot(x + 3.f, z - 5.f) < 2.2f;
      colors.push_back({crater ? 1.f : 0.f, 0.f, road ? 0.6f : 0.f, crater ? 1.f : 0.f});
    }
  std::vector<int> triangles;
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      // `b` is the next vertex along x and `c` the next along z. With 64 cells, row 1 and column 2
      // give a = 67, b = 68, c = 132 and d = 133.
      const int a = i * n + j, b = a + 1, c = a + n, d = c + 1;
      // Seen from above each cell runs clockwise.
      triangles.insert(triangles.end(), {a, c, d, a, d, b});
    }
  auto mesh = std::make_shared<Mesh>("Ground");
  // Set without a test, so any larger cell count fits too.
  mesh->SetIndexFormat(IndexFormat::UInt32);
  mesh->SetVertices(vertices);
  mesh->SetUV(uvs);
  mesh->SetColors(colors);
  mesh->SetTriangles(triangles);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<Mesh> DemoProps::Cube() {
  DemoMeshBuilder b;
  b.AddBox(Vector3::zero, Vector3::one, Color::white);
  return b.Build("Cube");
}

std::shared_ptr<Mesh> DemoProps::Quad() {
  auto mesh = std::make_shared<Mesh>("Quad");
  mesh->SetVertices({{-0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {0.5f, -0.5f, 0.f}});
  mesh->SetUV({{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}
