/*
 * Builds a whole built-in map through the same routine a match runs and compares the scene with
 * the parsed document. The map text is read twice, once here as the expected result and once by
 * the match, so a line lost on the way shows up as a difference in count or name. The ground is
 * checked the same way: the height map is decoded again and its height worked out by hand, then
 * compared with the terrain's collider under each team base. All of this needs the build and the
 * collision bake to be finished first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "content/PlaceableTemplates.h"
#include "engine/core/Resources.h"
#include "tests/world/WorldScene.h"
#include "world/MapPictureDecoder.h"
#include "world/MapText.h"
#include "world/ObjectCommand.h"
#include "world/SpawnRules.h"

namespace {
constexpr const char* MAP_FOLDER = "Editor_Maps/Durareze/";

// Gives an empty vector when the resource is missing, so a missing picture shows up later as one
// that cannot be read.
std::vector<uint8_t> Builtin(const std::string& name) {
  const auto bytes = Resources::Load(std::string(MAP_FOLDER) + name);
  return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>{};
}

// The height of the terrain mesh over world (x, z): the height map's luminance at the grid's
// vertices, between them along the two triangles of each cell.
float MeshHeight(const MapPicture& heights, const MapDocument& map, int cells, float x, float z) {
  // Columns and rows run against world x and z. With 250 cells of size 3, x = 0 is column 125 and
  // x = 375 is column 0.
  const float column = static_cast<float>(cells / 2) - x / map.terrainSize;
  const float row = static_cast<float>(cells / 2) - z / map.terrainSize;
  const int c = static_cast<int>(std::floor(column)), r = static_cast<int>(std::floor(row));
  const float fx = column - static_cast<float>(c), fz = row - static_cast<float>(r);
  const float h00 = heights.HeightAt(c, r), h10 = heights.HeightAt(c + 1, r);
  const float h01 = heights.HeightAt(c, r + 1), h11 = heights.HeightAt(c + 1, r + 1);
  // The cell is split along the diagonal where fx + fz = 1, and each half is a plane through its
  // own three corners. At fx = 0.75, fz = 0.5 the height is h11 + 0.25 * (h01 - h11) + 0.5 * (h10
  // - h11). Blending all four corners would not match the flat triangles.
  const float local = fx + fz <= 1.f ? h00 + fx * (h10 - h00) + fz * (h01 - h00)
                                     : h11 + (1.f - fx) * (h01 - h11) + (1.f - fz) * (h10 - h11);
  return local * map.terrainHeight + map.terrainLevel;
}

TEST(OfficialMapBuild, DurarezeLoadsEveryLineWithEveryTemplateAndItsTeamBasesStandOnTheHeightMapsGround) {
  static std::once_flag once;
  // The registries are global, so they are filled once per process even if the test is repeated.
  std::call_once(once, [] {
    RegisterBuiltinResources();
    RegisterPlaceableTemplates();
  });
  const std::optional<std::string> text = Resources::LoadText(std::string(MAP_FOLDER) + "Map");
  ASSERT_TRUE(text) << "the official map is built in";
  const MapDocument document = MapText::ReadDocument(*text);
  const std::vector<uint8_t> heightMap = Builtin("HeightMap"), colorMap = Builtin("ColorMap");

  WorldScene scene(MapPicture::GRID_SIZE);
  scene.match->matchType = MatchType::conquest;
  LogLines log;
  const RoutineHandle build =
      scene.match->StartRoutine(scene.match->CreateCustomMap(MapText::Lines(*text), heightMap, colorMap));
  // The routine's end is not enough: the ground heights below come from the collider, which is
  // replaced only when its bake completes.
  ASSERT_TRUE(scene.Until([&] { return !build.running() && !scene.terrain->isBakingMeshCollision; }, 20000));
  EXPECT_EQ(log.Count("[MapText]"), 0) << "every line reads";
  EXPECT_EQ(log.Count("[TerrainManager] the"), 0) << "both pictures read at the grid's size";

  const MapManager& map = *scene.map;
  // This must stop the test on a mismatch, since the loop below indexes both lists together.
  ASSERT_EQ(map.SpawnedObjects().size(), document.objects.size()) << "every object line found its template";
  size_t paths = 0;
  for (size_t i = 0; i < document.objects.size(); ++i) {
    const std::string& name = document.objects[i].name;
    EXPECT_TRUE(SpawnRules::PlaceableTemplate(SpawnRules::BaseName(name))) << name;
    EXPECT_EQ(map.SpawnedObjects()[i]->name, name) << "placed under its own id";
    if (ObjectCommand::IsPath(name)) ++paths;
  }
  EXPECT_GT(paths, 0u);
  EXPECT_EQ(map.entitiesPath.size(), paths) << "every bot path took its points";
  EXPECT_GT(map.destructables.size(), 10u) << "the village's houses and walls are listed as breakable";
  ASSERT_EQ(map.flags.size(), document.flags.size());
  for (size_t i = 0; i < map.flags.size(); ++i) EXPECT_EQ(map.flags[i].flagTransform->name, document.flags[i].name);
  EXPECT_EQ(scene.terrain->TerrainTransform().localScale(),
            Vector3(document.terrainSize, document.terrainHeight, document.terrainSize));

  // Decoded separately from the terrain's own copy, so the expected heights do not depend on what
  // the scene loaded.
  const std::optional<MapPicture> heights = MapPictureDecoder::Decode(heightMap);
  ASSERT_TRUE(heights);
  ASSERT_EQ(document.teamBases.size(), 2u);
  for (const MapTeamBase& line : document.teamBases) {
    // Red's base is at index 0 and the other team's at 1, whatever the order of the lines.
    const Transform& base = *map.spawnPoints[line.name == "Red" ? 0 : 1];
    EXPECT_EQ(base.name(), line.name);
    EXPECT_EQ(base.position(), line.position);
    const Vector3 at = base.position();
    EXPECT_NEAR(WorldScene::GroundHeight(at.x, at.z), MeshHeight(*heights, document, MapPicture::GRID_SIZE, at.x, at.z),
                1e-3f)
        << line.name;
  }
}
}  // namespace
