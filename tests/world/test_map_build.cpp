/*
 * Checks how a match digs craters from its explosion record and how a custom map is built from its
 * lines and pictures. A record runs from text through the parsed type and point into the terrain
 * grid, then to the mesh in one push and at last to the collider, which bakes on its own time.
 * Tests therefore run frames before they read vertices, and wait for the bake before they read
 * ground heights. The replay tests share a terrain of size 1, on which a metre is a cell, while
 * the parsing rules are checked through static functions without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "content/PlaceableTemplates.h"
#include "engine/anim/Cloth.h"
#include "engine/render/Mesh.h"
#include "match/LoadingUI.h"
#include "tests/world/WorldScene.h"

namespace {
// As a height picture, a grey g gives level ground at g / 255 of the terrain's height: 0 lies at
// the bottom, 102 at 0.4.
MapPicture Flat(int cells, uint8_t grey) { return MapPicture(cells, cells, Color32(grey, grey, grey, 255)); }

// The local height of the vertex that lies under world (x, z) on a terrain of size 1.
float VertexHeight(const TerrainManager& terrain, int x, int z) {
  // The grid runs against the world's axes with its middle at the origin: on 20 cells, x = 5 is
  // column 5 and x = -5 is column 15. The result is not scaled, so callers multiply by the height
  // of 10.
  const TerrainGrid& grid = terrain.grid;
  return grid.vertices[grid.VertexIndex(grid.xSize / 2 - x, grid.zSize / 2 - z)].y;
}

// A flat terrain of size 1 and height 10 at level 0, standing and past its first push.
struct Replay : ::testing::Test {
  WorldScene scene{20};
  Replay() {
    scene.BuildTerrain(Flat(20, 0), 1.f, 10.f);
    // The terrain's first push would otherwise raise the mesh revision in the middle of a test
    // that counts pushes.
    scene.Frames(70);
  }
};

TEST_F(Replay, ThreeGrenadesAndAShellDigFourCratersLogTheirCountsAndRebuildTheMeshOnce) {
  LogLines log;
  scene.match->terrainExplosionsRecord =
      "grenade:5.0, 0.0, 5.0\ngrenade:-5.0, 0.0, 5.0\nshell:-5.0, 0.0, -5.0\ngrenade:5.0, 0.0, -5.0";
  const Mesh& mesh = *scene.terrain->terrainMesh;
  // The revision changes with a push of the mesh, so comparing against this value shows whether
  // one has happened since.
  const uint64_t built = mesh.revision();
  const std::string line = "[GameManager] explosion record [grenades(3)launchers(0)shells(1)veh-explod(0)]";

  scene.match->ApplyExplosionsRecord();
  int framesWithAPush = 0;
  // Goes one frame at a time, because a single look at the end could not tell one push from
  // several spread over frames.
  for (int frame = 0; frame < 30; ++frame) {
    const uint64_t before = mesh.revision();
    scene.Frames(1);
    if (mesh.revision() != before) ++framesWithAPush;
    if (log.Count(line) == 0) {
      EXPECT_EQ(mesh.revision(), built) << "no push while the lines are replayed";
    }
  }
  EXPECT_EQ(log.Count(line), 1);
  EXPECT_EQ(framesWithAPush, 1);

  const TerrainManager& terrain = *scene.terrain;
  // These are the three grenades; the shell has a wider crater and is checked after them. Depth
  // falls off in a straight line from 1 m: at 2 m of a 3 m radius it is 1 - 2/3 = 1/3, and at 3 m
  // nothing.
  for (const auto& [x, z] : {std::pair{5, 5}, {-5, 5}, {5, -5}}) {
    EXPECT_NEAR(VertexHeight(terrain, x, z) * 10.f, -1.f, 1e-4f) << x << ", " << z;
    EXPECT_NEAR(VertexHeight(terrain, x + 2, z) * 10.f, -1.f / 3.f, 1e-4f) << "radius 3";
    EXPECT_EQ(VertexHeight(terrain, x + 3, z), 0.f) << "radius 3";
  }
  EXPECT_NEAR(VertexHeight(terrain, -5, -5) * 10.f, -1.f, 1e-4f);
  // 4 m from the shell's centre with a radius of 5 leaves 1 - 4/5 = 0.2 m.
  EXPECT_NEAR(VertexHeight(terrain, -1, -5) * 10.f, -0.2f, 1e-4f) << "radius 5";
  EXPECT_EQ(mesh.vertices(), terrain.grid.vertices);
  // Matching vertices do not yet mean a matching collider; the ground query below needs the bake
  // to have ended.
  ASSERT_TRUE(scene.Until([&] { return !scene.terrain->isBakingMeshCollision; }));
  EXPECT_NEAR(WorldScene::GroundHeight(-5, -5), -1.f, 1e-3f) << "the rebuilt mesh is baked";
}

TEST_F(Replay, AShortRecordIsIgnoredAndATypeThatIsNoDamageTypeDigsAGrenadeCrater) {
  LogLines log;
  scene.match->terrainExplosionsRecord = "abcd";
  scene.match->ApplyExplosionsRecord();
  scene.Frames(10);
  EXPECT_EQ(log.Count("explosion record"), 0);

  // The capital letter makes the first type unknown, so it is dug and counted as a grenade. The
  // bullet is read but neither digs nor counts, and the line without a separator is passed over.
  scene.match->terrainExplosionsRecord =
      "Grenade:0.0, 0.0, 0.0\nbullet:3.0, 0.0, 3.0\nno separator here\nvehicleExplosion:-6.0, 0.0, 6.0";
  scene.match->ApplyExplosionsRecord();
  scene.Frames(20);
  EXPECT_EQ(log.Count("[GameManager] explosion record [grenades(1)launchers(0)shells(0)veh-explod(1)]"), 1);
  EXPECT_NEAR(VertexHeight(*scene.terrain, 0, 0) * 10.f, -1.f, 1e-4f);
  EXPECT_NEAR(VertexHeight(*scene.terrain, 2, 0) * 10.f, -1.f / 3.f, 1e-4f);
  // The point is 4.24 m from the first crater's centre, beyond its radius of 3, so a dent here
  // could only come from the bullet.
  EXPECT_EQ(VertexHeight(*scene.terrain, 3, 3), 0.f) << "bullets dig nothing";
  EXPECT_NEAR(VertexHeight(*scene.terrain, -2, 6) * 10.f, -0.2f, 1e-4f) << "radius 5";
}

TEST_F(Replay, ABlastDugWhileTheRecordWasOnItsWayIsNotDugAgainAndOneTheRecordMissedJoinsIt) {
  // As every copy handles a relayed grenade: the crater, then the record line.
  auto live = [&](Vector3 point) {
    scene.terrain->DeformTerrain(point, Vector3::up, 1.f, 3.f, true, true);
    scene.match->AppendExplosionRecord(DamageType::grenade, point);
    scene.Frames(10);
  };
  // Both blasts are now in the ground and in this copy's own record, in this order.
  live({5, 0, 5});
  live({-5, 0, 5});
  // The host's record, sent before it heard of the second blast.
  scene.match->terrainExplosionsRecord = "grenade:0.0, 0.0, -5.0\ngrenade:5.0, 0.0, 5.0";
  // The received record ends with the line that this copy's record begins with, an overlap of one.
  // Only the blast at (0, -5) is new to the ground, and the one at (-5, 5) is put after the
  // received lines.
  scene.match->ApplyExplosionsRecord();
  scene.Frames(20);
  // A crater dug twice would be 2 m deep, so -1 at all three points shows one dig each.
  for (const auto& [x, z] : {std::pair{5, 5}, {-5, 5}, {0, -5}})
    EXPECT_NEAR(VertexHeight(*scene.terrain, x, z) * 10.f, -1.f, 1e-4f) << x << ", " << z << ": dug once";
  EXPECT_EQ(scene.match->terrainExplosionsRecord,
            "grenade:0.0, 0.0, -5.0\ngrenade:5.0, 0.0, 5.0\ngrenade:-5.0, 0.0, 5.0");
}

// An unknown type falls back to a grenade, and what follows a second colon is ignored. A line
// without a separator or with an unreadable point gives no result at all.
TEST(ExplosionRecord, EachLineNamesItsTypeAndPointAndEachTypeItsCraterRadius) {
  struct Case {
    const char* line;
    std::optional<DamageType> type;
    Vector3 point;
  } cases[] = {
      {"launcher:1.0, 2.0, 3.0", DamageType::launcher, {1, 2, 3}},
      {"Shell:0.0, -1.5, 0.0", DamageType::grenade, {0, -1.5f, 0}},
      {"nuke:4.0, 0.0, 4.0:extra", DamageType::nuke, {4, 0, 4}},
      {"grenade", std::nullopt, {}},
      {"grenade:not a point", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    const auto read = GameManager::ReadExplosionLine(c.line);
    ASSERT_EQ(read.has_value(), c.type.has_value()) << c.line;
    if (!read) continue;
    EXPECT_EQ(read->type, *c.type) << c.line;
    EXPECT_EQ(read->point, c.point) << c.line;
  }
  // A radius of 0 means that the type leaves no crater.
  struct Radius {
    DamageType type;
    int radius;
  } radii[] = {{DamageType::launcher, 3}, {DamageType::grenade, 3},  {DamageType::shell, 5},
               {DamageType::vehicleExplosion, 5}, {DamageType::bullet, 0}, {DamageType::artillery, 0}};
  for (const Radius& r : radii) EXPECT_EQ(GameManager::CraterRadius(r.type), r.radius) << EnumName(r.type);

  using Lines = std::vector<std::string>;
  // The overlap is the longest end of the first list that is also the start of the second: b, c
  // here. Repeated lines take the longest match, so two a's against three give 2 and not 1.
  EXPECT_EQ(GameManager::RecordOverlap({"a", "b", "c"}, {"b", "c", "d"}), 2u);
  EXPECT_EQ(GameManager::RecordOverlap({"a", "b"}, {"c"}), 0u);
  EXPECT_EQ(GameManager::RecordOverlap({"a", "a"}, {"a", "a", "a"}), 2u);
  EXPECT_EQ(GameManager::RecordOverlap(Lines{}, {"a"}), 0u);
  EXPECT_EQ(GameManager::RecordOverlap({"a"}, Lines{}), 0u);
}

// The new alpha is the smaller of red and 128: 51 stays 51, 204 becomes 128. The colours are
// copied unchanged.
TEST(MapBuild, TheMinimapPictureIsTheHeightMapWithItsAlphaLimitedByItsRed) {
  Engine engine;
  Texture2D heights(2, 1, TextureFormat::RGB24, false);
  heights.SetPixel32(0, 0, Color32(51, 10, 20, 255));
  heights.SetPixel32(1, 0, Color32(204, 10, 20, 255));
  const auto picture = GameManager::MinimapPicture(heights);
  EXPECT_EQ(picture->format(), TextureFormat::RGBA32);
  EXPECT_FALSE(picture->mipChain());
  EXPECT_EQ(picture->GetPixel32(0, 0), Color32(51, 10, 20, 51));
  EXPECT_EQ(picture->GetPixel32(1, 0), Color32(204, 10, 20, 128));
}

TEST(MapBuild, TheMapStandsBehindTheOverlayWithItsGroundObjectsAndGroundedFlagPoles) {
  static std::once_flag once;
  // The templates outlive a single scene, so the flag keeps a repeated run in the same process
  // from registering them again.
  std::call_once(once, RegisterPlaceableTemplates);
  WorldScene scene(20);
  LogLines log;
  auto* loading = Object::Create("LoadingUI")->AddComponent<LoadingUI>();
  // A flag whose pole still stands in the air, as the flags' own code leaves it.
  MapManager::Flag flag;
  flag.flagTransform = Object::Create("A");
  flag.flagTransform->transform().SetPosition({2, 40, 2});
  Object* pole = Object::Create("Pole");
  pole->transform().SetPosition({2, 40, 2});
  Object* cloth = Object::Create("Cloth");
  // The pole is not stored in the flag. It can be reached only as the parent of the cloth, so this
  // link is what lets the build find it and lower it.
  cloth->transform().SetParent(&pole->transform(), false);
  flag.flagCloth = cloth->AddComponent<Cloth>();
  scene.map->flags.push_back(flag);

  const std::vector<std::string> lines = {"terrain size: 2.0", "terrain height: 10.0", "terrain level: 1.0",
                                          "Tree_A_4: 4.00, 5.00, 6.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00"};
  const RoutineHandle build =
      scene.match->StartRoutine(scene.match->CreateCustomMap(lines, Jpeg(Flat(20, 102)), Jpeg(Flat(20, 0))));
  scene.Frames(2);
  EXPECT_TRUE(loading->IsShowing());
  // Starts at the two frames already run, so the total covers the build from its start.
  int frames = 2;
  ASSERT_TRUE(scene.Until([&] {
    ++frames;
    return !build.running();
  }));
  EXPECT_GE(frames, 60) << "half a second for the terrain and a quarter each for the minimap and the optimiser";
  EXPECT_FALSE(loading->IsShowing());

  EXPECT_EQ(scene.map->customMapData, lines);
  ASSERT_EQ(scene.map->SpawnedObjects().size(), 1u);
  EXPECT_EQ(scene.map->SpawnedObjects()[0]->name, "Tree_A_4");
  // 102 / 255 × 10 = 4, raised by the terrain level of 1, makes 5.
  const float ground = 102.f / 255.f * 10.f + 1.f;
  ASSERT_TRUE(scene.Until([&] { return !scene.terrain->isBakingMeshCollision; }));
  EXPECT_NEAR(WorldScene::GroundHeight(6, -8), ground, 1e-3f);
  // The pole began at 40, so a build that left it alone, or lowered it before the ground was
  // there, would not reach this height.
  EXPECT_NEAR(pole->transform().position().y, ground, 1e-3f) << "the pole stands on the ground";
  EXPECT_GE(log.Count("low density cloud points."), 1);
}
}  // namespace
