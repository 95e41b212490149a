/*
 * Builds small meshes from formulas, and plain materials to draw them with. The tuft, flowers,
 * streak, flake and the flowers' material are kept in thread_local pointers that Once fills on the
 * first call, so each thread has its own copy and a change to one shows for its other users on
 * that thread. The garden guide and the remaining materials are made anew on each call, so a
 * caller that wants to share one must keep it.
 */
#include "content/WorldLook.h"

#include <functional>

#include "content/MeshBuilder.h"
#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace {
template <class T>
std::shared_ptr<T> Once(std::shared_ptr<T>& kept, const std::function<std::shared_ptr<T>()>& make) {
  // No lock is needed as long as the kept pointer is thread_local, as it is for the callers here.
  if (!kept) kept = make();
  return kept;
}

// A face seen from both sides.
void AddTwoSided(MeshBuilder& mesh, std::initializer_list<Vector3> corners, Vector3 side, Color color) {
  // This is the first corner, not the average. It lies on the face, so moving it by side gives one
  // point on each side, provided that side points out of the face's plane.
  const Vector3 centre = *corners.begin();
  mesh.AddFace(corners, centre + side, color);
  mesh.AddFace(corners, centre - side, color);
}

std::shared_ptr<Material> Plain(const char* name, const char* shader, Color color, bool transparent) {
  auto material = std::make_shared<Material>(shader);
  material->name = name;
  material->SetColor(color);
  material->SetEnableInstancing(true);
  // The transparent queue draws after opaque things, so the colour blends over what is already
  // there.
  if (transparent) material->SetRenderQueue(Material::transparentQueue);
  return material;
}
}  // namespace

std::shared_ptr<Mesh> WorldLook::GrassTuft() {
  static thread_local std::shared_ptr<Mesh> tuft;
  return Once<Mesh>(tuft, [] {
    MeshBuilder builder;
    constexpr int BLADES = 9;
    for (int i = 0; i < BLADES; ++i) {
      const float angle = 2.f * Mathf::PI * static_cast<float>(i) / BLADES;
      // Stepping by 5 modulo 9 scatters the reaches round the circle without repeating one: blades
      // 0, 1, 2 get 0.6, 1.6, 0.8. The height below does the same with 7, so blade 1 is 1.11 tall.
      // Both steps must share no factor with BLADES; with 10 blades the reach would have two
      // values only.
      const float reach = 0.6f + 1.8f * static_cast<float>((i * 5) % BLADES) / BLADES;
      const Vector2 at(reach * Mathf::Cos(angle), reach * Mathf::Sin(angle));
      // Half the blade's width. The factor 1.7 turns the blades out of step with their place on
      // the circle, so they do not all face outward alike.
      const Vector2 across(-Mathf::Sin(angle * 1.7f) * 0.35f, Mathf::Cos(angle * 1.7f) * 0.35f);
      const float height = 0.8f + 0.4f * static_cast<float>((i * 7) % BLADES) / BLADES;
      const Vector3 a(at.x - across.x, at.y - across.y, 0.f), b(at.x + across.x, at.y + across.y, 0.f);
      const Vector3 mid(at.x * 1.1f, at.y * 1.1f, height * 0.55f), tip(at.x * 1.3f, at.y * 1.3f, height);
      // Across turned by a quarter in the ground plane, hence at right angles to the blade's width
      // and off its face, as AddTwoSided needs.
      const Vector3 side(across.y, -across.x, 0.f);
      AddTwoSided(builder, {a, b, mid}, side, {0.22f, 0.36f, 0.12f});
      AddTwoSided(builder, {mid, b, tip}, side, {0.42f, 0.56f, 0.22f});
    }
    std::shared_ptr<Mesh> mesh = builder.Build("GrassTuft");
    // Done after the build, when the number of vertices is known. Front and back of a blade get
    // the same normal, so neither side is shaded darker.
    mesh->SetNormals(std::vector<Vector3>(mesh->vertices().size(), Vector3::forward));
    return mesh;
  });
}

std::shared_ptr<Material> WorldLook::GrassMaterial() {
  auto material = Plain("Grass", "Standard", Color::white, false);
  // Blades stay green under their snow.
  material->SetFloat("_SnowCover", 0.4f);
  return material;
}

