// Craters and marks on a real terrain grid, and what a blast or a tank does to the placed
// objects around it: props sink and tilt, walls break, mend or stay broken.
#include <gtest/gtest.h>

#include <mutex>

#include "content/PlaceableTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "match/GameLibrary.h"
#include "match/CorpseManager.h"
#include "tests/world/WorldScene.h"
#include "world/Destructable.h"
#include "world/TerrainDetailsManager.h"

namespace {
// Metres between neighbouring vertices, so the vertex next to the centre is 1.5 m away and the
// second one 3 m.
constexpr float SIZE = 1.5f;
// The grid stores heights as fractions of this scale: a crater 1 m deep lowers a vertex by 1/40,
// or 0.025.
constexpr float HEIGHT = 40.f;
const float GRENADE_CRATER = static_cast<float>(GameManager::CraterRadius(DamageType::grenade));

// One grey for every cell gives level ground, so a height that differs afterwards comes from a
// blast.
MapPicture Flat(int cells) { return MapPicture(cells, cells, Color32(128, 128, 128, 255)); }

// The marks reach the ground's mesh only where something draws it.
void DrawTheGround() { static_cast<NullRenderBackend&>(RenderSystem::Current().backend()).recordsFrames = true; }

// A level terrain of 20 by 20 cells with its middle vertex at the world's origin, ready for
// blasts. The tests compare heights with `ground`, the level before the first blast.
struct CraterScene : WorldScene {
  CraterScene() : WorldScene(20) {
    DrawTheGround();
    static std::once_flag once;
    // Several tests in one process build this scene, while the templates need registering only
    // once.
    std::call_once(once, [] { RegisterPlaceableTemplates(); });
    BuildTerrain(Flat(20), SIZE, HEIGHT);
    // Past the first push's point cloud, which craters leave alone.
    Frames(70);
    ground = Height(centre);
  }

  // The world height of a vertex.
  float Height(int vertex) const { return terrain->grid.vertices[vertex].y * HEIGHT; }
  Object* Place(const char* name, Vector3 at) { return map->SpawnObject(name, at, Vector3::zero, Vector3::one, {}); }
  // Sets off a grenade's crater and runs ten frames, so that the work it spreads over frames is
  // done when the caller checks the ground.
  void Grenade(Vector3 at, bool updateTerrain = true) {
    terrain->DeformTerrain(at, Vector3::up, 1.f, GRENADE_CRATER, updateTerrain, true);
    Frames(10);
  }
  // A point-cloud sample at `at` with one blade of grass at each of the given points.
  void Grass(Vector3 at, const std::vector<Vector3>& blades) {
    // The manager is made only if there is none yet, and its own generation is turned off, so the
    // only grass is what the test puts down.
    if (!TerrainDetailsManager::Instance)
      Object::Create("Grass")->AddComponent<TerrainDetailsManager>()->generateDetails = false;
    TerrainManager::TerrainPointCloud sample;
    sample.pos = at;
    for (const Vector3& blade : blades) sample.grassPoint.push_back({0, blade});
    terrain->terrainLowPointClouds.push_back(sample);
  }
  // Samples are numbered in the order of the Grass calls, provided the test cleared the terrain's
  // own samples first.
  bool Flattened(size_t sample, size_t blade) const {
    return terrain->terrainLowPointClouds[sample].grassPoint[blade].exploded;
  }
  static const Destructable::DestructiveSide& Side(Object* wall) {
    return wall->GetComponent<Destructable>()->destructiveSides[0];
  }

