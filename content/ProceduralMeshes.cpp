/*
 * Assembles the models of walls, trees, props, bodies and wrecks from a few coloured primitives,
 * with no random choice, so the same arguments give the same shape. Mesh functions fill a local
 * MeshBuilder and return a new mesh, leaving any sharing to the caller. Walls go through box lists
 * first: PanelBlocks and BreachedPanelBlocks feed both the drawn mesh here and the colliders in
 * AddBreakableSide, which keeps the two in step. Boxes and blobs are centred on their placement,
 * while cylinders, cones and frustums rise from it, hence the half heights in box positions.
 */
#include "content/ProceduralMeshes.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"

namespace {
constexpr Color GLASS{0.16f, 0.18f, 0.22f};
constexpr Color BARK{0.36f, 0.26f, 0.17f};
constexpr Color LEAVES{0.25f, 0.45f, 0.19f};
constexpr Color LEAVES_LIGHT{0.33f, 0.52f, 0.22f};
constexpr Color NEEDLES{0.13f, 0.31f, 0.17f};
constexpr Color NEEDLES_DARK{0.10f, 0.25f, 0.14f};
// Hedge picks a shade with i % 3 and Bush names all three, so the array needs at least three
// entries.
constexpr Color HEDGE[] = {{0.21f, 0.39f, 0.16f}, {0.26f, 0.44f, 0.18f}, {0.18f, 0.35f, 0.15f}};
constexpr Color UNIFORM{0.36f, 0.37f, 0.28f};
constexpr Color HELMET{0.29f, 0.32f, 0.25f};
constexpr Color BOOTS{0.14f, 0.11f, 0.09f};
constexpr Color SKIN{0.74f, 0.60f, 0.50f};
constexpr Color TIMBER{0.47f, 0.34f, 0.21f};
constexpr Color STEEL{0.24f, 0.24f, 0.26f};
constexpr Color IRON{0.17f, 0.19f, 0.19f};
constexpr Color LAMP{0.96f, 0.90f, 0.62f};
constexpr Color STONE{0.56f, 0.54f, 0.50f};
constexpr Color WATER{0.08f, 0.10f, 0.14f};
constexpr Color SANDBAG{0.66f, 0.60f, 0.44f};
constexpr Color TRACKS{0.12f, 0.11f, 0.10f};
constexpr Color CHARRED{0.21f, 0.20f, 0.18f};
constexpr Color RUST{0.40f, 0.26f, 0.17f};

Color Darker(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

void AddBlocks(MeshBuilder& builder, const std::vector<BoxShape>& blocks, Color color) {
  for (const BoxShape& block : blocks) builder.AddBox(block, color);
}

// A gun barrel from `muzzleBase` forward along +z.
void AddBarrel(MeshBuilder& builder, Vector3 muzzleBase, float radius, float length, Color color) {
  builder.AddCylinder(radius, length, 6, color, {muzzleBase, Quaternion::Euler(90.f, 0.f, 0.f)});
}
}  // namespace

// The order of the boxes matters: AddBreakableSide takes the first one as the side's centre for
// damage. Windows are ignored, so the colliders stay solid behind the glass. A door must be
// narrower than the wall, or the side pieces lose their width.
std::vector<BoxShape> ProceduralMeshes::PanelBlocks(const WallPanelShape& s) {
  if (s.doorWidth <= 0.f) return {{{0.f, s.height * 0.5f, 0.f}, {s.width, s.height, s.thickness}}};
  const float side = (s.width - s.doorWidth) * 0.5f;
  // Halfway between the door's edge and the wall's end. For a wall 8 wide with a 1.4 door, each
  // side piece is 3.3 wide and centred 2.35 from the middle, covering 0.7 to 4.
  const float sideCenter = (s.width + s.doorWidth) * 0.25f;
  std::vector<BoxShape> blocks = {{{-sideCenter, s.height * 0.5f, 0.f}, {side, s.height, s.thickness}},
                                  {{sideCenter, s.height * 0.5f, 0.f}, {side, s.height, s.thickness}}};
  const float lintel = s.height - s.doorHeight;
  // A door as tall as the wall leaves nothing above it, and the test avoids a box of zero or
  // negative height. A 6 m wall with a 2.3 m door gets a 3.7 m lintel centred at 4.15.
  if (lintel > 0.f) blocks.push_back({{0.f, s.doorHeight + lintel * 0.5f, 0.f}, {s.doorWidth, lintel, s.thickness}});
  return blocks;
}

std::vector<BoxShape> ProceduralMeshes::BreachedPanelBlocks(const WallPanelShape& s) {
  const float left = std::max(0.5f, 0.2f * s.width);
  const float right = left * 0.8f;
  const float x0 = -s.width * 0.5f, x1 = s.width * 0.5f;
  const float gap = s.width - left - right;
  const float stump = std::max(0.3f, 0.22f * s.height);
  const float jag = 0.18f * s.width;
  return {{{x0 + left * 0.5f, s.height * 0.5f, 0.f}, {left, s.height, s.thickness}},
          {{x1 - right * 0.5f, s.height * 0.325f, 0.f}, {right, s.height * 0.65f, s.thickness}},
          {{x0 + left + gap * 0.5f, stump * 0.5f, 0.f}, {gap, stump, s.thickness}},
          {{x0 + left + jag * 0.5f, s.height * 0.25f, 0.f}, {jag, s.height * 0.5f, s.thickness}}};
}

std::shared_ptr<Mesh> ProceduralMeshes::WallPanel(const WallPanelShape& s, Color wall) {
  MeshBuilder builder;
  AddBlocks(builder, PanelBlocks(s), wall);
  // At least one storey, because the height is divided by this number.
  const int storeys = std::max(1, s.storeys);
  const float storeyHeight = s.height / static_cast<float>(storeys);
  // With the sill at 0.35 of a storey and the pane at most 0.45 of it, a window ends by 0.8 and
  // never reaches the next storey.
  const float paneHeight = std::min(1.1f, storeyHeight * 0.45f);
  for (int storey = 0; storey < storeys; ++storey)
    for (int i = 0; i < s.windowsPerStorey; ++i) {
      const float x =
          -s.width * 0.5f + s.width * (static_cast<float>(i) + 0.5f) / static_cast<float>(s.windowsPerStorey);
      // Leaves out ground-floor panes that would crowd the door: half a pane is 0.45, so those
      // kept stand at least 0.25 clear of it. House_A has panes at -2.67, 0 and 2.67 and a limit
      // of 1.4, so only the middle one goes, and it stays on the upper storey.
      if (storey == 0 && s.doorWidth > 0.f && Mathf::Abs(x) < s.doorWidth * 0.5f + 0.7f) continue;
      const float sill = static_cast<float>(storey) * storeyHeight + storeyHeight * 0.35f;
      // The extra 0.04 of thickness brings the glass 2 cm out of both wall faces; at equal
      // thickness the surfaces would coincide and flicker.
      builder.AddBox({0.9f, paneHeight, s.thickness + 0.04f}, GLASS, {{x, sill + paneHeight * 0.5f, 0.f}});
    }
  return builder.Build("WallPanel");
}

std::shared_ptr<Mesh> ProceduralMeshes::BreachedWallPanel(const WallPanelShape& s, Color wall) {
  MeshBuilder builder;
  AddBlocks(builder, BreachedPanelBlocks(s), Darker(wall, 0.85f));
  return builder.Build("BreachedWallPanel");
}

// The larger lump is centred on the origin instead of standing on it, so whoever places it must
// lift it off the ground, as AddBreakableSide does.
std::shared_ptr<Mesh> ProceduralMeshes::Debris(Color wall) {
  MeshBuilder builder;
  builder.AddBox({0.7f, 0.35f, 0.5f}, Darker(wall, 0.8f));
  builder.AddBox({0.4f, 0.3f, 0.45f}, Darker(wall, 0.7f), {{0.2f, 0.15f, 0.1f}, Quaternion::Euler(20.f, 35.f, 10.f)});
  return builder.Build("Debris");
}

std::shared_ptr<Mesh> ProceduralMeshes::GableRoof(float width, float depth, float rise, Color roof, Color gable) {
  MeshBuilder builder;
  builder.AddGable(width, depth, rise, roof, gable);
  return builder.Build("GableRoof");
}

// One metre a side about its centre, matching the unit box collider in MakeScalableCube, so an
// object's scale is also its size in metres.
std::shared_ptr<Mesh> ProceduralMeshes::Cube() {
  MeshBuilder builder;
  builder.AddBox(Vector3::one, Color::white);
  return builder.Build("Cube");
}

// The trunk ends inside the lower cone, which hides its top. The colliders of trees and other
// props are written by hand in the PROPS table, so a change of size here needs one there too.
std::shared_ptr<Mesh> ProceduralMeshes::BroadleafTree() {
  MeshBuilder builder;
  builder.AddCylinder(0.28f, 3.2f, 6, BARK);
  builder.AddCone(2.9f, 5.f, 7, LEAVES, {{0.f, 2.f, 0.f}});
  builder.AddCone(2.1f, 4.5f, 7, LEAVES_LIGHT, {{0.f, 4.2f, 0.f}, Quaternion::Euler(0.f, 25.f, 0.f)});
  return builder.Build("BroadleafTree");
}

std::shared_ptr<Mesh> ProceduralMeshes::PineTree() {
  MeshBuilder builder;
  builder.AddCylinder(0.22f, 3.f, 6, BARK);
  builder.AddCone(2.4f, 4.f, 7, NEEDLES_DARK, {{0.f, 2.5f, 0.f}});
  builder.AddCone(1.9f, 3.6f, 7, NEEDLES, {{0.f, 4.8f, 0.f}, Quaternion::Euler(0.f, 20.f, 0.f)});
  builder.AddCone(1.3f, 3.2f, 7, NEEDLES, {{0.f, 7.f, 0.f}, Quaternion::Euler(0.f, 40.f, 0.f)});
  return builder.Build("PineTree");
}

std::shared_ptr<Mesh> ProceduralMeshes::Bush() {
  MeshBuilder builder;
  builder.AddBlob({1.3f, 0.9f, 1.6f}, HEDGE[0], {{0.f, 0.8f, 0.f}});
  builder.AddBlob({1.f, 0.8f, 1.1f}, HEDGE[1], {{0.6f, 1.f, 0.9f}});
  builder.AddBlob({0.9f, 0.7f, 1.f}, HEDGE[2], {{-0.5f, 0.7f, -1.f}});
  return builder.Build("Bush");
}

std::shared_ptr<Mesh> ProceduralMeshes::Hedge(float length) {
  MeshBuilder builder;
  // The box reaches from 0.3 below the ground to 2.1 above it, so slightly uneven ground shows no
  // gap beneath; the lumps sit on its top edge.
  builder.AddBox({3.f, 2.4f, length}, HEDGE[0], {{0.f, 0.9f, 0.f}});
  // About one lump per 3 m, and at least one for a short hedge. A length of 40 gives 13 lumps some
  // 3.08 apart, close enough to overlap.
  const int lumps = std::max(1, static_cast<int>(length / 3.f));
  for (int i = 0; i < lumps; ++i) {
    const float z = -length * 0.5f + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(lumps);
    const float x = (i % 2 == 0) ? 0.3f : -0.3f;
    builder.AddBlob({1.6f, 0.8f, 1.9f}, HEDGE[i % 3], {{x, 2.1f, z}});
  }
  return builder.Build("Hedge");
}

std::shared_ptr<Mesh> ProceduralMeshes::Corpse() {
  MeshBuilder builder;
  for (float x : {-0.1f, 0.1f}) {
    builder.AddBox({0.16f, 0.16f, 0.7f}, UNIFORM, {{x, 0.08f, -0.15f}});
    builder.AddBox({0.17f, 0.18f, 0.2f}, BOOTS, {{x, 0.09f, -0.58f}});
  }
  builder.AddBox({0.45f, 0.24f, 0.65f}, UNIFORM, {{0.f, 0.12f, 0.52f}});
  for (float x : {-0.32f, 0.32f}) builder.AddBox({0.12f, 0.12f, 0.6f}, UNIFORM, {{x, 0.07f, 0.5f}});
  builder.AddBlob({0.11f, 0.11f, 0.12f}, SKIN, {{0.f, 0.11f, 1.f}});
  builder.AddBlob({0.16f, 0.07f, 0.17f}, HELMET, {{0.f, 0.19f, 1.02f}});
  return builder.Build("Corpse");
}

// Stands the lying body upright at a hundredth of its size, so a scale of 100 restores it. Corpse
// returns a new mesh on each call, which makes it fine to change this one in place.
std::shared_ptr<Mesh> ProceduralMeshes::InstancedCorpse() {
  constexpr float HALF_THICKNESS = 0.12f;
  constexpr float SCALE = 0.01f;
  std::shared_ptr<Mesh> mesh = Corpse();
  // A quarter turn back about x: the length goes up, the thickness toward -z.
  auto stand = [](Vector3 v) { return Vector3(v.x, v.z, -v.y); };
  std::vector<Vector3> vertices = mesh->vertices();
  // Centres the thickness before turning, so the body ends up around z = 0. The torso's top at (0,
  // 0.24, 0.52) becomes (0, 0.0052, -0.0012).
  for (Vector3& v : vertices) v = stand(v - Vector3(0.f, HALF_THICKNESS, 0.f)) * SCALE;
  std::vector<Vector3> normals = mesh->normals();
  // Normals only turn: moving does not affect them, and scaling would spoil their unit length. The
  // turn does not mirror, so the triangles keep their winding.
  for (Vector3& n : normals) n = stand(n);
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->RecalculateBounds();
  mesh->name = "InstancedCorpse";
  return mesh;
}

std::shared_ptr<Mesh> ProceduralMeshes::Fence(float length) {
  MeshBuilder builder;
  for (float x : {-length * 0.5f, 0.f, length * 0.5f})
    builder.AddBox({0.12f, 1.15f, 0.12f}, TIMBER, {{x, 0.575f, 0.f}});
  // 0.085 is half a post plus half a rail, which lays the rails flat against the posts' face.
  for (float y : {0.45f, 0.9f}) builder.AddBox({length, 0.1f, 0.05f}, Darker(TIMBER, 0.9f), {{0.f, y, 0.085f}});
  return builder.Build("Fence");
}

std::shared_ptr<Mesh> ProceduralMeshes::Hedgehog() {
  MeshBuilder builder;
  // Length, tilt and centre height belong together: the tilted ends drop about 0.74 from 0.75,
  // just touching the ground.
  for (float yaw : {0.f, 120.f, 240.f})
    builder.AddBox({2.3f, 0.2f, 0.2f}, STEEL, {{0.f, 0.75f, 0.f}, Quaternion::Euler(0.f, yaw, 35.f)});
  return builder.Build("Hedgehog");
}

std::shared_ptr<Mesh> ProceduralMeshes::StreetLight() {
  MeshBuilder builder;
  builder.AddBox({0.35f, 0.4f, 0.35f}, IRON, {{0.f, 0.2f, 0.f}});
  builder.AddCylinder(0.07f, 5.2f, 6, IRON);
  builder.AddBox({0.9f, 0.08f, 0.08f}, IRON, {{0.42f, 5.1f, 0.f}});
  builder.AddFrustum(0.45f, 0.45f, 0.15f, 0.15f, 0.25f, 0.f, IRON, {{0.85f, 4.82f, 0.f}});
  builder.AddBlob({0.15f, 0.12f, 0.15f}, LAMP, {{0.85f, 4.8f, 0.f}});
  return builder.Build("StreetLight");
}

std::shared_ptr<Mesh> ProceduralMeshes::Well() {
  MeshBuilder builder;
  builder.AddCylinder(1.1f, 0.85f, 10, STONE, WATER);
  for (float x : {-0.95f, 0.95f}) builder.AddBox({0.14f, 2.2f, 0.14f}, TIMBER, {{x, 1.1f, 0.f}});
  builder.AddBox({2.1f, 0.1f, 0.1f}, Darker(TIMBER, 0.85f), {{0.f, 1.9f, 0.f}});
  // Turned a quarter so that the 2.5 m side runs along x and covers both posts.
  builder.AddGable(1.6f, 2.5f, 0.6f, Darker(TIMBER, 0.7f), TIMBER,
                   {{0.f, 2.2f, 0.f}, Quaternion::Euler(0.f, 90.f, 0.f)});
  builder.AddCylinder(0.15f, 0.25f, 6, TIMBER, {{0.f, 1.2f, 0.f}});
  return builder.Build("Well");
}

std::shared_ptr<Mesh> ProceduralMeshes::Sandbags(float length) {
  MeshBuilder builder;
  constexpr float BAG = 0.62f;
  const int perRow = std::max(1, static_cast<int>(length / BAG));
  for (int layer = 0; layer < 3; ++layer) {
    const float stagger = (layer % 2 == 0) ? 0.f : BAG * 0.5f;
    // Odd layers are shifted by half a bag and have one bag fewer, so they stay within the row
    // below. A length of 4 gives layers of 6, 5 and 6 bags along each row.
    const int count = perRow - (layer % 2);
    for (float z : layer < 2 ? std::vector<float>{-0.18f, 0.18f} : std::vector<float>{0.f})
      for (int i = 0; i < count; ++i) {
        const float x = -length * 0.5f + BAG * (static_cast<float>(i) + 0.5f) + stagger;
        const Color tint = (i + layer) % 3 == 0 ? Darker(SANDBAG, 0.9f) : SANDBAG;
        builder.AddFrustum(0.6f, 0.38f, 0.5f, 0.3f, 0.26f, 0.f, tint, {{x, 0.27f * static_cast<float>(layer), z}});
      }
  }
  return builder.Build("Sandbags");
}

std::shared_ptr<Mesh> ProceduralMeshes::WreckHull(float length, float width) {
  MeshBuilder builder;
  for (float x : {-(width * 0.5f - 0.3f), width * 0.5f - 0.3f})
    builder.AddBox({0.6f, 1.f, length * 0.96f}, TRACKS, {{x, 0.5f, 0.f}});
  // The tracks' inner faces are width - 1.2 apart, so the body sinks 0.1 into each and leaves no
  // slit.
  builder.AddBox({width - 1.f, 0.8f, length * 0.9f}, CHARRED, {{0.f, 0.75f, 0.f}});
  // The top lies at 1.05 + 0.5 = 1.55, the WRECK_DECK height at which MakeWreck seats the casemate
  // or turret; change both together.
  builder.AddFrustum(width, length * 0.92f, width * 0.9f, length * 0.7f, 0.5f, -0.1f * length, RUST,
                     {{0.f, 1.05f, 0.f}});
  return builder.Build("WreckHull");
}

std::shared_ptr<Mesh> ProceduralMeshes::WreckCasemate() {
  MeshBuilder builder;
  builder.AddFrustum(2.9f, 4.2f, 2.2f, 3.f, 1.05f, -0.35f, CHARRED);
  builder.AddFrustum(0.8f, 0.5f, 0.6f, 0.4f, 0.6f, 0.f, RUST, {{0.f, 0.25f, 2.05f}});
  // The barrel reaches well beyond the box collider given in WRECKS, so it is drawn but blocks
  // nothing. The same holds for the turret's barrel.
  AddBarrel(builder, {0.f, 0.55f, 2.2f}, 0.09f, 4.2f, CHARRED);
  return builder.Build("WreckCasemate");
}

std::shared_ptr<Mesh> ProceduralMeshes::WreckTurret() {
  MeshBuilder builder;
  builder.AddCylinder(0.95f, 0.75f, 8, CHARRED, RUST);
  builder.AddBox({0.6f, 0.5f, 0.3f}, RUST, {{0.f, 0.4f, 0.95f}});
  AddBarrel(builder, {0.f, 0.4f, 1.1f}, 0.08f, 3.6f, CHARRED);
  return builder.Build("WreckTurret");
}