std::shared_ptr<Mesh> WorldLook::Flowers() {
  static thread_local std::shared_ptr<Mesh> flowers;
  return Once<Mesh>(flowers, [] {
    MeshBuilder builder;
    const Color blooms[] = {{0.9f, 0.85f, 0.3f}, {0.85f, 0.3f, 0.25f}, {0.92f, 0.92f, 0.9f}};
    for (int i = 0; i < 3; ++i) {
      // 2.1 radians is about 120 degrees, which spreads the three stems almost evenly.
      const float angle = 2.1f * static_cast<float>(i);
      const Vector3 foot(0.12f * Mathf::Cos(angle), 0.12f * Mathf::Sin(angle), 0.f);
      const Vector3 head = foot + Vector3(0.f, 0.f, 0.22f + 0.06f * static_cast<float>(i));
      AddTwoSided(builder, {foot, foot + Vector3(0.015f, 0.f, 0.f), head}, Vector3::up, {0.25f, 0.42f, 0.15f});
      builder.AddBlob({0.035f, 0.035f, 0.025f}, blooms[i], {head});
    }
    return builder.Build("Flowers");
  });
}

std::shared_ptr<Material> WorldLook::FlowersMaterial() {
  static thread_local std::shared_ptr<Material> material;
  return Once<Material>(material, [] {
    auto flowers = Plain("Flowers", "Standard", Color::white, false);
    flowers->SetFloat("_SnowCover", 1.f);
    return flowers;
  });
}

std::shared_ptr<Mesh> WorldLook::GardenGuide(Vector2 footprint) {
  constexpr float OUT = 2.f, SPACING = 2.f;
  const float halfX = footprint.x * 0.5f + OUT, halfZ = footprint.y * 0.5f + OUT;
  std::vector<Vector3> ring;
  // A footprint of 10 by 6 gives halves of 7 and 5: eight x positions on two sides, then four z
  // positions (-3 to 3) on the other two, 24 vertices in all. The small margin keeps the last
  // corner when the steps add up slightly too high.
  for (float x = -halfX; x <= halfX + 1e-3f; x += SPACING) {
    ring.emplace_back(x, 0.f, -halfZ);
    ring.emplace_back(x, 0.f, halfZ);
  }
  // Starts one step in and stops before the far end, since the first loop has already placed the
  // corners.
  for (float z = -halfZ + SPACING; z < halfZ - 1e-3f; z += SPACING) {
    ring.emplace_back(-halfX, 0.f, z);
    ring.emplace_back(halfX, 0.f, z);
  }
  auto guide = std::make_shared<Mesh>("GardenGuide");
  guide->SetVertices(ring);
  guide->SetColors(std::vector<Color>(ring.size(), Color(0.f, 0.f, 1.f, 1.f)));
  return guide;
}

std::shared_ptr<Mesh> WorldLook::RainStreak() {
  static thread_local std::shared_ptr<Mesh> streak;
  return Once<Mesh>(streak, [] {
    MeshBuilder builder;
    constexpr float W = 0.012f, L = 0.7f;
    // Two strips crossed at right angles, so the streak does not vanish when one of them is seen
    // edge-on.
    AddTwoSided(builder, {{-W, 0.f, 0.f}, {W, 0.f, 0.f}, {W, 0.f, L}, {-W, 0.f, L}}, Vector3::up, Color::white);
    AddTwoSided(builder, {{0.f, -W, 0.f}, {0.f, W, 0.f}, {0.f, W, L}, {0.f, -W, L}}, Vector3::right, Color::white);
    return builder.Build("RainStreak");
  });
}

std::shared_ptr<Material> WorldLook::RainMaterial() {
  return Plain("Rain", "Unlit", {0.72f, 0.76f, 0.84f, 0.45f}, true);
}

std::shared_ptr<Mesh> WorldLook::SnowFlake() {
  static thread_local std::shared_ptr<Mesh> flake;
  return Once<Mesh>(flake, [] {
    MeshBuilder builder;
    builder.AddBlob({0.035f, 0.035f, 0.035f}, Color::white);
    return builder.Build("SnowFlake");
  });
}

std::shared_ptr<Material> WorldLook::SnowMaterial() { return Plain("Snow", "Unlit", {0.95f, 0.96f, 1.f, 1.f}, false); }
