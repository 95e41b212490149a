// Footprints in heavy snow: the five nearest players and five nearest bots paint texels of
// the paint texture where they stand.
#include <gtest/gtest.h>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "tests/world/WorldScene.h"
#include "world/AmbienceManager.h"
#include "world/PaintTextcoord.h"

namespace {
TEST(FootprintRules, ThePaintTextureHasThirtyTwoTexelsAMetreOfSpacingAndCoordinatesRepeatFiveTimes) {
  EXPECT_EQ(PaintTextcoord::PaintTextureSize(3.f), 96);
  EXPECT_EQ(PaintTextcoord::PaintTextureSize(3.9f), 96);
  EXPECT_EQ(PaintTextcoord::PaintTexel({0.5f, 0.5f}, 96, 96), (PaintTextcoord::Texel{48, 48}));
  EXPECT_EQ(PaintTextcoord::PaintTexel({0.f, 0.99f}, 96, 96), (PaintTextcoord::Texel{0, 91})) << "475 wraps to 91";
  // A terrain scale the footprints cannot use is capped, so the texture stays a sane size.
  for (const float scale : {0.5f, -3.f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_EQ(PaintTextcoord::PaintTextureSize(scale), 32) << scale;
  EXPECT_EQ(PaintTextcoord::PaintTextureSize(3e30f), 32 * PaintTextcoord::MAX_SPACING);
}

struct Footprints : ::testing::Test {
  WorldScene scene{20};
  AmbienceManager* ambience = nullptr;
  PaintTextcoord* footprints = nullptr;
  std::shared_ptr<Material> snow = std::make_shared<Material>("Terrain");

  Footprints() {
    scene.BuildTerrain(MapPicture(20, 20, Color32(60, 60, 60, 255)), 3.f, 10.f);
    ambience = Object::Create("Ambience")->AddComponent<AmbienceManager>();
    ambience->terrainCondition = TerrainCondition::heavySnowCondition;
    footprints = Object::Create("SnowFootprints")->AddComponent<PaintTextcoord>();
    footprints->snowMaterial = snow;
    PlayerControl* local = AddPlayer("Player1", {0.f, 0.f, 0.f}, 0.f);
    PlayerControl::Local = local;
    local->doneLoadingMap = true;
  }
  ~Footprints() override {
    PlayerControl::Local = nullptr;
    PlayersManager::players.Clear();
    NpcManager::npcs.Clear();
  }

  // A soldier standing on the ground at (x, z), `distance` metres from the camera.
  template <class T>
  T* Stand(const std::string& key, Vector3 at, float distance) {
    Object* object = Object::Create(key);
    object->transform().SetPosition({at.x, WorldScene::GroundHeight(at.x, at.z), at.z});
    T* soldier = object->AddComponent<T>();
    soldier->localCamDist = distance;
    return soldier;
  }
  PlayerControl* AddPlayer(const std::string& key, Vector3 at, float distance) {
    PlayerControl* player = Stand<PlayerControl>(key, at, distance);
    PlayersManager::players.Add(key, player);
    return player;
  }
  NpcControl* AddBot(const std::string& key, Vector3 at) {
    NpcControl* bot = Stand<NpcControl>(key, at, 0.f);
    // It stands where it was put: a body of its own that nothing moves.
    auto* body = bot->gameObject().AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    bot->myRigid = body;
    NpcManager::npcs.Add(key, bot);
    return bot;
  }
  int WhiteTexels() const {
    int white = 0;
    for (const Color32& texel : footprints->_paintTexture->GetPixels32()) white += texel.r == 255 ? 1 : 0;
    return white;
  }
};

TEST_F(Footprints, TheFiveNearestPlayersAndBotsPaintWhereTheyStand) {
  // 5 m apart, so that no two share a texel: the texture repeats every 12 m here.
  for (int i = 2; i <= 7; ++i) AddPlayer("Player" + std::to_string(i), {-20.f + 5.f * i, 0.f, 10.f}, i);
  std::vector<NpcControl*> bots;
  for (int i = 1; i <= 6; ++i) bots.push_back(AddBot("NPC" + std::to_string(i), {-20.f + 5.f * i, 0.f, -10.f}));
  // A bot sets its own distance when it starts; the camera's distances come after.
  scene.Frames(1);
  for (int i = 1; i <= 6; ++i) bots[i - 1]->localCamDist = 10.f - static_cast<float>(i);
  scene.Frames(90);
  ASSERT_EQ(footprints->snowPainter.size(), 10u);
  EXPECT_EQ(footprints->playersInRange.size(), 5u);
  EXPECT_EQ(footprints->playersInRange.front().get(), PlayerControl::Local) << "nearest first";
  EXPECT_EQ(footprints->playersInRange.back()->name(), "Player5");
  EXPECT_EQ(footprints->npcsInRange.front()->name(), "NPC6");
  EXPECT_EQ(footprints->npcsInRange.back()->name(), "NPC2");

  ASSERT_TRUE(footprints->_paintTexture);
  EXPECT_EQ(footprints->_paintTexture->width(), 96);
  EXPECT_EQ(snow->GetTexture("_SnowPaint").texture2D, footprints->_paintTexture);
  EXPECT_EQ(WhiteTexels(), 10) << "one footprint each; the first pass only made the texture";

  // The texel under the local player's feet, half a metre ahead of them.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0.f, 50.f, 0.5f), Vector3::down, hit));
  const PaintTextcoord::Texel texel = PaintTextcoord::PaintTexel(hit.textureCoord, 96, 96);
  EXPECT_EQ(footprints->_paintTexture->GetPixel32(texel.x, texel.y).r, 255);
}

TEST_F(Footprints, OnlyHeavySnowPaintsAndAGoneSoldierIsSkipped) {
  PlayerControl* walker = AddPlayer("Player2", {10.f, 0.f, 0.f}, 1.f);
  ambience->terrainCondition = TerrainCondition::snowCondition;
  scene.Frames(70);
  EXPECT_TRUE(footprints->snowPainter.empty());
  EXPECT_FALSE(footprints->_paintTexture);

  ambience->terrainCondition = TerrainCondition::heavySnowCondition;
  scene.Frames(200);
  ASSERT_EQ(footprints->snowPainter.size(), 2u);
  ASSERT_EQ(WhiteTexels(), 2);
  Object::Destroy(&walker->gameObject());
  Transform& feet = PlayerControl::Local->transform();
  feet.SetPosition({-4.f, WorldScene::GroundHeight(-4.f, 3.f), 3.f});
  scene.Frames(10);
  EXPECT_EQ(WhiteTexels(), 3) << "the local player walks on; the walker that went paints no more";
}
}  // namespace
