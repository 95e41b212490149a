/*
 * Checks that colliders enabled or reparented from teardown callbacks leave nothing behind in the
 * physics world. A hull with crew, cargo and a bystander is taken down in three ways: destroyed
 * alone, unloaded with its scene, or shut down with its engine. Rays then show which places are
 * still occupied, and a counter shared by the Witness components tells how many objects were
 * destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {
// A vehicle going with someone aboard: as it is disabled it sets its crew down at the root
// and turns the crew's collider on, and as it is destroyed it turns on the collider of its
// cargo and takes a bystander in.
class Hull : public Component {
 public:
  Ref<Object> crew, cargo, bystander;
  void OnDisable() override {
    // An unset or already destroyed reference tests false, so a hull without crew is left alone.
    if (!crew) return;
    crew->transform().SetParent(nullptr);
    crew->GetComponent<BoxCollider>()->SetEnabled(true);
  }
  void OnDestroy() override {
    if (cargo) cargo->GetComponent<BoxCollider>()->SetEnabled(true);
    if (bystander) bystander->transform().SetParent(&transform());
  }
};

// Counts the destruction of its object in an integer owned by the test. The pointer has to be set
// before the object goes, as OnDestroy writes through it unchecked.
struct Witness : Component {
  int* destroyed = nullptr;
  void OnDestroy() override { ++*destroyed; }
};

Object* Box(const char* name, Vector3 position, int* destroyed, bool colliderOn) {
  Object* o = Object::Create(name);
  o->transform().SetPosition(position);
  o->AddComponent<BoxCollider>()->SetEnabled(colliderOn);
  o->AddComponent<Witness>()->destroyed = destroyed;
  return o;
}

bool SomethingAt(float x) {
  RaycastHit hit;
  return Physics::Raycast({x, 10, 0}, Vector3::down, hit);
}

enum class Teardown { Destroy, SceneUnload, Shutdown };

TEST(Teardown, CollidersSetDownOrTurnedOnWhileTheirTreeGoesNeverOutliveTheirPlaceInThePhysicsWorld) {
  Physics::DefineStandardLayers();
  SceneManager::RegisterScene(0, "TeardownEmpty", [](Scene&) {});
  for (Teardown teardown : {Teardown::Destroy, Teardown::SceneUnload, Teardown::Shutdown}) {
    SCOPED_TRACE(static_cast<int>(teardown));
    // Declared before the engine, the counter outlives it. Objects still alive when the engine
    // goes are destroyed with it and write here.
    int destroyed = 0;
    auto engine = std::make_unique<Engine>();
    Object* hullObject = Box("hull", {0, 0, 0}, &destroyed, true);
    hullObject->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Hull* hull = hullObject->AddComponent<Hull>();
    hull->crew = Box("crew", {5, 0, 0}, &destroyed, false);
    hull->cargo = Box("cargo", {-5, 0, 0}, &destroyed, false);
    hull->crew->transform().SetParent(&hullObject->transform());
    hull->cargo->transform().SetParent(&hullObject->transform());
    hull->bystander = Box("bystander", {10, 0, 0}, &destroyed, true);
    // Copied out because the hull component, and its references with it, is gone by the time they
    // are checked.
    const Ref<Object> crew = hull->crew, bystander = hull->bystander;
    engine->Frame(0.02f);
    ASSERT_TRUE(SomethingAt(10));
    ASSERT_FALSE(SomethingAt(5));

    if (teardown == Teardown::Shutdown) {
      engine.reset();
      // Hull, crew, cargo and bystander make four. With the engine gone there is no world left to
      // cast rays in, so this case ends here.
      EXPECT_EQ(destroyed, 4) << "the crew set down as it all went is destroyed too";
      continue;
    }
    if (teardown == Teardown::Destroy)
      Object::Destroy(hullObject);
    else
      SceneManager::LoadScene(0);
    for (int i = 0; i < 3; ++i) engine->Frame(0.02f);
    EXPECT_FALSE(SomethingAt(-5)) << "the cargo went with the hull";
    EXPECT_FALSE(SomethingAt(10)) << "the bystander taken in went too";
    EXPECT_FALSE(bystander);
    if (teardown == Teardown::Destroy) {
      ASSERT_TRUE(crew);
      EXPECT_EQ(crew->transform().parent(), nullptr);
      EXPECT_TRUE(SomethingAt(5)) << "the crew stands on its own";
      // Three without the crew, which left the tree in OnDisable before the hull was destroyed.
      EXPECT_EQ(destroyed, 3);
    } else {
      EXPECT_FALSE(crew) << "the crew set down goes with its scene";
      EXPECT_FALSE(SomethingAt(5));
      EXPECT_EQ(destroyed, 4);
    }
  }
}
}  // namespace
