/*
 * Checks when scene loads take effect and what survives them. Two scenes are registered for the
 * whole suite, and their builders create objects whose components count awakes and disables in
 * thread-local counters. Tests request a load, run frames to let it happen, then look at objects,
 * counters and the active scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace {
struct Marker : Component {
  static inline thread_local int awakeCount = 0;
  void Awake() override { ++awakeCount; }
};

// Notes whether its scene still counted as loaded when it went.
struct UnloadWitness : Component {
  static inline thread_local int disabledInLoadedScene = 0;
  void OnDisable() override {
    // An object may have no scene, so the pointer is tested before it is asked whether it is
    // loaded.
    if (const Scene* scene = gameObject().scene(); scene && scene->isLoaded()) ++disabledInLoadedScene;
  }
};

struct ScenesTest : ::testing::Test {
  static void SetUpTestSuite() {
    SceneManager::RegisterScene(0, "TestFirst",
                                [](Scene&) { Object::Create("first thing")->AddComponent<UnloadWitness>(); });
    SceneManager::RegisterScene(1, "TestSecond", [](Scene&) {
      Object::Create("second thing")->AddComponent<Marker>();
    });
  }
  Engine engine;
};

TEST_F(ScenesTest, ALoadReplacesTheSceneAtTheEndOfTheFrameButKeepsPersistentObjects) {
  SceneManager::LoadScene("TestFirst");
  EXPECT_EQ(Object::Find("first thing"), nullptr);
  engine.Frame(0.02f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "TestFirst");
  // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
  // raw pointer would dangle.
  Ref<Object> first = Object::Find("first thing");
  Object* kept = Object::Create("kept");
  Object::DontDestroyOnLoad(kept);

  // The counter outlives a single test, so it is cleared just before the load being measured.
  UnloadWitness::disabledInLoadedScene = 0;
  SceneManager::LoadScene(1);
  engine.Frame(0.02f);
  EXPECT_FALSE(first);
  EXPECT_EQ(UnloadWitness::disabledInLoadedScene, 0) << "what goes with a scene sees it unloaded";
  EXPECT_EQ(Object::Find("kept"), kept);
  EXPECT_NE(Object::Find("second thing"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_FALSE(SceneManager::LoadScene("NoSuchScene"));
}

TEST_F(ScenesTest, AnAsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  Marker::awakeCount = 0;
  auto op = SceneManager::LoadSceneAsync("TestSecond");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  // With activation withheld, half a second of frames brings progress to 0.9 and no further, and
  // the scene's builder has not run: no Marker has woken.
  engine.Advance(0.5f);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(Marker::awakeCount, 0);
  op->allowSceneActivation = true;
  engine.Frame(0.02f);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.f);
  EXPECT_EQ(Marker::awakeCount, 1);
}
}  // namespace
