/*
 * Checks the built-in Durareze map in two ways: the stored files must equal what the generator
 * produces, and the map they describe must keep the spacing, height and path rules that play
 * depends on. The suite setup registers resources and templates first, because the loads and
 * template lookups below need them. Each test then gets its own text and parsed document, while
 * pictures are decoded only where a test asks for them. Height tests combine the height picture
 * with the document's terrain settings into a MapGround and compare positions with the heights it
 * returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/DurarezeObjects.h"
#include "content/DurarezePlan.h"
#include "content/MapGround.h"
#include "content/OfficialMapGenerator.h"
#include "content/PlaceableTemplates.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Resources.h"
#include "engine/image/ImageCodec.h"
#include "world/MapFolder.h"
#include "world/MapText.h"
#include "world/ObjectCommand.h"
#include "world/SpawnRules.h"

namespace {
constexpr const char* MAP = "Editor_Maps/Durareze/Map";
constexpr const char* HEIGHT_MAP = "Editor_Maps/Durareze/HeightMap";
constexpr const char* COLOR_MAP = "Editor_Maps/Durareze/ColorMap";
constexpr const char* THUMBNAIL = "Editor_Maps/Durareze/Thumbnail";

// A resource that does not load becomes an empty vector, so callers compare or decode empty bytes
// instead of dereferencing null.
std::vector<uint8_t> Builtin(const char* name) {
  const auto bytes = Resources::Load(name);
  return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>{};
}

// Starts from a one-pixel texture that takes its real size from the loaded image. The check is an
// EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
Texture2D Decoded(const char* name) {
  Texture2D texture(1, 1, TextureFormat::RGB24, false);
  EXPECT_TRUE(ImageCodec::LoadImage(texture, Builtin(name))) << name;
  return texture;
}

MapPicture Picture(const char* name) {
  const Texture2D texture = Decoded(name);
  MapPicture picture(texture.width(), texture.height());
  picture.pixels = texture.GetPixels32();
  return picture;
}

// Drops the height. In the resulting 2D vector y holds the world's z, which is why later code
// passes p.y as the second ground coordinate.
Vector2 Ground2(const Vector3& v) { return {v.x, v.z}; }

class OfficialMap : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterBuiltinResources();
    RegisterPlaceableTemplates();
  }

  // A failed load is fatal here, and gtest skips the test body after a fatal failure in SetUp, so
  // no test runs on a document that was never read.
  void SetUp() override {
    const auto loaded = Resources::LoadText(MAP);
    ASSERT_TRUE(loaded);
    text = *loaded;
    document = MapText::ReadDocument(text);
  }

  // Decodes the height picture anew on each call, so tests take one MapGround before their loops
  // and reuse it.
  MapGround Ground() const {
    return MapGround(Picture(HEIGHT_MAP), document.terrainSize, document.terrainHeight, document.terrainLevel);
  }

  std::string text;
  MapDocument document;
};

TEST_F(OfficialMap, TheGeneratorRebuildsTheBuiltInFilesByteForByte) {
  const MapFolderFiles files = OfficialMapGenerator::Generate();
  EXPECT_EQ(files.mapText, text);
  EXPECT_EQ(files.heightMap, Builtin(HEIGHT_MAP));
  EXPECT_EQ(files.colorMap, Builtin(COLOR_MAP));
  EXPECT_EQ(files.thumbnail, Builtin(THUMBNAIL));
}

TEST_F(OfficialMap, EveryLineOfTheObjectListIsAppliedAndEndsWithALineFeed) {
  // A byte order mark would become part of the first line, and a carriage return would stay at the
  // end of a line split at line feeds.
  EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // Must be fatal, since back() on an empty string is undefined.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');

  const auto lines = MapText::Lines(text);
  for (const std::string& line : lines) {
    const auto record = MapText::Classify(line);
    ASSERT_TRUE(record) << line;
    // A record alone does not count: one of its fields has to be set, so a line that is recognised
    // but carries nothing fails too.
    const bool applies = record->terrainSize || record->terrainHeight || record->terrainLevel || record->cloudAmount ||
                         record->cloudFeather || record->weatherCondition || record->terrainCondition ||
                         record->teamBase || record->flag || record->object;
    EXPECT_TRUE(applies) << line;
  }
  // One line for each of the first seven fields tested above, then one per flag, base and object.
  // With 5 flags, 2 bases and 600 objects the file would need 614 lines, so an entry lost in
  // reading shows up as a mismatch.
  constexpr size_t SETTING_LINES = 7;
  EXPECT_EQ(lines.size(), SETTING_LINES + document.flags.size() + document.teamBases.size() + document.objects.size());
  EXPECT_EQ(document.terrainSize, 3.f);
  // What the editor would write for this document is the file itself.
  EXPECT_EQ(MapText::Write(document), text);
}

TEST_F(OfficialMap, EveryObjectNamesAPlaceableTemplateAndAnIdOfItsOwn) {
  // Keeps the loop from passing on a nearly empty list.
  ASSERT_GT(document.objects.size(), 500u);
  std::set<int> ids;
  for (const MapObject& object : document.objects) {
    EXPECT_TRUE(SpawnRules::PlaceableTemplate(SpawnRules::BaseName(object.name))) << object.name;
    const auto id = SpawnRules::FileId(object.name);
    ASSERT_TRUE(id) << object.name;
    // insert reports false for an id already in the set, so the second object with the same id is
    // the one named in the failure.
    EXPECT_TRUE(ids.insert(*id).second) << object.name;
    // Works in both directions: paths and scalable cubes must carry a command, and other objects
    // must not.
    EXPECT_EQ(object.command.has_value(),
              ObjectCommand::IsPath(object.name) || ObjectCommand::IsScalableCube(object.name))
        << object.name;
  }
}

TEST_F(OfficialMap, TheTwoTeamBasesLieFarApartWithTheFiveFlagsBetweenThem) {
  ASSERT_EQ(document.teamBases.size(), 2u);
  EXPECT_EQ(document.teamBases[0].name, "Red");
  EXPECT_EQ(document.teamBases[1].name, "Blue");
  const Vector3 red = document.teamBases[0].position, blue = document.teamBases[1].position;
  EXPECT_GT(Vector2::Distance(Ground2(red), Ground2(blue)), 500.f);

  std::vector<std::string> names;
  for (const MapFlag& flag : document.flags) {
    names.push_back(flag.name);
    // Only x is compared, and either team may be on the lower side. With bases at x = -300 and
    // 300, a flag has to lie strictly between -200 and 200.
    EXPECT_GT(flag.position.x, std::min(red.x, blue.x) + 100.f) << flag.name;
    EXPECT_LT(flag.position.x, std::max(red.x, blue.x) - 100.f) << flag.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

TEST_F(OfficialMap, TheTerrainPicturesAreGridSizedAndThePreviewIsThumbnailSized) {
  for (const char* name : {HEIGHT_MAP, COLOR_MAP}) {
    const Texture2D texture = Decoded(name);
    EXPECT_EQ(texture.width(), MapPicture::GRID_SIZE) << name;
    EXPECT_EQ(texture.height(), MapPicture::GRID_SIZE) << name;
  }
  const Texture2D thumbnail = Decoded(THUMBNAIL);
  EXPECT_EQ(thumbnail.width(), MapFolder::THUMBNAIL_WIDTH);
  EXPECT_EQ(thumbnail.height(), MapFolder::THUMBNAIL_HEIGHT);
}

// Soldiers appear along a team base's right axis and capture a flag within 30 m, so those
// grounds must be level, and both must stand above the ground that rays are cast down to.
TEST_F(OfficialMap, TeamBasesAndFlagsStandJustAboveLevelGround) {
  const MapGround ground = Ground();
  // Returns the height difference between the lowest and highest sample in a strip six metres
  // wide, sampled every three metres along the axis. The axis must have length one for reach to be
  // in metres; a reach of 12 gives 9 steps of 3 samples, 27 in all.
  const auto spread = [&](Vector2 centre, Vector2 axis, float reach) {
    float low = 1e9f, high = -1e9f;
    for (float s = -reach; s <= reach; s += 3.f)
      for (float t : {-3.f, 0.f, 3.f}) {
        const Vector2 p = centre + axis * s + Vector2::Perpendicular(axis) * t;
        low = std::min(low, ground.HeightAt(p.x, p.y));
        high = std::max(high, ground.HeightAt(p.x, p.y));
      }
    return high - low;
  };
  for (const MapTeamBase& base : document.teamBases) {
    const float yaw = base.rotation.y * Mathf::Deg2Rad;
    // The base's local x axis after its yaw, seen on the ground: yaw 0 gives (1, 0) and yaw 90
    // gives (0, -1). Pitch and roll are left out.
    const Vector2 right(std::cos(yaw), -std::sin(yaw));
    // The scale is used as the reach to each side, so the strip is twice scale.x long.
    EXPECT_LT(spread(Ground2(base.position), right, base.scale.x), 2.f) << base.name;
    const float above = base.position.y - ground.HeightAt(base.position.x, base.position.z);
    EXPECT_GT(above, 0.5f) << base.name;
    EXPECT_LT(above, 5.f) << base.name;
  }
  for (const MapFlag& flag : document.flags) {
    EXPECT_LT(spread(Ground2(flag.position), {1.f, 0.f}, 12.f), 1.5f) << flag.name;
    EXPECT_GT(flag.position.y, ground.HeightAt(flag.position.x, flag.position.z)) << flag.name;
  }
}

TEST_F(OfficialMap, PlacedPropsStandOnTheGroundNeverAboveIt) {
  const MapGround ground = Ground();
  for (const MapObject& object : document.objects) {
    const std::string base = SpawnRules::BaseName(object.name);
    if (base == "Path_Bot" || base == "Cube_Scalable") continue;
    const float h = ground.HeightAt(object.position.x, object.position.z);
    // With the ground at 10, an object may stand anywhere above 7 and up to 10.01. The centimetre
    // absorbs rounding; the lower bound catches props buried out of sight.
    EXPECT_LE(object.position.y, h + 0.01f) << object.name;
    EXPECT_GT(object.position.y, h - 3.f) << object.name;
  }
}

TEST_F(OfficialMap, HedgesAndWrecksLieAlongTheGroundWithNoCornerInTheAir) {
  const MapGround ground = Ground();
  int checked = 0;
  for (const MapObject& object : document.objects) {
    const std::string base = SpawnRules::BaseName(object.name);
    if (base != "Bush_B" && !base.starts_with("Vehicle_Wreck")) continue;
    ++checked;
    const auto fp = DurarezeObjects::FootprintOf(base);
    const Quaternion rotation = Quaternion::Euler(object.rotation);
    // Tests the four corners and the middle of both long sides, because a hump or dip halfway
    // along can be missed by corners alone. The full rotation is applied, so an object tilted to
    // follow a slope is judged by where its edges really end up.
    for (float x : {-fp.halfWidth, fp.halfWidth})
      for (float z : {-fp.halfDepth, 0.f, fp.halfDepth}) {
        const Vector3 corner = object.position + rotation * Vector3(x, 0.f, z);
        const float h = ground.HeightAt(corner.x, corner.z);
        EXPECT_LE(corner.y, h + 0.05f) << object.name << " corner " << x << ", " << z;
        EXPECT_GT(corner.y, h - 2.5f) << object.name << " corner " << x << ", " << z;
      }
  }
  // Without this count, a renamed template would match nothing above and the test would pass
  // unchecked.
  EXPECT_GT(checked, 40);
}

TEST_F(OfficialMap, RoadsAreHardGroundAllAlong) {
  const MapPicture colorMap = Picture(COLOR_MAP);
  int samples = 0, hard = 0;
  for (const auto& road : DurarezePlan::Get().roads)
    for (size_t i = 0; i + 1 < road.points.size(); ++i)
      for (float t = 0.f; t < 1.f; t += 0.05f) {
        const Vector2 p = Vector2::Lerp(road.points[i], road.points[i + 1], t);
        // Turns world metres into a picture cell. Cell 125 is the world's origin and both axes run
        // backwards: at a terrain size of 3, x = 30 gives column 115. Samples in the outermost
        // cells or beyond are skipped, so x = 375, which gives column 0, is not counted.
        const int column = static_cast<int>(std::round(125.f - p.x / document.terrainSize));
        const int row = static_cast<int>(std::round(125.f - p.y / document.terrainSize));
        if (column < 1 || row < 1 || column > 248 || row > 248) continue;
        ++samples;
        if (MapPicture::IsHardGround(colorMap.At(column, row))) ++hard;
      }
  ASSERT_GT(samples, 200);
  EXPECT_EQ(hard, samples);
}

TEST_F(OfficialMap, EachTeamHasBotPathsThatStartAtItsOwnBaseAndStepAtMost25Metres) {
  const Vector3 red = document.teamBases[0].position, blue = document.teamBases[1].position;
  int redPaths = 0, bluePaths = 0;
  for (const MapObject& object : document.objects) {
    if (!ObjectCommand::IsPath(object.name)) continue;
    // Nothing in the object is read to name its team; the nearer base decides, and an exact tie
    // counts as blue.
    const bool nearerRed = Vector3::Distance(object.position, red) < Vector3::Distance(object.position, blue);
    ++(nearerRed ? redPaths : bluePaths);
    ASSERT_TRUE(object.command);
    const auto points = ObjectCommand::ReadPathPoints(*object.command);
    // At least eight points also keeps size() - 1 and back() valid below.
    ASSERT_GE(points.size(), 8u) << object.name;
    for (size_t i = 0; i + 1 < points.size(); ++i)
      EXPECT_LE(Vector3::Distance(points[i], points[i + 1]), 25.5f) << object.name << " point " << i;
    // Path points are offsets from the object's position, so the last one is added to it to get a
    // world position. The path must cover over half the way: starting 600 m from the enemy base,
    // it has to end less than 300 m from it.
    const Vector3 far = object.position + points.back();
    const Vector3& enemy = nearerRed ? blue : red;
    EXPECT_LT(Vector3::Distance(far, enemy), Vector3::Distance(object.position, enemy) / 2.f) << object.name;
  }
  EXPECT_EQ(redPaths, 3);
  EXPECT_EQ(bluePaths, 3);
}
}  // namespace
