/*
 * These tests fix the text format of a map, from single lines to whole files. Classify turns one
 * line into a record of the fields it fills, ReadDocument applies such records to a new map, and
 * Write produces the text again. The example map and its stored file tie both directions to exact
 * bytes. The rest covers line ends, defaults, commands, and entries that either side refuses with
 * a warning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "tests/world/WorldTestFiles.h"
#include "world/MapText.h"

namespace {
// The example map: the editor's five flags, its two team bases and one tree.
MapDocument ExampleMap() {
  // The values and their order must agree with the stored Map.txt, because the writer's output for
  // this map is compared with it byte for byte.
  MapDocument map;
  map.terrainSize = 3.f;
  map.terrainHeight = 30.f;
  map.terrainLevel = -2.f;
  map.cloudAmount = 0.45f;
  map.cloudFeather = 0.75f;
  map.flags = {{"A", {-100, 10, 100}, {0, 90, 0}},
               {"B", {100, 10, 100}, {0, 270, 0}},
               {"C", {-100, 10, -100}, {0, 90, 0}},
               {"D", {100, 10, -100}, {0, 270, 0}},
               {"E", {0, 10, 0}, {0, 90, 0}}};
  map.teamBases = {{"Red", {-250, 12.5f, 0}, {0, 90, 0}, {30, 1, 30}},
                   {"Blue", {250, 12.5f, 0}, {0, 270, 0}, {30, 1, 30}}};
  map.objects = {{"Tree_A_1", {10, 4.25f, -3.5f}, {0, 90, 0}, {1, 1, 1}, std::nullopt}};
  return map;
}

std::string Fixture() { return ReadBytes(WorldFixture("NewMap") / "Map.txt"); }

// What a line fills, in a short form for the table below.
std::string Describe(const std::optional<MapLine>& line) {
  // "dropped" stands for a line without a record. A record that fills nothing gives an empty
  // string instead, and the table relies on that difference.
  if (!line) return "dropped";
  std::vector<std::string> parts;
  if (line->terrain) parts.push_back("terrain");
  const auto number = [&](const char* key, const std::optional<float>& value) {
    if (value) parts.push_back(std::string(key) + "=" + NumberText::Shortest(*value));
  };
  number("size", line->terrainSize);
  number("height", line->terrainHeight);
  number("level", line->terrainLevel);
  number("amount", line->cloudAmount);
  number("feather", line->cloudFeather);
  if (line->weatherCondition) parts.push_back("weather=" + EnumName(*line->weatherCondition));
  if (line->terrainCondition) parts.push_back("ground=" + EnumName(*line->terrainCondition));
  if (line->teamBase) parts.push_back("base=" + line->teamBase->name);
  if (line->flag) parts.push_back("flag=" + line->flag->name);
  if (line->object) {
    parts.push_back("object=" + line->object->name);
    // An empty command still prints "cmd=", while an absent one prints nothing, so the table can
    // tell the two apart.
    if (line->object->command) parts.push_back("cmd=" + *line->object->command);
  }
  return StringUtil::Join(parts, " ");
}

std::vector<std::string> WarningsDuring(const std::function<void()>& action) {
  std::vector<std::string> warnings;
  // The listener writes into a local vector by reference, so it is removed before the function
  // returns.
  const int id = Log::AddListener([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Warning) warnings.push_back(line);
  });
  action();
  Log::RemoveListener(id);
  return warnings;
}

// The claims are not exclusive. "SpawnPoint_Red Flag_X" is a base named by what follows
// "SpawnPoint_", and also a flag, because it contains "Flag_". The flag's name is the text without
// its first five characters, wherever the word stands, which gives "Point_Red Flag_X".
TEST(MapText, EachLineIsClaimedByEveryTestThatMatchesIt) {
  const std::string pose = ": 1.00, 2.00, 3.00:0.00, 90.00, 0.00:2.00, 2.00, 2.00";
  // fills is what Describe returns for the line. A fourth field becomes a command just for names
  // such as Path_ and Cube_Scalable; after Tree_A_1 it is ignored, and so is a fifth field after a
  // path. "x" is too short to be tried as an object and fills nothing, while "ab" is tried and
  // dropped.
  struct Case {
    std::string line;
    std::string fills;
  } cases[] = {
      {"terrain size: 3.0", "terrain size=3"},
      {"terrain height: 30.0", "terrain height=30"},
      {"terrain level: -2.0", "terrain level=-2"},
      {"terrain condition: snowCondition", "terrain ground=snowCondition"},
      {"cloud amount: 0.45", "amount=0.45"},
      {"cloud feather:0.75 ", "feather=0.75"},
      {"weather condition: afternoon Rain", "weather=afternoonRain"},
      {"Flag_A: -100.00, 10.00, 100.00:0.00, 90.00, 0.00", "flag=A"},
      {"SpawnPoint_Red" + pose, "base=Red"},
      {"SpawnPoint_Green" + pose, "base=Green"},
      {"SpawnPoint_Red Flag_X" + pose, "base=Red Flag_X flag=Point_Red Flag_X"},
      {"Tree_A_1" + pose, "object=Tree_A_1"},
      {"Tree_A_1" + pose + ":ignored", "object=Tree_A_1"},
      {"Cube_Scalable_4" + pose, "object=Cube_Scalable_4"},
      {"Cube_Scalable_4" + pose + ":color{1.00,0.00,0.00,1.00}",
       "object=Cube_Scalable_4 cmd=color{1.00,0.00,0.00,1.00}"},
      {"Path_Red_7" + pose + ":", "object=Path_Red_7 cmd="},
      {"Path_Red_7" + pose + ":point_0{0.00, 0.00, 0.00}:extra", "object=Path_Red_7 cmd=point_0{0.00, 0.00, 0.00}"},
      // Names that hold a claiming word are never objects.
      {"Rock_cloudy_2" + pose, ""},
      {"Hill_terrain_2" + pose, "terrain"},
      {"Old_condition_2" + pose, ""},
      {"x", ""},
      {"", ""},
      // Claimed lines whose fields do not parse.
      {"terrain size: big", "dropped"},
      {"terrain size", "dropped"},
      {"cloud amount: 1,5", "dropped"},
      {"weather condition: sunny", "dropped"},
      {"terrain condition: snowcondition", "dropped"},
      {"SpawnPoint_Red: 1, 2, 3:0, 0, 0", "dropped"},
      {"Flag_A: 1, 2, 3", "dropped"},
      {"Tree_A_1: 1, 2, 3:0, 0, 0", "dropped"},
      {"Tree_A_1: 1, 2:0, 0, 0:1, 1, 1", "dropped"},
      {"Tree_A_1: 1, 2, nan:0, 0, 0:1, 1, 1", "dropped"},
      {"ab", "dropped"},
  };
  // The line is added to the message because a failure in a loop would not show which case it was.
  for (const auto& c : cases) EXPECT_EQ(Describe(MapText::Classify(c.line)), c.fills) << c.line;
}

TEST(MapText, TeamBaseAndFlagLinesNameOnlyWhatFollowsTheirPrefix) {
  const auto blue = MapText::Classify("SpawnPoint_Blue: 250.00, 12.50, 0.00:0.00, 270.00, 0.00:30.00, 1.00, 30.00");
  ASSERT_TRUE(blue && blue->teamBase);
  EXPECT_TRUE(blue->NamesTeamBase("Blue"));
  EXPECT_FALSE(blue->NamesTeamBase("Red"));
  EXPECT_EQ(blue->teamBase->position, Vector3(250, 12.5f, 0));
  EXPECT_EQ(blue->teamBase->rotation, Vector3(0, 270, 0));
  EXPECT_EQ(blue->teamBase->scale, Vector3(30, 1, 30));

  // An unknown team still parses as a base, so the line is not taken for an object, but it answers
  // to neither Red nor Blue.
  const auto unknown = MapText::Classify("SpawnPoint_Green: 1, 2, 3:0, 0, 0:1, 1, 1");
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(unknown->NamesTeamBase("Red"));
  EXPECT_FALSE(unknown->NamesTeamBase("Blue"));
  EXPECT_FALSE(unknown->object);

  const auto flag = MapText::Classify("Flag_C: -100.00, 10.00, -100.00:0.00, 90.00, 0.00");
  ASSERT_TRUE(flag && flag->flag);
  EXPECT_TRUE(flag->NamesFlag("C"));
  EXPECT_FALSE(flag->NamesFlag("A"));
  EXPECT_EQ(flag->flag->position, Vector3(-100, 10, -100));
  EXPECT_FALSE(flag->NamesTeamBase("C"));
}

TEST(MapText, ReadersAcceptSignedZeroesBlanksAndAFullTurn) {
  // The blanks around the numbers are skipped, and 360 is kept as it is, not turned into 0.
  const auto line = MapText::Classify("Tree_A_3: -0.00,1.5 ,  -2:0.00, 360.00, 0.00:1.00, 1.00, 1.00");
  ASSERT_TRUE(line && line->object);
  EXPECT_EQ(line->object->position, Vector3(0, 1.5f, -2));
  EXPECT_EQ(line->object->rotation.y, 360.f);

  MapDocument map;
  // With two decimals 359.999 rounds to 360.00, so a writer can produce a full turn and the reader
  // has to take it. The negative zero loses its sign on the way out.
  map.objects = {{"Tree_A_3", {-0.f, 0, 0}, {0, 359.999f, 0}, {1, 1, 1}, std::nullopt}};
  const std::vector<std::string> lines = MapText::Lines(MapText::Write(map));
  EXPECT_EQ(lines.back(), "Tree_A_3: 0.00, 0.00, 0.00:0.00, 360.00, 0.00:1.00, 1.00, 1.00");
}

TEST(MapText, TheWriterProducesTheExampleFileByteForByte) { EXPECT_EQ(MapText::Write(ExampleMap()), Fixture()); }

TEST(MapText, TheExampleFileReadsBackToTheSameBytes) {
  const std::string fixture = Fixture();
  const MapDocument map = MapText::ReadDocument(fixture);
  ASSERT_EQ(map.flags.size(), 5u);
  ASSERT_EQ(map.teamBases.size(), 2u);
  ASSERT_EQ(map.objects.size(), 1u);
  EXPECT_EQ(map.terrainLevel, -2.f);
  EXPECT_EQ(map.teamBases[1].name, "Blue");
  EXPECT_EQ(map.objects[0].position, Vector3(10, 4.25f, -3.5f));
  // Reading and writing again must lose nothing, so the comparison covers every field the file
  // holds, not just the few checked above.
  EXPECT_EQ(MapText::Write(map), fixture);
}

TEST(MapText, LineFeedCarriageReturnAndBothReadAlike) {
  const std::string lf = Fixture();
  // The stored file uses bare line feeds, so replacing them yields the same text with the other
  // line ends.
  const std::string crlf = StringUtil::Replace(lf, "\n", "\r\n");
  const std::string cr = StringUtil::Replace(lf, "\n", "\r");
  const std::string bom = "\xEF\xBB\xBF" + crlf;
  for (const std::string& text : {crlf, cr, bom}) {
    EXPECT_EQ(MapText::Lines(text), MapText::Lines(lf));
    EXPECT_EQ(MapText::Write(MapText::ReadDocument(text)), lf);
  }
  // "\r\n" counts as one break. Taken as two, it would put an empty line between a and b.
  EXPECT_EQ(MapText::Lines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // A break ends a line and does not open another one: two breaks give "a" and one empty line, not
  // two.
  EXPECT_EQ(MapText::Lines("a\n\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(MapText::Lines("").empty());
}

TEST(MapText, AnEmptyFileIsANewMapWithoutEntries) {
  const MapDocument map = MapText::ReadDocument("");
  // A setting whose line is absent keeps the default of a new MapDocument.
  EXPECT_EQ(map.terrainSize, 3.f);
  EXPECT_EQ(map.terrainHeight, 30.f);
  EXPECT_EQ(map.cloudAmount, 0.45f);
  EXPECT_EQ(map.cloudFeather, 0.75f);
  EXPECT_TRUE(map.flags.empty() && map.teamBases.empty() && map.objects.empty());
}

TEST(MapText, CommandsAreWrittenExactlyForTheNamesThatCarryThem) {
  MapDocument map;
  // The four objects cover a path without a command, a path and a cube with one, and a name that
  // cannot carry any.
  map.objects = {{"Path_Red_2", {}, {}, {1, 1, 1}, std::nullopt},
                 {"Path_Blue_3", {}, {}, {1, 1, 1}, "point_0{0.00, 0.00, 0.00}"},
                 {"Cube_Scalable_4", {}, {}, {1, 1, 1}, "color{1.00,0.00,0.00,1.00}"},
                 {"Tree_A_5", {}, {}, {1, 1, 1}, "dropped"}};
  const std::vector<std::string> lines = MapText::Lines(MapText::Write(map));
  // Seven lines of settings come first, as there are no flags or bases, and then the four objects,
  // so these start at index 7.
  ASSERT_EQ(lines.size(), 11u);
  const std::string pose = ": 0.00, 0.00, 0.00:0.00, 0.00, 0.00:1.00, 1.00, 1.00";
  EXPECT_EQ(lines[7], "Path_Red_2" + pose + ":");
  EXPECT_EQ(lines[8], "Path_Blue_3" + pose + ":point_0{0.00, 0.00, 0.00}");
  EXPECT_EQ(lines[9], "Cube_Scalable_4" + pose + ":color{1.00,0.00,0.00,1.00}");
  EXPECT_EQ(lines[10], "Tree_A_5" + pose);

  const MapDocument back = MapText::ReadDocument(MapText::Write(map));
  ASSERT_EQ(back.objects.size(), 4u);
  // The path went in without a command and comes back with an empty one, because its line ends in
  // a bare colon. The tree's command was not written, so it comes back as absent.
  EXPECT_EQ(back.objects[0].command, "");
  EXPECT_EQ(back.objects[1].command, "point_0{0.00, 0.00, 0.00}");
  EXPECT_EQ(back.objects[3].command, std::nullopt);
}

TEST(MapText, EntriesThatWouldReadBackAsSomethingElseAreLeftOutAndLogged) {
  MapDocument map;
  map.flags = {{"A:B", {}, {}}, {"A", {}, {}}};
  map.teamBases = {{"Red\nBlue", {}, {}, {1, 1, 1}}};
  map.objects = {
      {"x", {}, {}, {1, 1, 1}, std::nullopt},           {"Rock_terrain_1", {}, {}, {1, 1, 1}, std::nullopt},
      {"Pole_Flag_2", {}, {}, {1, 1, 1}, std::nullopt}, {"Tree_A_3", {NAN, 0, 0}, {}, {1, 1, 1}, std::nullopt},
      {"Path_A_4", {}, {}, {1, 1, 1}, "point_0{1:2}"},  {"Tree_A_5", {}, {}, {1, 1, 1}, std::nullopt}};
  std::string text;
  const auto warnings = WarningsDuring([&] { text = MapText::Write(map); });
  // One flag with a colon, one base with a line break and five objects make seven. The objects
  // fail for a name of one character, two claiming words, a position that is not a number, and a
  // colon inside the command.
  EXPECT_EQ(warnings.size(), 7u);
  for (const auto& warning : warnings) EXPECT_TRUE(StringUtil::StartsWith(warning, "[MapText] left out the "));
  const MapDocument back = MapText::ReadDocument(text);
  ASSERT_EQ(back.flags.size(), 1u);
  EXPECT_TRUE(back.teamBases.empty());
  ASSERT_EQ(back.objects.size(), 1u);
  EXPECT_EQ(back.objects[0].name, "Tree_A_5");
}

TEST(MapText, ALineThatDoesNotParseIsLoggedAndTheRestStillApplies) {
  std::vector<std::string> warnings;
  MapDocument map;
  warnings = WarningsDuring([&] {
    map = MapText::ReadDocument(
        "terrain size: 4.0\nterrain height: high\nTree_A_1: 1, 2, 3\nBush_A_2: 1, 2, 3:0, 0, 0:1, 1, 1\n");
  });
  // The height is no number and Tree_A_1 has one triple where three are needed. Each costs its own
  // line only.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_TRUE(StringUtil::StartsWith(warnings[0], "[MapText] skipped the line \"terrain height: high\""));
  EXPECT_EQ(map.terrainSize, 4.f);
  // The line that failed leaves the default height in place.
  EXPECT_EQ(map.terrainHeight, 30.f);
  ASSERT_EQ(map.objects.size(), 1u);
  EXPECT_EQ(map.objects[0].name, "Bush_A_2");
}

TEST(MapText, StoredObjectNamesHoldNoClaimingWordNoSeparatorAndTwoCharactersAtLeast) {
  for (const char* good : {"Tree_A_1", "Cube_Scalable_3", "Path_Red_9", "ab"})
    EXPECT_TRUE(MapText::CanStoreObjectName(good)) << good;
  // The words count anywhere in a name, so "conditioner" is refused for the "condition" inside it.
  for (const char* bad : {"", "a", "a:b", "a\rb", "Flag_1", "SpawnPoint_2", "cloud_3", "terrain", "conditioner"})
    EXPECT_FALSE(MapText::CanStoreObjectName(bad)) << bad;
}
}  // namespace