  // Initialised after the WorldScene base but before the constructor's body, so VertexIndex runs
  // before BuildTerrain. It has to work from what WorldScene(20) has already set up.
  const int centre = terrain->grid.VertexIndex(10, 10);
  float ground = 0.f;
};

TEST(Craters, AGrenadeSinksTheGroundInMetresWhateverTheHeightScaleAndSinksTiltsAndBreaksWhatStandsNear) {
  CraterScene scene;
  // The blast comes at the origin, so the positions are the distances: fence 2 m, house 2.5 m, and
  // the walls 3.5 m, 6 m and 9 m. Each falls on a chosen side of the limits for sinking, for
  // testing a wall (8 m) and for breaking its side (4 m).
  Object* fence = scene.Place("Fence_Wood_2", {2, scene.ground, 0});
  Object* house = scene.Place("House_A_3", {0, scene.ground, -2.5f});
  Object* nearWall = scene.Place("Wall_Brick_4", {3.5f, scene.ground, 0});
  Object* wallOutOfReach = scene.Place("Wall_Brick_5", {-6, scene.ground, 0});
  Object* farWall = scene.Place("Wall_Brick_6", {0, scene.ground, 9});
  const float y = scene.ground;
  // Without this the samples the terrain made itself would come first, and the indices given to
  // Flattened would point at those.
  scene.terrain->terrainLowPointClouds.clear();
  scene.Grass({2, y, 0}, {{3.9f, y, 0}, {4.1f, y, 0}});
  // The blade is only 3.5 m from the blast, but its sample is 17 m away. Samples are sorted out by
  // their own position before their blades are looked at.
  scene.Grass({0, y, 17}, {{0, y, 3.5f}});

  scene.Grenade({0, scene.ground, 0});
  // The collision mesh is baked apart from the grid, and GroundHeight below agrees with the dug
  // ground only when the bake is over.
  ASSERT_TRUE(scene.Until([&] { return !scene.terrain->isBakingMeshCollision; }));
  const TerrainGrid& grid = scene.terrain->grid;
  // The three heights fit a depth that falls evenly from 1 m at the centre to nothing at 3 m: at
  // 1.5 m half is left.
  EXPECT_NEAR(scene.Height(scene.centre), scene.ground - 1.f, 1e-4f) << "1 m at the centre with height scale 40";
  EXPECT_NEAR(scene.Height(grid.VertexIndex(11, 10)), scene.ground - 0.5f, 1e-4f) << "0.5 m at 1.5 m";
  EXPECT_NEAR(scene.Height(grid.VertexIndex(12, 10)), scene.ground, 1e-4f) << "3 m away is outside";
  EXPECT_NEAR(WorldScene::GroundHeight(0, 0), scene.ground - 1.f, 1e-3f) << "pushed and baked";
  EXPECT_TRUE(scene.Flattened(0, 0)) << "grass within 4 m";
  EXPECT_FALSE(scene.Flattened(0, 1));
  EXPECT_FALSE(scene.Flattened(1, 0)) << "its sample lies beyond the 16 m net";

  // The fence sinks by a fixed half metre and leans 15 degrees. At 2 m from the centre the ground
  // itself would drop by less than that.
  EXPECT_NEAR(fence->transform().position().y, scene.ground - 0.5f, 1e-4f);
  EXPECT_NEAR(fence->transform().eulerAngles().x, 15.f, 1e-3f);
  EXPECT_EQ(house->transform().position(), Vector3(0, scene.ground, -2.5f)) << "houses neither sink nor tilt";
  EXPECT_LE(CraterScene::Side(nearWall).health, 0) << "within 8 m and its side within 4 m";
  // An explosion breaks the side for good, unlike a tank's hit, after which it mends.
  EXPECT_FALSE(CraterScene::Side(nearWall).canRegen);
  EXPECT_FALSE(CraterScene::Side(nearWall).originalObjects[0]->activeSelf());
  EXPECT_TRUE(CraterScene::Side(nearWall).damagedObjects[0]->activeSelf());
  EXPECT_EQ(CraterScene::Side(wallOutOfReach).health, 100) << "tested, but its side is 6 m away";
  EXPECT_EQ(CraterScene::Side(farWall).health, 100);
}

TEST(Craters, ACraterClearsTheCorpsesWithinItAndACorpseMarksTheGroundUnderIt) {
  CraterScene scene;
  auto* corpses = Object::Create("CorpseManager")->AddComponent<CorpseManager>();
  scene.Frames(1);
  corpses->graphicsAmount = static_cast<int>(GraphicsAmount::medium);
  const TerrainGrid& grid = scene.terrain->grid;
  // A copy, because the grid behind the reference changes its colours in place when the corpse
  // marks it.
  const Color before = grid.colors[scene.centre];
  corpses->AddCorpse({0, scene.ground, 0}, Quaternion::identity);
  scene.Frames(5);
  EXPECT_NE(grid.colors[scene.centre], before) << "the ground under the corpse is marked";
  corpses->AddCorpse({10, scene.ground, 0}, Quaternion::identity);
  // The blast is 1 m from the first corpse and 9 m from the second, so only the first lies in the
  // crater.
  scene.Grenade({1, scene.ground, 0});
  ASSERT_EQ(corpses->corpseMatrix.size(), 1u) << "the one beside the blast goes";
  EXPECT_EQ(corpses->corpseMatrix.front().GetPosition().x, 10.f);

  corpses->graphicsAmount = static_cast<int>(GraphicsAmount::low);
  // This vertex is 7.5 m from the centre along both axes, clear of the crater and of both earlier
  // corpses, so a change of its colour could come only from the next corpse.
  const int elsewhere = grid.VertexIndex(15, 15);
  const Color ground = grid.colors[elsewhere];
  // Grid vertices hold scaled heights, so the point goes through the terrain's transform to become
  // a world position.
  corpses->AddCorpse(scene.terrain->TerrainTransform().TransformPoint(grid.vertices[elsewhere]), Quaternion::identity);
  scene.Frames(5);
  EXPECT_EQ(corpses->corpseMatrix.size(), 1u) << "low keeps none";
  EXPECT_EQ(grid.colors[elsewhere], ground) << "and marks nothing";
}

TEST(Craters, HardGroundIsMarkedByTheFirstBlastAndDugByTheNext) {
  CraterScene scene;
  // Blue in a vertex's colour stands for hard ground. The first blast spends itself on it: the
  // blue goes to 0, the mark is half strength and the height stays. The second finds no blue, so
  // it marks fully and digs 1 m.
  scene.terrain->grid.colors[scene.centre].b = 0.5f;
  scene.Grenade({0, scene.ground, 0});
  EXPECT_NEAR(scene.Height(scene.centre), scene.ground, 1e-4f);
  EXPECT_EQ(scene.terrain->grid.colors[scene.centre], Color(0.5f, 0, 0, 0.5f));
  scene.Grenade({0, scene.ground, 0});
  EXPECT_NEAR(scene.Height(scene.centre), scene.ground - 1.f, 1e-4f);
  EXPECT_EQ(scene.terrain->grid.colors[scene.centre], Color(1, 0, 0, 1));
}

TEST(Craters, WithoutMapDestructionABlastMarksButMovesNoGroundPropOrWall) {
  CraterScene scene;
  // The switch stops every movement, but the colours still change and still reach the mesh.
  scene.match->mapDestruction = false;
  Object* fence = scene.Place("Fence_Wood_2", {1, scene.ground, 0});
  Object* wall = scene.Place("Wall_Brick_4", {1, scene.ground, 1});
  // Copied whole, so the comparison covers all vertices and not only those near the blast.
  const std::vector<Vector3> before = scene.terrain->grid.vertices;
  scene.Grenade({0, scene.ground, 0});
  EXPECT_EQ(scene.terrain->grid.vertices, before);
  EXPECT_EQ(scene.terrain->terrainMesh->colors()[scene.centre], Color(1, 0, 0, 1)) << "the marks are pushed";
  EXPECT_EQ(fence->transform().position(), Vector3(1, scene.ground, 0));
  EXPECT_EQ(CraterScene::Side(wall).health, 100);
  // The ground kept its shape, so there is no new collision mesh to bake.
  EXPECT_FALSE(scene.terrain->isBakingMeshCollision);
}

TEST(Craters, GroundDugTwoMetresDeepEndsTheNextBlastThereBeforeItTouchesAnything) {
  CraterScene scene;
  // Each blast goes off at the present bottom of the hole. It still digs at depths of 0, 1 and 2
  // m, which leaves the hole 3 m deep, and from there the fourth is refused.
  for (int blast = 0; blast < 3; ++blast) scene.Grenade({0, scene.Height(scene.centre), 0}, false);
  EXPECT_NEAR(scene.Height(scene.centre), scene.ground - 3.f, 1e-4f) << "dug to 2 m, and one more";
  // Placed after the three blasts, so only the refused one could move it. At 1 m from the centre a
  // blast that took effect would have sunk and tilted it.
  Object* fence = scene.Place("Fence_Wood_2", {1, scene.ground, 0});
  scene.Grenade({0, scene.Height(scene.centre), 0});
  EXPECT_NEAR(scene.Height(scene.centre), scene.ground - 3.f, 1e-4f);
  EXPECT_EQ(fence->transform().position(), Vector3(1, scene.ground, 0));
}

TEST(Craters, ABlastOfRadiusZeroDigsNothingButStillReachesThePropsWithinOneMetre) {
  CraterScene scene;
  Object* fence = scene.Place("Fence_Wood_2", {0.5f, scene.ground, 0});
  const std::vector<Vector3> before = scene.terrain->grid.vertices;
  // An accident's crater radius is 0, so no vertex moves. The reach for props does not shrink to 0
  // with it, and the fence at 0.5 m sinks and tilts just as with a grenade.
  scene.terrain->DeformTerrain({0, scene.ground, 0}, Vector3::up, 1.f,
                               static_cast<float>(GameManager::CraterRadius(DamageType::accident)), true, true);
  scene.Frames(10);
  EXPECT_EQ(scene.terrain->grid.vertices, before);
  EXPECT_NEAR(fence->transform().position().y, scene.ground - 0.5f, 1e-4f);
  EXPECT_NEAR(fence->transform().eulerAngles().x, 15.f, 1e-3f);
}

TEST(TerrainMarks, AMarkColoursWithoutDiggingAFewThousandVerticesAFrameAndANewerOneTakesOver) {
  WorldScene scene(120);
  DrawTheGround();
  scene.BuildTerrain(Flat(120), 1.f, 10.f);
  TerrainGrid& grid = scene.terrain->grid;
  // Marks work through the vertices in index order. With about 120 to a row, row 8 lies near index
  // 1000, inside the first frame's 2500, while row 100 lies near 12000 and takes several frames.
  const int early = grid.VertexIndex(60, 8), late = grid.VertexIndex(60, 100);
  // Blue weakens a mark to half strength, as it does for a blast, though here nothing would be dug
  // in any case.
  grid.colors[early].b = 0.5f;
  const std::vector<Vector3> before = grid.vertices;
  const Vector3 earlyPoint = scene.terrain->TerrainTransform().TransformPoint(grid.vertices[early]);
  const Vector3 latePoint = scene.terrain->TerrainTransform().TransformPoint(grid.vertices[late]);

  scene.terrain->PaintTheTerrain(earlyPoint, 2.f);
  scene.Frames(1);
  EXPECT_EQ(grid.colors[early], Color(0.5f, 0, 0, 0.5f)) << "in the first 2500 vertices";
  // The grid has the colour at once, but the mesh gets its colours later. The second mark
  // therefore starts while the first is still unfinished.
  EXPECT_NE(scene.terrain->terrainMesh->colors()[early], grid.colors[early]) << "not pushed yet";
  scene.terrain->PaintTheTerrain(latePoint, 2.f);
  // About 14,500 vertices at 2500 a frame take six frames, so eight are enough for the newer mark
  // to finish and be pushed.
  scene.Frames(8);
  EXPECT_FALSE(scene.terrain->paintTerrainCoroutine.running());
  EXPECT_EQ(grid.colors[late], Color(1, 0, 0, 1));
  EXPECT_EQ(scene.terrain->terrainMesh->colors(), grid.colors) << "the older mark's part goes with the newer";
  EXPECT_EQ(grid.vertices, before);
}

// A wall by itself in a match whose camera stands `cameraDistance` away, with an asset library
// whose debris clips are named by their slot.
struct WallScene : WorldScene {
  explicit WallScene(float cameraDistance) : WorldScene(4) {
    AudioSystem::Current().nullBackend()->recordsPlays = true;
    // This flag is separate from the one in CraterScene, so a process that runs both kinds of
    // scene registers the templates once for each.
    static std::once_flag once;
    std::call_once(once, [] { RegisterPlaceableTemplates(); });
    auto* library = Object::Create("GameLibrary")->AddComponent<GameLibrary>();
    // Nine clips, Debris0 to Debris8. DebrisSounds finds them by the start of their name,
    // whichever of them was picked.
    for (int i = 0; i < 9; ++i)
      library->debrisSounds.push_back(AudioClip::Create("Debris" + std::to_string(i), 10, 1, 1000));
    Frames(1);
    Camera* camera = Object::Create("Camera")->AddComponent<Camera>();
    camera->transform().SetPosition({0, 0, cameraDistance});
    match->activeCamera = camera;
    wall = map->SpawnObject("Wall_Brick_1", Vector3::zero, Vector3::zero, Vector3::one, {});
    Frames(1);
  }
  Destructable::DestructiveSide& side() const { return wall->GetComponent<Destructable>()->destructiveSides[0]; }
  static int DebrisSounds() {
    int count = 0;
    for (const AudioPlayRecord& play : AudioSystem::Current().nullBackend()->plays)
      count += play.clipName.starts_with("Debris") ? 1 : 0;
    return count;
  }
  // Calls the slow update directly, without frames. One tick is a tenth of a second, so 10 ticks
  // make a second of the wall's time.
  void Ticks(int count) const {
    for (int i = 0; i < count; ++i) wall->GetComponent<Destructable>()->SlowUpdate();
  }

