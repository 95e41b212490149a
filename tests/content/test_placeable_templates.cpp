/*
 * Holds the registered placeable templates to one table that states their colliders, breakable
 * sides and the effects their names trigger. The first test requires the table and the registry to
 * name the same set, so adding a template means adding a row as well. Later tests build templates
 * through Object::Instantiate and inspect the result, partly by looping over the table and partly
 * for single templates whose child order or components other code relies on. The last test
 * switches the platform, a setting shared by the whole process, and puts it back to Desktop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "world/Destructable.h"
#include "content/PlaceableTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/MapText.h"
#include "world/ObjectCommand.h"
#include "world/DrawMeshInstanced.h"
#include "world/PropDistributor.h"
#include "world/SoundOnImpact.h"
#include "world/SpawnRules.h"

namespace {
// The props that craters sink and tilt are found by these words in their names.
const std::vector<std::string> SINKING = {"Hedgehog", "StreetLight", "Tree", "Fence", "Corpse", "Wreck", "Well"};
// Each of these words is also in SINKING, so a row that falls must sink as well.
const std::vector<std::string> FALLING = {"StreetLight", "Tree", "Fence"};

// One row of expectations. Zero breakable sides means that the object has no Destructable at all,
// while sinks and falls are compared with the words in the name and not with the built object.
struct Expected {
  std::string name;
  bool blocks;  // has colliders of its own
  int breakableSides;
  bool sinks;
  bool falls;
};
// Bushes, hedges, corpses and smoke get no collider: soldiers pass through them, and the
// editor adds pick boxes of its own to exactly these four.
const Expected TEMPLATES[] = {
    {"Bush_A", false, 0, false, false},
    {"Bush_B", false, 0, false, false},
    {"Corpse_A", false, 0, true, false},
    {"Tree_A", true, 0, true, true},
    {"Tree_B", true, 0, true, true},
    {"Fence_Wood", true, 0, true, true},
    {"Hedgehog_A", true, 0, true, false},
    {"StreetLight_A", true, 0, true, true},
    {"Well_A", true, 0, true, false},
    {"Sandbags_A", true, 0, false, false},
    {"Vehicle_Wreck_A", true, 0, true, false},
    {"Vehicle_Wreck_B", true, 0, true, false},
    {"House_A", true, 6, false, false},
    {"House_B", true, 4, false, false},
    {"Barn_A", true, 6, false, false},
    {"Wall_Brick", true, 1, false, false},
    {"Wall_Garden", true, 1, false, false},
    {"Cube_Scalable", true, 0, false, false},
    {"Path_Bot", false, 0, false, false},
    {"Particle_Smoke_Long", false, 0, false, false},
};

// Matches a word anywhere in the name and respects case, so Vehicle_Wreck_A is found by Wreck. A
// new template whose name happens to contain one of the words takes on that behaviour.
bool ContainsAny(const std::string& name, const std::vector<std::string>& words) {
  return std::any_of(words.begin(), words.end(),
                     [&](const std::string& w) { return name.find(w) != std::string::npos; });
}

class PlaceableTemplatesTest : public ::testing::Test {
 protected:
  // Registration happens once for the suite, while every test gets an engine of its own from the
  // member below.
  static void SetUpTestSuite() { RegisterPlaceableTemplates(); }

  // The registry key is the folder followed by the bare name. The copy is placed at the origin
  // without a turn.
  static Object* Build(const std::string& name) {
    return Object::Instantiate(std::string(SpawnRules::TEMPLATE_FOLDER) + name, Vector3::zero, Quaternion::identity);
  }

  // The options have to be ready when the engine is constructed, so a lambda called on the spot
  // fills them in. Without a seed from the clock, random draws do not change from run to run
  // because of the time.
  Engine engine{[] {
    EngineOptions o;
    o.randomSeedFromClock = false;
    return o;
  }()};
};

TEST_F(PlaceableTemplatesTest, TheRegisteredTemplatesAreExactlyTheExpectedOnesAndRegisteringAgainChangesNothing) {
  // Sets ignore order, so this fails only when a name is on one side and not on the other.
  std::set<std::string> expected, registered;
  for (const auto& t : TEMPLATES) expected.insert(t.name);
  for (std::string_view name : PlaceableTemplates::Names()) registered.insert(std::string(name));
  EXPECT_EQ(registered, expected);

  // The count covers the whole registry and not just the placeables, so a second registration that
  // added entries under any key would be noticed.
  const size_t before = Templates::Names().size();
  RegisterPlaceableTemplates();
  EXPECT_EQ(Templates::Names().size(), before);
  for (const auto& t : TEMPLATES)
    EXPECT_EQ(SpawnRules::PlaceableTemplate(t.name), std::string(SpawnRules::TEMPLATE_FOLDER) + t.name) << t.name;
}

TEST_F(PlaceableTemplatesTest, EveryNameSurvivesTheMapTextAndMeansWhatItSays) {
  for (const auto& t : TEMPLATES) {
    EXPECT_TRUE(MapText::CanStoreObjectName(t.name)) << t.name;
    // Placed objects carry a number after the template's name, and BaseName has to undo that:
    // Tree_A_12 becomes Tree_A, while Tree_A stays as it is.
    EXPECT_EQ(SpawnRules::BaseName(t.name), t.name) << t.name << " must not end in a digit";
    EXPECT_EQ(SpawnRules::BaseName(t.name + "_12"), t.name) << t.name;
    // Compared as equal truths on every row, so a template that is wrongly taken for a path fails
    // just like a path that is not recognised.
    EXPECT_EQ(ObjectCommand::IsPath(t.name), t.name == "Path_Bot") << t.name;
    EXPECT_EQ(ObjectCommand::IsScalableCube(t.name), t.name == "Cube_Scalable") << t.name;
    EXPECT_EQ(ContainsAny(t.name, SINKING), t.sinks) << t.name;
    EXPECT_EQ(ContainsAny(t.name, FALLING), t.falls) << t.name;
  }
}

TEST_F(PlaceableTemplatesTest, EveryTemplateBuildsNamedAfterItselfWithCollidersOnTheDefaultLayerWhereItBlocks) {
  for (const auto& t : TEMPLATES) {
    Object* object = Build(t.name);
    ASSERT_NE(object, nullptr) << t.name;
    EXPECT_EQ(object->name, t.name);
    const auto colliders = object->GetComponentsInChildren<Collider>(true);
    // Checks both directions: a blocking template without colliders fails, and so does a collider
    // on something soldiers should walk through.
    EXPECT_EQ(!colliders.empty(), t.blocks) << t.name;
    for (Collider* collider : colliders) {
      EXPECT_EQ(collider->gameObject().layer, 0) << t.name << "/" << collider->gameObject().name;
      // A trigger reports contact but stops nothing, so a template that blocks cannot rely on one.
      EXPECT_FALSE(collider->isTrigger()) << t.name;
    }
    for (MeshRenderer* renderer : object->GetComponentsInChildren<MeshRenderer>(true)) {
      EXPECT_NE(renderer->sharedMaterial(), nullptr) << t.name;
      ASSERT_NE(renderer->GetComponent<MeshFilter>(), nullptr) << t.name;
      EXPECT_NE(renderer->GetComponent<MeshFilter>()->sharedMesh(), nullptr) << t.name;
    }
    Object::Destroy(object);
  }
  engine.Frame(0.02f);
}

TEST_F(PlaceableTemplatesTest, BreakableTemplatesListEveryWallWithItsPiecesAndACentreInsideTheObject) {
  for (const auto& t : TEMPLATES) {
    Object* object = Build(t.name);
    auto* marker = object->GetComponent<Destructable>();
    // The component must be absent here; one with an empty list of sides would fail.
    if (t.breakableSides == 0) {
      EXPECT_EQ(marker, nullptr) << t.name;
      continue;
    }
    ASSERT_NE(marker, nullptr) << t.name;
    ASSERT_EQ(static_cast<int>(marker->destructiveSides.size()), t.breakableSides) << t.name;
    // Of the breakable templates only the barn is wood; houses and walls are brick.
    const MaterialType material = t.name == "Barn_A" ? MaterialType::wood : MaterialType::brick;
    for (const auto& side : marker->destructiveSides) {
      EXPECT_EQ(side.materialType, material) << t.name;
      ASSERT_TRUE(side.representive) << t.name;
      // Compares addresses of the root transforms, so a side that still refers to another copy of
      // the template, and not to this instance, is caught.
      EXPECT_EQ(&side.representive->transform().root(), &object->transform()) << t.name;
      // These three lists must be known to hold something before the first original piece is read,
      // and an empty one would let its loop below pass without a check.
      ASSERT_FALSE(side.originalObjects.empty());
      ASSERT_FALSE(side.damagedObjects.empty());
      ASSERT_FALSE(side.impactObjects.empty());
      EXPECT_EQ(&side.representive->gameObject(), side.originalObjects[0].get()) << t.name;
      // A side starts whole: the original pieces are switched on, while the damaged pieces and the
      // impact objects wait switched off.
      for (const auto& piece : side.originalObjects) EXPECT_TRUE(piece->activeSelf()) << t.name;
      for (const auto& piece : side.damagedObjects) {
        EXPECT_FALSE(piece->activeSelf()) << t.name;
        EXPECT_NE(piece->GetComponent<Collider>(), nullptr) << t.name << ": a broken wall still stops bullets";
      }
      for (const auto& piece : side.impactObjects) EXPECT_FALSE(piece->activeSelf()) << t.name;
    }
  }
}

TEST_F(PlaceableTemplatesTest, CubesShareOneMaterialOnTheirFirstChildUntilTheyAreGivenTheirOwn) {
  Object* a = Build("Cube_Scalable");
  Object* b = Build("Cube_Scalable");
  ASSERT_GE(a->transform().childCount(), 1);
  auto* renderer = a->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(a->transform().GetChild(0)->gameObject().GetComponent<MeshFilter>(), nullptr);
  // Kept before material() is called at the end, because that call gives this renderer a material
  // of its own. Pointers are compared, so both cubes must use the very same material and not two
  // equal ones.
  const auto shared = renderer->sharedMaterial();
  EXPECT_TRUE(shared->HasFloat("_Scale"));
  EXPECT_EQ(b->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->sharedMaterial(), shared);
  EXPECT_NE(renderer->material(), shared);
}

TEST_F(PlaceableTemplatesTest, WrecksAndTreesHaveTheChildrenTheGameReachesFor) {
  Object* wreck = Build("Vehicle_Wreck_B");
  ASSERT_GE(wreck->transform().childCount(), 2);
  // The turret is reached by position, so it has to stay the second child; a part inserted before
  // it would break this lookup.
  Object& turret = wreck->transform().GetChild(1)->gameObject();
  EXPECT_EQ(turret.name, "Turret");
  // A wreck left by a tank gets a rigid body: only convex shapes can join it.
  for (Collider* collider : wreck->GetComponentsInChildren<Collider>(true))
    EXPECT_NE(dynamic_cast<BoxCollider*>(collider), nullptr);
  EXPECT_NE(turret.GetComponent<BoxCollider>(), nullptr);

  // The shadow bake gives a tree's first child a mesh collider of its model.
  Object* tree = Build("Tree_A");
  ASSERT_GE(tree->transform().childCount(), 1);
  EXPECT_NE(tree->transform().GetChild(0)->gameObject().GetComponent<MeshFilter>(), nullptr);
}
}  // namespace

namespace {
// What a drawn world adds to its props and what a dedicated server leaves out.
TEST_F(PlaceableTemplatesTest, HousesGrowGardensAndTheirRubbleKnocksOnlyWhereTheWorldIsDrawn) {
  for (const RuntimePlatform platform : {RuntimePlatform::Desktop, RuntimePlatform::DedicatedServer}) {
    // Has to be set before Build, since the template decides while it is being built which
    // components to add.
    Application::platform = platform;
    const bool drawn = platform == RuntimePlatform::Desktop;
    Object* house = Build("House_A");
    EXPECT_EQ(house->GetComponentInChildren<DrawMeshInstanced>(true) != nullptr, drawn);
    const auto* marker = house->GetComponent<Destructable>();
    // Takes the first side and its first piece directly. This relies on House_A having breakable
    // sides with filled lists, which the test of breakable templates checks.
    const Object& rubble = *marker->destructiveSides[0].impactObjects[0];
    const auto* knock = rubble.GetComponent<SoundOnImpact>();
    EXPECT_EQ(knock != nullptr, drawn);
    // On the server the pointer is expected to be null, so the sounds are looked at only for the
    // drawn world.
    if (knock) {
      EXPECT_TRUE(knock->playOnce);
      EXPECT_EQ(knock->sounds.size(), 4u) << "the brick debris sounds";
      EXPECT_EQ(knock->sounds[0]->name, "Debris_Brick_A");
    }
    const auto* chimney = house->GetComponent<PropDistributor>();
    ASSERT_TRUE(chimney) << "chimneys on every peer: they look the same everywhere";
    EXPECT_EQ(chimney->propSets[0].propObj->name, "Chimney");
    Object::Destroy(house);
  }
  // The platform outlives this test, so it is put back for the builds below and for whatever runs
  // next in the process.
  Application::platform = RuntimePlatform::Desktop;
  EXPECT_FALSE(Build("Barn_A")->GetComponent<PropDistributor>()) << "no chimney on a barn";
  const auto* tree = Build("Tree_B")->GetComponent<PropDistributor>();
  ASSERT_TRUE(tree);
  EXPECT_TRUE(tree->propSets[0].randomRot);
  EXPECT_EQ(tree->propSets[0].visibilityChance, 1) << "always shown, only turned";
  engine.Frame(0.02f);
}
}  // namespace
