// The corpse list: trimmed oldest first by the graphics level, cleared inside craters, drawn
// as one instanced draw a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "match/CorpseManager.h"

namespace {
// The corpse manager is driven directly, and each test starts with a new, empty list.
struct CorpseScene : ::testing::Test {
  Engine engine;
  CorpseManager* corpses = Object::Create("CorpseManager")->AddComponent<CorpseManager>();

  // The level is set before the first corpse, because trimming goes by it as each one is added.
  // Corpse i lies at x = i, so the front's x tells how many were dropped.
  void Lay(int count, GraphicsAmount level) {
    corpses->graphicsAmount = static_cast<int>(level);
    for (int i = 0; i < count; ++i) corpses->AddCorpse(Vector3(static_cast<float>(i), 0, 0), Quaternion::identity);
  }
  float OldestX() const { return corpses->corpseMatrix.front().GetPosition().x; }
};

TEST_F(CorpseScene, EachGraphicsLevelKeepsItsNumberAndDropsTheOldestHalfWhenFull) {
  // Medium holds 16. The 17th finds the list full, so corpses 0 to 7 go, 8 to 15 stay and the new
  // one makes 9.
  Lay(17, GraphicsAmount::medium);
  EXPECT_EQ(corpses->corpseMatrix.size(), 9u) << "the 17th first drops the 8 oldest";
  EXPECT_FLOAT_EQ(OldestX(), 8.f);

  corpses->corpseMatrix.clear();
  // Ultra holds 32. The 33rd drops 16 and leaves 16 + 1 = 17, with number 16 in front.
  Lay(33, GraphicsAmount::ultra);
  EXPECT_EQ(corpses->corpseMatrix.size(), 17u);
  EXPECT_FLOAT_EQ(OldestX(), 16.f);

  corpses->corpseMatrix.clear();
  Lay(5, GraphicsAmount::low);
  EXPECT_TRUE(corpses->corpseMatrix.empty()) << "low keeps none";
}

TEST_F(CorpseScene, ACorpseLiesAtItsPositionAtAHundredTimesItsMeshesSize) {
  corpses->AddCorpse({3, 4, 5}, Quaternion::Euler(90, 0, 0));
  ASSERT_EQ(corpses->corpseMatrix.size(), 1u);
  const Matrix4x4& corpse = corpses->corpseMatrix.front();
  EXPECT_EQ(corpse.GetPosition(), Vector3(3, 4, 5));
  // MultiplyVector leaves the position out, so only turn and scale show: up turned 90 degrees
  // about x points along z, 100 long.
  const Vector3 length = corpse.MultiplyVector(Vector3::up);
  EXPECT_NEAR(length.z, 100.f, 1e-3f);
  EXPECT_NEAR(length.y, 0.f, 1e-3f);
}

TEST_F(CorpseScene, ACraterRemovesTheCorpsesStrictlyInsideItsRadiusAndKeepsTheOthersInOrder) {
  for (const Vector3 at : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(3, 0, 0), Vector3(-5, 0, 0), Vector3(2, 0, 0)})
    corpses->AddCorpse(at, Quaternion::identity);
  // Distances from x = 0.5 are 0.5, 0.5, 2.5, 5.5 and 1.5 in the order laid. Only those below 2.5
  // go, so 3 stays and still comes before -5.
  corpses->RemoveCorpses({0.5f, 0, 0}, 2.5f);
  std::vector<float> left;
  for (const Matrix4x4& corpse : corpses->corpseMatrix) left.push_back(corpse.GetPosition().x);
  EXPECT_EQ(left, (std::vector<float>{3.f, -5.f})) << "the two beside the point and the one at 1.5 m go; 3 is at the radius";
}

TEST_F(CorpseScene, CorpsesLieOnTheirBackOrFrontTurnedAnyWayAndALittleTilted) {
  // A fixed seed repeats the same 200 rotations on each run, so seeing both sides does not depend
  // on luck.
  RandomSource random(7);
  bool back = false, front = false;
  for (int i = 0; i < 200; ++i) {
    const Quaternion lying = CorpseManager::CorpseRotation(random);
    // The standing mesh's length lies along the ground; its thickness points up or down.
    EXPECT_NEAR((lying * Vector3::up).y, 0.f, 1e-4f);
    ((lying * Vector3::forward).y > 0.f ? back : front) = true;
  }
  EXPECT_TRUE(back && front);
}

TEST_F(CorpseScene, AllCorpsesAreDrawnInOneInstancedDrawAFrame) {
  corpses->corpseMesh = std::make_shared<Mesh>("Corpse");
  corpses->corpseMaterial = std::make_shared<Material>();
  // This frame passes with an empty list. The Update call below then has to put all three matrices
  // into a single draw.
  engine.Frame(1.f / 60.f);
  Lay(3, GraphicsAmount::high);
  corpses->Update();
  ASSERT_EQ(RenderSystem::Current().instancedDraws().size(), 1u);
  EXPECT_EQ(RenderSystem::Current().instancedDraws().front().matrices.size(), 3u);
}
}  // namespace