  Object* wall = nullptr;
};

TEST(Destructables, ATankHitBreaksASideThatStandsAgainThirtySecondsAfterItsLastHit) {
  WallScene scene(30.f);
  ASSERT_EQ(scene.map->destructables.size(), 1u);
  Destructable* breakable = scene.wall->GetComponent<Destructable>();
  // The last argument tells an explosion from another hit. With false the side can mend later.
  breakable->DamageAtPoint({1, 0, 0}, 15.f, 100, false);
  EXPECT_LE(scene.side().health, 0);
  EXPECT_TRUE(scene.side().damagedObjects[0]->activeSelf());
  EXPECT_TRUE(scene.side().impactObjects.back()->activeSelf()) << "debris near the camera";
  EXPECT_EQ(WallScene::DebrisSounds(), 1);
  breakable->DamageAtPoint({1, 0, 0}, 15.f, 100, false);
  EXPECT_EQ(scene.side().health, 0) << "a broken side takes no more damage";

  // 29 s after the hit the side is still broken. The 15 ticks that follow bring it to 30.5 s, just
  // past the 30 s it needs.
  scene.Ticks(290);
  EXPECT_LE(scene.side().health, 0);
  scene.Ticks(15);
  EXPECT_EQ(scene.side().health, 100);
  EXPECT_TRUE(scene.side().originalObjects[0]->activeSelf());
  EXPECT_FALSE(scene.side().damagedObjects[0]->activeSelf());

  // The match controller's fast tick drives it.
  breakable->DamageAtPoint({1, 0, 0}, 15.f, 100, false);
  // The mended side breaks again, and this time frames of the match drive it instead of Ticks.
  ASSERT_LE(scene.side().health, 0);
  scene.Frames(2200);
  EXPECT_EQ(scene.side().health, 100);
}

TEST(Destructables, DebrisShrinksAwayOverItsLastMomentsAndIsPutBack) {
  WallScene scene(30.f);
  Object* piece = scene.side().impactObjects[0].get();
  // Copies of where the piece belongs, taken before the hit, for the check that it returns there.
  const Vector3 scale = piece->transform().localScale(), position = piece->transform().localPosition();
  scene.wall->GetComponent<Destructable>()->DamageAtPoint({1, 0, 0}, 15.f, 100, false);
  // Moves the piece by hand as if it had flown, since otherwise being put back could not be told
  // from never having moved.
  piece->transform().SetLocalPosition(position + Vector3(0, 3, 0));
  // Debris lasts 6 s and shrinks over the last 0.6 s. At 5.5 s it has 0.5 s left, so its scale is
  // 0.5/0.6 of the full one, and six more ticks take it past the end.
  scene.Ticks(55);
  EXPECT_TRUE(piece->activeSelf());
  EXPECT_NEAR(piece->transform().localScale().x, scale.x * 0.5f / 0.6f, 1e-3f);
  scene.Ticks(6);
  EXPECT_FALSE(piece->activeSelf());
  EXPECT_EQ(piece->transform().localScale(), scale);
  EXPECT_EQ(piece->transform().localPosition(), position);
}

TEST(Destructables, AnExplosionBreaksASideForGoodAndFarFromTheCameraNoDebrisShows) {
  // At 30 m from the camera debris shows and sounds, at 61 m it does neither. The side itself
  // breaks all the same.
  WallScene scene(61.f);
  scene.wall->GetComponent<Destructable>()->DamageAtPoint({1, 0, 0}, 4.f, 100, true);
  EXPECT_LE(scene.side().health, 0);
  EXPECT_FALSE(scene.side().canRegen);
  EXPECT_FALSE(scene.side().impactObjects[0]->activeSelf());
  EXPECT_EQ(WallScene::DebrisSounds(), 0);
  // 100 s is more than three times the time after which another broken side would stand again.
  scene.Ticks(1000);
  EXPECT_LE(scene.side().health, 0);
}
}  // namespace
