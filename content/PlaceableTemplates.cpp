#include "content/PlaceableTemplates.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "bots_vehicles/EntitiesPath.h"
#include "content/ArmsAssets.h"
#include "content/MarkerTemplates.h"
#include "world/Destructable.h"
#include "content/ProceduralMeshes.h"
#include "content/SoundSynth.h"
#include "content/SoundTable.h"
#include "content/WorldLook.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/DrawMeshInstanced.h"
#include "world/PropDistributor.h"
#include "world/SoundOnImpact.h"
#include "world/SpawnRules.h"

namespace {
using MeshMaker = std::shared_ptr<Mesh> (*)();

// ---- The tables: one a kind of template. Sizes in metres; every template stands on its origin.

// Models without a collider of their own: soldiers walk through them, and the editor gives
// them pick boxes.
struct DecorKind {
  std::string_view name;
  MeshMaker mesh;
};
const DecorKind DECOR[] = {
    {"Bush_A", ProceduralMeshes::Bush},
    {"Bush_B", [] { return ProceduralMeshes::Hedge(40.f); }},
    {"Corpse_A", ProceduralMeshes::Corpse},
};

struct CapsuleShape {
  Vector3 center;
  float radius;
  float height;
};

// Solid props: one model, and the boxes or the upright capsule that stop soldiers, tanks and
// bullets. Trees block with their trunk only; the canopy lets bullets through.
struct PropKind {
  std::string_view name;
  MeshMaker mesh;
  std::vector<BoxShape> boxes;
  std::optional<CapsuleShape> capsule;
};
const PropKind PROPS[] = {
    {"Tree_A", ProceduralMeshes::BroadleafTree, {}, CapsuleShape{{0.f, 2.2f, 0.f}, 0.35f, 4.4f}},
    {"Tree_B", ProceduralMeshes::PineTree, {}, CapsuleShape{{0.f, 2.f, 0.f}, 0.3f, 4.f}},
    {"Fence_Wood", [] { return ProceduralMeshes::Fence(4.f); }, {{{0.f, 0.6f, 0.f}, {4.1f, 1.2f, 0.2f}}}, {}},
    {"Hedgehog_A", ProceduralMeshes::Hedgehog, {{{0.f, 0.75f, 0.f}, {1.9f, 1.5f, 1.9f}}}, {}},
    {"StreetLight_A", ProceduralMeshes::StreetLight, {}, CapsuleShape{{0.f, 2.6f, 0.f}, 0.15f, 5.2f}},
    {"Well_A", ProceduralMeshes::Well, {{{0.f, 0.45f, 0.f}, {2.2f, 0.9f, 2.2f}}}, {}},
    {"Sandbags_A", [] { return ProceduralMeshes::Sandbags(4.f); }, {{{0.f, 0.45f, 0.f}, {4.f, 0.9f, 0.8f}}}, {}},
};

// Burnt-out tanks: the hull on its tracks as child 0 and what sat on it as child 1 (the
// second tank's turret keeps the aim the tank died with). A wreck left by a tank gets a rigid
// body, so both boxes take part in it.
struct WreckKind {
  std::string_view name;
  float length, width;
  std::string_view topName;
  MeshMaker top;
  Vector3 topPosition;
  BoxShape topBox;
};
constexpr float WRECK_DECK = 1.55f;
const WreckKind WRECKS[] = {
    {"Vehicle_Wreck_A", 7.f, 3.3f, "Casemate", ProceduralMeshes::WreckCasemate, {0.f, WRECK_DECK, -0.2f},
     {{0.f, 0.52f, -0.35f}, {2.9f, 1.05f, 4.2f}}},
    {"Vehicle_Wreck_B", 5.9f, 2.7f, "Turret", ProceduralMeshes::WreckTurret, {0.f, WRECK_DECK, -0.3f},
     {{0.f, 0.38f, 0.f}, {1.9f, 0.75f, 1.9f}}},
};

// Houses and barns: four walls under a gable roof. Each wall is a breakable side; the long
// walls are cut into `panelsPerLongWall` sides so that a blast breaks part of a wall, not all.
struct BuildingKind {
  std::string_view name;
  float width, depth, wallHeight, thickness;
  int storeys;
  float doorWidth, doorHeight;
  int frontWindows, sideWindows;
  int panelsPerLongWall;
  float roofRise;
  Color wall, roof;
  MaterialType material;
  // Lived in: a house may have a chimney, a barn has none.
  bool hearth;
};
const BuildingKind BUILDINGS[] = {
    {"House_A", 8.f, 10.f, 6.f, 0.4f, 2, 1.4f, 2.3f, 3, 2, 2, 3.2f, {0.82f, 0.76f, 0.64f}, {0.55f, 0.24f, 0.18f},
     MaterialType::brick, true},
    {"House_B", 6.f, 7.f, 3.4f, 0.4f, 1, 1.2f, 2.2f, 2, 2, 1, 2.4f, {0.62f, 0.55f, 0.47f}, {0.30f, 0.32f, 0.36f},
     MaterialType::brick, true},
    {"Barn_A", 10.f, 14.f, 5.f, 0.3f, 1, 4.f, 4.f, 0, 0, 2, 3.5f, {0.45f, 0.32f, 0.20f}, {0.33f, 0.26f, 0.20f},
     MaterialType::wood, false},
};

// Free-standing walls: one breakable side each.
struct WallKind {
  std::string_view name;
  WallPanelShape shape;
  Color color;
  MaterialType material;
};
const WallKind WALLS[] = {
    {"Wall_Brick", {6.f, 2.4f, 0.4f}, {0.60f, 0.33f, 0.25f}, MaterialType::brick},
    {"Wall_Garden", {4.f, 1.2f, 0.35f}, {0.58f, 0.55f, 0.50f}, MaterialType::brick},
};

// Templates of one kind each.
constexpr std::string_view SCALABLE_CUBE = "Cube_Scalable";
constexpr std::string_view TREE = "Tree_";
constexpr std::string_view BOT_PATH = "Path_Bot";
constexpr std::string_view SMOKE = "Particle_Smoke_Long";
constexpr Color CUBE_COLOR{0.6f, 0.6f, 0.6f};
constexpr int DEBRIS_PIECES = 5;
constexpr Color CHIMNEY_COLOR{0.45f, 0.3f, 0.25f};
// One house in two has a chimney.
constexpr int CHIMNEY_CHANCE = 2;
constexpr float GARDEN_FLOWER_SIZE = 1.2f;
constexpr Color PATH_RED{0.85f, 0.15f, 0.1f};
constexpr Color PATH_BLUE{0.15f, 0.35f, 0.9f};
// Seen from the deploy screen's height; a deployed player's view thins it further.
constexpr float PATH_WIDTH = 0.5f;

// What only a drawn and heard world has: no dedicated server places these.
bool Presented() { return !Application::isDedicatedServer(); }

// ---- Shared meshes and materials: built once on each peer's thread, shared by every copy.

// Props carry their colours in their vertices.
std::shared_ptr<Material> PropMaterial() {
  static thread_local std::shared_ptr<Material> material;
  if (!material) {
    material = std::make_shared<Material>();
    material->name = "Props";
    material->SetColor(Color::white);
    material->SetFloat("_SnowCover", 1.f);
  }
  return material;
}

// The material every cube starts from; a cube's command gives it a copy of its own.
std::shared_ptr<Material> CubeMaterial() {
  static thread_local std::shared_ptr<Material> material;
  if (!material) {
    material = std::make_shared<Material>();
    material->name = "CubeScalable";
    material->SetColor(CUBE_COLOR);
    material->SetFloat("_Scale", 1.f);
    material->SetFloat("_SnowCover", 1.f);
  }
  return material;
}

// ---- Building blocks.

Object* Child(Object& parent, std::string_view name, Placement at = {}) {
  Object* child = Object::Create(name);
  child->transform().SetParent(&parent.transform(), false);
  child->transform().SetLocalPosition(at.position);
  child->transform().SetLocalRotation(at.rotation);
  return child;
}

Object* Model(Object& parent, std::string_view name, std::shared_ptr<Mesh> mesh,
              std::shared_ptr<Material> material = PropMaterial(), Placement at = {}) {
  Object* model = Child(parent, name, at);
  model->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
  model->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return model;
}

BoxCollider* AddBox(Object& object, const BoxShape& box) {
  auto* collider = object.AddComponent<BoxCollider>();
  collider->SetCenter(box.center);
  collider->SetSize(box.size);
  return collider;
}

void AddCapsule(Object& object, const CapsuleShape& capsule) {
  auto* collider = object.AddComponent<CapsuleCollider>();
  collider->SetCenter(capsule.center);
  collider->SetRadius(capsule.radius);
  collider->SetHeight(capsule.height);
  collider->SetDirection(1);
}

// A lump that knocks once when it lands, with the debris sounds of its material.
void AddImpactSound(Object& piece, MaterialType material) {
  auto* source = piece.AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 1.f;
  auto* impact = piece.AddComponent<SoundOnImpact>();
  impact->playOnce = true;
  impact->source = source;
  // The library's debris rows: brick first, then wood.
  const bool wood = material == MaterialType::wood;
  int row = 0;
  for (const LibrarySound& sound : SoundTable::Library()) {
    if (sound.list != SoundList::debrisSounds) continue;
    if ((row < 4) != wood) impact->sounds.push_back(SoundBank::Clip(sound.sound));
    ++row;
  }
}

// One breakable side: the intact wall (whose first box is the side's centre for damage),
// the breached wall and the loose lumps, the last two hidden until it breaks.
void AddBreakableSide(Object& root, Destructable& marker, std::string_view meshKey, std::string_view name,
                      Placement at, const WallPanelShape& shape, Color color, MaterialType material) {
  Object* side = Child(root, name, at);
  const std::string key(meshKey);

  Object* intact =
      Model(*side, "Intact", ArmsAssets::SharedMesh(key + "/Intact", [&] { return ProceduralMeshes::WallPanel(shape, color); }));
  BoxCollider* representive = nullptr;
  for (const BoxShape& block : ProceduralMeshes::PanelBlocks(shape)) {
    BoxCollider* collider = AddBox(*intact, block);
    if (!representive) representive = collider;
  }

  Object* damaged =
      Model(*side, "Damaged",
            ArmsAssets::SharedMesh(key + "/Damaged", [&] { return ProceduralMeshes::BreachedWallPanel(shape, color); }));
  for (const BoxShape& block : ProceduralMeshes::BreachedPanelBlocks(shape)) AddBox(*damaged, block);
  damaged->SetActive(false);

  Destructable::DestructiveSide record;
  record.materialType = material;
  record.representive = representive;
  record.originalObjects.push_back(intact);
  record.damagedObjects.push_back(damaged);
  const auto debrisMesh = ArmsAssets::SharedMesh(key + "/Debris", [&] { return ProceduralMeshes::Debris(color); });
  for (int i = 0; i < DEBRIS_PIECES; ++i) {
    const float fi = static_cast<float>(i);
    const float x = -shape.width * 0.5f + shape.width * (fi + 0.5f) / DEBRIS_PIECES;
    const float z = (i % 2 == 0 ? 1.f : -1.f) * (shape.thickness * 0.5f + 0.5f + 0.3f * static_cast<float>(i % 3));
    Object* piece = Model(*side, "Debris", debrisMesh, PropMaterial(),
                          {{x, 0.2f, z}, Quaternion::Euler(15.f * fi, 70.f * fi, 10.f * fi)});
    piece->transform().SetLocalScale(Vector3::one * (1.f + 0.2f * static_cast<float>(i % 2)));
    if (Presented()) AddImpactSound(*piece, material);
    piece->SetActive(false);
    record.impactObjects.push_back(piece);
  }
  marker.destructiveSides.push_back(std::move(record));
}

// ---- Factories.

Object* MakeDecor(const DecorKind& kind) {
  Object* root = Object::Create(kind.name);
  Model(*root, "Model", ArmsAssets::SharedMesh(std::string(kind.name), kind.mesh));
  return root;
}

Object* MakeProp(const PropKind& kind) {
  Object* root = Object::Create(kind.name);
  Object* model = Model(*root, "Model", ArmsAssets::SharedMesh(std::string(kind.name), kind.mesh));
  for (const BoxShape& box : kind.boxes) AddBox(*root, box);
  if (kind.capsule) AddCapsule(*root, *kind.capsule);
  // Trees face every way, each the same way on every device.
  if (kind.name.starts_with(TREE))
    root->AddComponent<PropDistributor>()->propSets.push_back({1, model, true, Vector3::zero, {0.f, 360.f, 0.f}});
  return root;
}

Object* MakeWreck(const WreckKind& kind) {
  Object* root = Object::Create(kind.name);
  const std::string key(kind.name);
  Object* hull = Model(*root, "Hull",
                       ArmsAssets::SharedMesh(key + "/Hull", [&] { return ProceduralMeshes::WreckHull(kind.length, kind.width); }));
  AddBox(*hull, {{0.f, WRECK_DECK * 0.5f, 0.f}, {kind.width, WRECK_DECK, kind.length}});
  Object* top = Model(*root, kind.topName, ArmsAssets::SharedMesh(key + "/Top", kind.top), PropMaterial(), {kind.topPosition});
  AddBox(*top, kind.topBox);
  return root;
}

// A chimney through the roof, on some houses by where each stands.
void AddChimney(Object& house, const BuildingKind& kind) {
  const float height = kind.roofRise * 0.6f + 1.f;
  const std::string key(kind.name);
  Object* chimney = Model(house, "Chimney", ArmsAssets::SharedMesh(key + "/Chimney", [&] {
                            MeshBuilder builder;
                            builder.AddBox({0.7f, height, 0.7f}, CHIMNEY_COLOR, {{0.f, height * 0.5f, 0.f}});
                            return builder.Build("Chimney");
                          }),
                          PropMaterial(), {{kind.width * 0.2f, kind.wallHeight, kind.depth * 0.3f}});
  house.AddComponent<PropDistributor>()->propSets.push_back({CHIMNEY_CHANCE, chimney, false, {}, {}});
}

// Flowers along the walls, where the ground around the building is open.
void AddGarden(Object& building, const BuildingKind& kind) {
  Object* garden = Child(building, "Garden");
  auto* guide = garden->AddComponent<MeshFilter>();
  guide->SetSharedMesh(ArmsAssets::SharedMesh(std::string(kind.name) + "/Garden",
                                  [&] { return WorldLook::GardenGuide({kind.width, kind.depth}); }));
  auto* flowers = garden->AddComponent<DrawMeshInstanced>();
  flowers->geometryMesh = guide;
  flowers->objectMesh = WorldLook::Flowers();
  flowers->objectMat = WorldLook::FlowersMaterial();
  flowers->objectSize = GARDEN_FLOWER_SIZE;
}

Object* MakeBuilding(const BuildingKind& kind) {
  Object* root = Object::Create(kind.name);
  auto* marker = root->AddComponent<Destructable>();
  const std::string key(kind.name);
  const float t = kind.thickness;
  const WallPanelShape front{kind.width, kind.wallHeight, t, kind.doorWidth, kind.doorHeight, kind.frontWindows,
                             kind.storeys};
  const WallPanelShape back{kind.width, kind.wallHeight, t, 0.f, 0.f, kind.frontWindows, kind.storeys};
  const float inner = kind.depth - 2.f * t;
  const float panel = inner / static_cast<float>(kind.panelsPerLongWall);
  const WallPanelShape side{panel, kind.wallHeight, t, 0.f, 0.f, kind.sideWindows, kind.storeys};

  const float zEdge = kind.depth * 0.5f - t * 0.5f, xEdge = kind.width * 0.5f - t * 0.5f;
  AddBreakableSide(*root, *marker, key + "/Front", "Side_Front", {{0.f, 0.f, zEdge}}, front, kind.wall, kind.material);
  AddBreakableSide(*root, *marker, key + "/Back", "Side_Back", {{0.f, 0.f, -zEdge}, Quaternion::Euler(0.f, 180.f, 0.f)},
                   back, kind.wall, kind.material);
  for (int i = 0; i < kind.panelsPerLongWall; ++i) {
    const float z = -inner * 0.5f + panel * (static_cast<float>(i) + 0.5f);
    AddBreakableSide(*root, *marker, key + "/Side", "Side_Left", {{-xEdge, 0.f, z}, Quaternion::Euler(0.f, 270.f, 0.f)},
                     side, kind.wall, kind.material);
    AddBreakableSide(*root, *marker, key + "/Side", "Side_Right", {{xEdge, 0.f, z}, Quaternion::Euler(0.f, 90.f, 0.f)},
                     side, kind.wall, kind.material);
  }

  const auto roofMesh = ArmsAssets::SharedMesh(key + "/Roof", [&] {
    return ProceduralMeshes::GableRoof(kind.width + 0.8f, kind.depth + 0.8f, kind.roofRise, kind.roof, kind.wall);
  });
  Object* roof = Model(*root, "Roof", roofMesh, PropMaterial(), {{0.f, kind.wallHeight, 0.f}});
  auto* roofCollider = roof->AddComponent<MeshCollider>();
  roofCollider->SetMesh({roofMesh->vertices(), roofMesh->triangles(), {}});
  roofCollider->SetConvex(true);

  if (kind.hearth) AddChimney(*root, kind);
  if (Presented()) AddGarden(*root, kind);
  return root;
}

Object* MakeWall(const WallKind& kind) {
  Object* root = Object::Create(kind.name);
  auto* marker = root->AddComponent<Destructable>();
  AddBreakableSide(*root, *marker, kind.name, "Side", {}, kind.shape, kind.color, kind.material);
  return root;
}

// The cube's model is its first child, as the cube command and the map's mesh combining expect.
Object* MakeScalableCube() {
  Object* root = Object::Create(SCALABLE_CUBE);
  Model(*root, "Cube", ArmsAssets::SharedMesh(std::string(SCALABLE_CUBE), ProceduralMeshes::Cube), CubeMaterial());
  AddBox(*root, {Vector3::zero, Vector3::one});
  return root;
}

// Its points are children that the bots' path component lays out from the map's command; a
// drawn world also has the line the path draws through them in its team's colour.
Object* MakeBotPath() {
  Object* root = Object::Create(BOT_PATH);
  if (Presented()) {
    auto* line = root->AddComponent<LineRenderer>();
    line->SetWidth(PATH_WIDTH);
    line->shadowCastingMode = ShadowCastingMode::Off;
    line->receiveShadows = false;
  }
  auto* path = root->AddComponent<EntitiesPath>();
  path->pointButton = Prefab{std::string(MarkerTemplates::PATH_POINT_BUTTON)};
  path->teamMats = {ArmsAssets::UnlitMaterial("PathRed", PATH_RED), ArmsAssets::UnlitMaterial("PathBlue", PATH_BLUE)};
  return root;
}

// A column of smoke some 50 m high over a burning wreck or house.
Object* MakeSmoke() {
  Object* root = Object::Create(SMOKE);
  auto* smoke = root->AddComponent<ParticleSystem>();
  smoke->main.duration = 10.f;
  smoke->main.startLifetime = 20.f;
  smoke->main.startSpeed = 2.5f;
  smoke->main.startSize = 6.f;
  smoke->main.startColor = Color(0.25f, 0.25f, 0.25f, 0.6f);
  smoke->main.maxParticles = 120;
  smoke->emission.rateOverTime = 4.f;
  return root;
}

// ---- The registry.

struct Entry {
  std::string_view name;
  Templates::Factory factory;
};

std::vector<Entry> Entries() {
  std::vector<Entry> entries;
  for (const DecorKind& kind : DECOR) entries.push_back({kind.name, [&kind] { return MakeDecor(kind); }});
  for (const PropKind& kind : PROPS) entries.push_back({kind.name, [&kind] { return MakeProp(kind); }});
  for (const WreckKind& kind : WRECKS) entries.push_back({kind.name, [&kind] { return MakeWreck(kind); }});
  for (const BuildingKind& kind : BUILDINGS) entries.push_back({kind.name, [&kind] { return MakeBuilding(kind); }});
  for (const WallKind& kind : WALLS) entries.push_back({kind.name, [&kind] { return MakeWall(kind); }});
  entries.push_back({SCALABLE_CUBE, MakeScalableCube});
  entries.push_back({BOT_PATH, MakeBotPath});
  entries.push_back({SMOKE, MakeSmoke});
  return entries;
}
}  // namespace

std::vector<std::string_view> PlaceableTemplates::Names() {
  std::vector<std::string_view> names;
  for (const Entry& entry : Entries()) names.push_back(entry.name);
  return names;
}

void RegisterPlaceableTemplates() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    for (Entry& entry : Entries())
      Templates::Register(std::string(SpawnRules::TEMPLATE_FOLDER) + std::string(entry.name), std::move(entry.factory));
  });
}
