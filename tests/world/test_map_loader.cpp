/*
 * Checks how the lines of a map text become terrain settings, placed objects, flags, team bases
 * and paths. Each test puts lines into the map manager, runs its loading routine until it ends and
 * reads the result from the scene. Settings go to the terrain transform and to global shader
 * values, while object lines look up a template by name and take their pose, id and optional
 * command from the fields after it. The match type has to be set before loading, since it decides
 * whether flags and bases are read. Commands are also read back through the editor to show that
 * they survive the trip.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "bots_vehicles/EntitiesPath.h"
#include "content/PlaceableTemplates.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "match/GameLibrary.h"
#include "tests/world/WorldScene.h"
#include "world/Destructable.h"
#include "world/KorvEditorCommands.h"

namespace {
// The game's placeable templates, and two of the test's own: a breakable barricade and a
// bot path (both under the placeable folder, as the map's lines can only reach those).
void RegisterTemplates() {
  // The fixture's constructor runs for each test, while the templates need registering once per
  // process.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterPlaceableTemplates();
    Templates::Register("Editor_Objects/Barricade_Test", [] {
      Object* root = Object::Create("Barricade_Test");
      // Gives the barricade one side to break.
      root->AddComponent<Destructable>()->destructiveSides.resize(1);
      return root;
    });
    Templates::Register("Editor_Objects/Path_Test", [] {
      Object* root = Object::Create("Path_Test");
      root->AddComponent<EntitiesPath>();
      return root;
    });
  });
}

// Angles are compared as plain numbers too, so 0 and 360 degrees count as far apart.
bool Near(Vector3 a, Vector3 b, float tolerance = 1e-3f) { return (a - b).magnitude() < tolerance; }

struct MapLoader : ::testing::Test {
  WorldScene scene{20};
  MapLoader() { RegisterTemplates(); }

  // Runs the loader over the lines to its end.
  void Load(std::vector<std::string> lines) {
    // The routine reads its lines from here, so they are set before it starts. A failed wait ends
    // this helper but not the calling test.
    scene.map->customMapData = std::move(lines);
    const RoutineHandle load = scene.map->StartRoutine(scene.map->LoadMapData());
    ASSERT_TRUE(scene.Until([&] { return !load.running(); }));
  }

  // In the order of placing, which the tests also use to find objects by index.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Ref<Object>& placed : scene.map->SpawnedObjects()) names.push_back(placed->name);
    return names;
  }
};

TEST_F(MapLoader, TheTerrainLinesPoseTheTerrainOnlyWhenALevelLineComesAndTheLoadEndsWithTheCameraOverThePlayArea) {
  Object* eye = Object::Create("Scene Camera");
  scene.match->sceneCamera = eye->AddComponent<Camera>();
  // A value that no load would produce, so that finding it again proves nothing was written.
  Shader::SetGlobalFloat("_GlobalTerrainSize", -1.f);
  // Size and height are held until a level line comes and have no effect here, while the cloud
  // line works on its own.
  Load({"terrain size: 2.0", "terrain condition: snowCondition", "terrain height: 20.0", "cloud amount: 0.30"});
  EXPECT_EQ(scene.terrain->TerrainTransform().localScale(), Vector3::one) << "no level line, no pose";
  EXPECT_EQ(Shader::GetGlobalFloat("_GlobalTerrainSize"), -1.f);
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CloudCoverageGlobal"), 0.3f);
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CloudSoftnessGlobal"), 0.75f) << "the default feather";

  // Without size and height lines the defaults of 3 and 30 apply. The 2 and 20 of the load before
  // are not carried over.
  Load({"terrain condition: snowCondition", "terrain level: -5.0"});
  EXPECT_EQ(scene.terrain->TerrainTransform().localScale(), Vector3(3, 30, 3))
      << "the condition line is a terrain line that changes no size; a new load starts from the defaults";
  Load({"terrain size: 2.0", "terrain height: 20.0", "terrain level: -5.0", "cloud feather: 0.60"});
  EXPECT_EQ(scene.terrain->TerrainTransform().position(), Vector3(0, -5, 0));
  EXPECT_EQ(scene.terrain->TerrainTransform().localScale(), Vector3(2, 20, 2));
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_GlobalTerrainSize"), 40.f) << "x scale times the grid's 20 cells";
  // Back at the default, although the first load had set 0.3.
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CloudCoverageGlobal"), 0.45f);
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_CloudSoftnessGlobal"), 0.6f);
  // The area is centred at the terrain's level, so its middle lies at y = -5.
  EXPECT_EQ(scene.map->playgroundBounds, Bounds({0, -5, 0}, {480, 250, 480})) << "a team match's area";
  const Vector3 centre(0, -5, 0);
  // √(480² + 250² + 480²) = 723.4, which puts the camera about 470 m to the side of the centre and
  // 398 m above it.
  const float diagonal = Vector3(480, 250, 480).magnitude();
  EXPECT_TRUE(Near(eye->transform().position(), centre + Vector3(-0.65f * diagonal, 0.55f * diagonal, 0)));
  // Looking at the centre alone means a pitch of about 40.24 degrees; 480 × 0.005 adds 2.4 and
  // makes 42.64.
  EXPECT_NEAR(eye->transform().eulerAngles().x,
              Quaternion::LookRotation(Vector3(0.65f, -0.55f, 0)).eulerAngles().x + 480 * 0.005f, 1e-3f)
      << "looking at the centre, pitched a further 0.005 degrees per metre of depth";
}

TEST_F(MapLoader, PlacedObjectsKeepTheirFileIdsOrTakeTheNextAndOnlyObjectLinesPlaceAnything) {
  Load({
      "Tree_A_12: 1.00, 2.00, 3.00:10.00, 20.00, 30.00:1.00, 2.00, 1.00",
      "Tree_A: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00",
      "Bush_A_5: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00",
      "Nothing_Known_7: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00",
      "Treeterrain_3: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00",
      "Tree_cloudy_3: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00",
      "Tree_condition_3: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00",
      "Flag_Z: 0.00, 0.00, 0.00:0.00, 0.00, 0.00",
      "SpawnPoint_Green: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00",
      "Tree_A_x: not a vector:0.00, 0.00, 0.00:1.00, 1.00, 1.00",
      "T",
      "",
      "Tree_B_1: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00",
  });
  // Tree_A_12 keeps its id and lifts the counter to 12, so the line without an id becomes 13. The
  // lower ids 5 and 1 are kept too. Names containing terrain, cloud or condition are taken for
  // setting lines wherever the word stands, and unknown templates, unreadable vectors and very
  // short lines place nothing.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Tree_A_12", "Tree_A_13", "Bush_A_5", "Tree_B_1"}));
  // The counter holds the highest id so far; the later ids 5 and 1 do not lower it.
  EXPECT_EQ(scene.map->spawnedId, 13);
  EXPECT_TRUE(scene.map->flags.empty()) << "a team match skips flag lines";
  const Transform& tree = scene.map->SpawnedObjects()[0]->transform();
  EXPECT_TRUE(Near(tree.position(), {1, 2, 3}));
  EXPECT_TRUE(Near(tree.eulerAngles(), {10, 20, 30}));
  EXPECT_TRUE(Near(tree.localScale(), {1, 2, 1}));
  // Four objects come from three templates, as Tree_A is used twice.
  ASSERT_EQ(scene.map->objectPrefabs.size(), 3u) << "each template is cached once";
  EXPECT_EQ(scene.map->objectPrefabs[0].name, "Editor_Objects/Tree_A");
  // The number at the end of the name is dropped for the lookup, so an id that was never placed
  // finds its template too.
  EXPECT_EQ(scene.map->GetObjectPrefab("Tree_A_99")->name, "Editor_Objects/Tree_A");
  // The lookup reaches only templates under the placeable folder, so other names give nothing.
  EXPECT_FALSE(scene.map->GetObjectPrefab("Player"));
}

TEST_F(MapLoader, AFileIdCannotLiftTheCounterToWhereTheNextIdWouldOverflow) {
  Load({"Tree_A_2147483647: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00",
        "Tree_A: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00"});
  // The id from the file stays in the name, but the counter rises no further than 1000000000.
  // Taken over whole, the largest int plus one would overflow.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Tree_A_2147483647", "Tree_A_1000000001"}));
}

TEST_F(MapLoader, DestructablesAreListedOnlyUpToAModestScale) {
  Load({"Barricade_Test_1: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:4.00, 4.00, 4.00",
        "Barricade_Test_2: 5.00, 0.00, 0.00:0.00, 0.00, 0.00:2.00, 2.00, 2.00"});
  // Both barricades are placed. The one at scale 4 is merely left out of the list, while the one
  // at scale 2 is in it.
  EXPECT_EQ(Names().size(), 2u);
  ASSERT_EQ(scene.map->Destructables().size(), 1u);
  EXPECT_EQ(scene.map->Destructables()[0]->name(), "Barricade_Test_2");
}

TEST_F(MapLoader, InConquestFlagsAreMadeInOrderAndTeamBasesTakeTheirPose) {
  // Set before the load, as a team match would pass over the flag lines.
  scene.match->matchType = MatchType::conquest;
  Load({
      "Flag_A: -10.00, 5.00, 20.00:0.00, 90.00, 0.00",
      "SpawnPoint_Blue: 300.00, 15.00, 30.00:0.00, 270.00, 0.00:30.00, 1.00, 1.00",
      "Flag_B: 10.00, 6.00, -20.00:0.00, 0.00, 0.00",
      "SpawnPoint_Red: -300.00, 14.00, -30.00:0.00, 90.00, 0.00:20.00, 1.00, 1.00",
  });
  ASSERT_EQ(scene.map->flags.size(), 2u);
  EXPECT_EQ(scene.map->flags[0].flagTransform->name, "A");
  EXPECT_EQ(scene.map->flags[1].flagTransform->name, "B");
  EXPECT_TRUE(Near(scene.map->flags[0].flagTransform->transform().position(), {-10, 5, 20}));
  // Runs parallel to the flags, so an index means the same flag in both lists.
  EXPECT_EQ(scene.map->flagsDefaultRot[0], Vector3(0, 90, 0));
  EXPECT_EQ(scene.map->flags[1].flagFill, 0.f);

  ASSERT_EQ(scene.map->spawnPoints.size(), 2u);
  // Red is entry 0 and blue entry 1, whatever the order in the file, which here names blue first.
  const Transform& red = *scene.map->spawnPoints[0];
  const Transform& blue = *scene.map->spawnPoints[1];
  EXPECT_EQ(red.name(), "Red");
  EXPECT_TRUE(Near(red.position(), {-300, 14, -30}));
  EXPECT_TRUE(Near(red.localScale(), {20, 1, 1}));
  EXPECT_TRUE(Near(blue.position(), {300, 15, 30}));
  EXPECT_TRUE(Near(blue.eulerAngles(), {0, 270, 0}));
  // Flags and bases have lists of their own and are not counted among the spawned objects.
  EXPECT_TRUE(scene.map->SpawnedObjects().empty());
}

TEST_F(MapLoader, LoadingPausesAFrameAfterLinesZeroTwentyAndForty) {
  std::vector<std::string> lines(45, "Bush_A: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00");
  scene.map->customMapData = lines;
  const RoutineHandle load = scene.map->StartRoutine(scene.map->LoadMapData());
  // Starting the routine runs it up to its first pause, so the first line is already placed before
  // any frame passes.
  std::vector<size_t> placedByFrame{scene.map->SpawnedObjects().size()};
  // The limit on entries ends the loop if the routine never finishes.
  while (load.running() && placedByFrame.size() < 10) {
    scene.Frames(1);
    placedByFrame.push_back(scene.map->SpawnedObjects().size());
  }
  // Indices 0 to 20 make 21 objects and 0 to 40 make 41. The last four lines follow in the next
  // frame, without another pause.
  EXPECT_EQ(placedByFrame, (std::vector<size_t>{1, 21, 41, 45}));
}

TEST_F(MapLoader, APathLineGivesThePathItsPointsAndItsCommandReadsBackTheSame) {
  const std::string points = "point_0{0.00, 0.00, 0.00}point_1{0.00, 0.00, 20.00}";
  Load({"Path_Test_1: 10.00, 0.00, 10.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00:" + points,
        "Path_Test_2: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00",
        "Path_Test_3: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00:"});
  EXPECT_EQ(Names().size(), 3u);
  // A path with no fourth field and one whose fourth field is empty are both left out of this
  // list.
  ASSERT_EQ(scene.map->entitiesPath.size(), 1u) << "a path without a command is placed but not listed";
  const EntitiesPath& path = *scene.map->entitiesPath[0];
  ASSERT_EQ(path.pathPoints.size(), 2u);
  // Points are relative to their path: the path stands at (10, 0, 10), yet the point keeps the
  // numbers of its command.
  EXPECT_EQ(path.pathPoints[1].point->transform().localPosition(), Vector3(0, 0, 20));
  EXPECT_EQ(KorvEditor::GetObjectCmd(*scene.map->SpawnedObjects()[0]), points);
  EXPECT_EQ(KorvEditor::GetObjectCmd(*scene.map->SpawnedObjects()[1]), std::string()) << "a path without points";
}

TEST_F(MapLoader, ACubesCommandGivesItAMaterialOfItsOwnWithTheColourAndAKnownTexture) {
  Object* libraryObject = Object::Create("GameLibrary");
  GameLibrary* library = libraryObject->AddComponent<GameLibrary>();
  // Lets the library get a frame after its creation, before the loader looks for textures in it.
  scene.Frames(1);
  // The second texture is found by the first one's name with _normal added, so the command has to
  // name only Planks.
  for (const char* name : {"Planks", "Planks_normal"}) {
    auto texture = std::make_shared<Texture2D>(2, 2);
    texture->name = name;
    library->editorObjectTextures.push_back(texture);
  }
  Load({
      "Cube_Scalable_1: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00:color{1.00,0.00,0.00}texture{Missing,2}",
      "Cube_Scalable_2: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00:color{0.50,0.25,1.00,1.00}texture{Planks,2.5}",
      "Cube_Scalable_3: 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00",
  });
  auto materialOf = [&](int i) {
    // The renderer sits on the cube's first child, not on the placed object itself.
    return scene.map->SpawnedObjects()[i]->transform().GetChild(0)->gameObject().GetComponent<Renderer>()->sharedMaterial();
  };
  const auto red = materialOf(0), textured = materialOf(1), plain = materialOf(2);
  // The coloured cube must not share its material with the plain one, or its colour would show on
  // both.
  EXPECT_NE(red, plain);
  EXPECT_NE(red, textured);
  EXPECT_EQ(red->color(), Color(1, 0, 0, 1)) << "three numbers give an opaque colour";
  EXPECT_FALSE(red->mainTexture()) << "a texture the library lacks leaves the texture as it was";
  EXPECT_EQ(textured->mainTexture().name(), "Planks");
  EXPECT_EQ(textured->GetFloat("_Scale"), 2.5f);
  EXPECT_EQ(textured->GetTexture("_MainTexBump").name(), "Planks_normal");

  EXPECT_EQ(KorvEditor::GetObjectCmd(*scene.map->SpawnedObjects()[1]),
            "color{0.50,0.25,1.00,1.00}texture{Planks,2.5}");
  // The colour is written back with its alpha, although the line gave three numbers, and the
  // texture that was not found leaves no part in the command.
  EXPECT_EQ(KorvEditor::GetObjectCmd(*scene.map->SpawnedObjects()[0]), "color{1.00,0.00,0.00,1.00}");
}
}  // namespace
