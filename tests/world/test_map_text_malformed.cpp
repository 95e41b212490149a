/*
 * These tests feed the map readers damaged and out-of-range text and check rules that must hold
 * whatever comes in. One test holds terrain sizes to their range. The other builds thousands of
 * texts, either from loose pieces or by damaging a valid object list, and passes them through the
 * line reader, the command readers and the naming of spawned objects. Each text also goes through
 * the document reader and the writer, whose output must be stable.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/world/WorldTestFiles.h"
#include "world/KorvEditorCommands.h"
#include "world/MapText.h"
#include "world/ObjectCommand.h"
#include "world/SpawnRules.h"

namespace {
// Separators, claiming words and awkward numbers are mixed so that random text often gets past the
// first checks. 1e39 is too large for a float. The zero byte is given with its length, because the
// literal alone would make an empty string.
const std::vector<std::string> kPieces = {
    ":",
    ": ",
    ",",
    ", ",
    "{",
    "}",
    "\r",
    "\n",
    "\r\n",
    "-",
    ".",
    "e",
    "0",
    "9",
    "1e39",
    "-0",
    "nan",
    "inf",
    "99999999999999999999",
    "terrain",
    "terrain size",
    "terrain level: ",
    "cloud amount",
    "condition",
    "weather condition: ",
    "terrain condition: ",
    "snowCondition",
    "SpawnPoint_",
    "SpawnPoint_Red",
    "Flag_",
    "Path_",
    "Cube_Scalable",
    "point_0{",
    "color{",
    "texture{",
    "_",
    "_12",
    "Tree_A",
    " ",
    std::string("\0", 1),
    "\xEF\xBB\xBF",
    "\xFF",
    "\xC3",
};

std::string Mutate(std::string text, std::mt19937& random) {
  const int edits = std::uniform_int_distribution<int>(1, 12)(random);
  for (int i = 0; i < edits; ++i) {
    // The position may equal the text's length. Insert, erase and resize allow that, but
    // overwriting a character does not, hence the check in case 1.
    const size_t at = text.empty() ? 0 : std::uniform_int_distribution<size_t>(0, text.size())(random);
    switch (std::uniform_int_distribution<int>(0, 4)(random)) {
      case 0:
        text.insert(at, kPieces[std::uniform_int_distribution<size_t>(0, kPieces.size() - 1)(random)]);
        break;
      case 1:
        if (at < text.size()) text[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        break;
      case 2:
        // erase stops at the end of the text, so a count that reaches too far is harmless.
        text.erase(at, std::uniform_int_distribution<size_t>(0, 40)(random));
        break;
      case 3:
        // substr makes a copy first, so a text can be inserted into itself. Starting at half the
        // position repeats earlier parts, such as whole fields or lines.
        text.insert(at, text.substr(at / 2, std::uniform_int_distribution<size_t>(0, 80)(random)));
        break;
      default:
        text.resize(at);
        break;
    }
  }
  return text;
}

std::string RandomText(std::mt19937& random) {
  std::string text;
  const int pieces = std::uniform_int_distribution<int>(0, 60)(random);
  for (int i = 0; i < pieces; ++i) {
    // About one step in three adds a raw byte, the others a piece from the table.
    if (random() % 3 == 0)
      text.push_back(static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random)));
    else
      text += kPieces[std::uniform_int_distribution<size_t>(0, kPieces.size() - 1)(random)];
  }
  return text;
}

TEST(MapTextMalformed, ATerrainSizeOutsideTheTerrainsRangeIsHeldToItWithAWarning) {
  struct Case {
    const char* line;
    float size;
    bool warned;
  } cases[] = {
      {"terrain size: 3e30", MapText::MAX_TERRAIN_SIZE, true}, {"terrain size: -3e30", MapText::MIN_TERRAIN_SIZE, true},
      {"terrain size: 0", MapText::MIN_TERRAIN_SIZE, true},    {"terrain size: 7.5", 7.5f, false},
      {"terrain size: 100", 100.f, false},
  };
  for (const Case& c : cases) {
    int warnings = 0;
    const int listener = Log::AddListener([&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
    const auto record = MapText::Classify(c.line);
    // The listener goes before the first ASSERT, which would leave the function on failure while
    // the listener still referred to the local counter. It also keeps the warning of ReadDocument
    // below out of the count.
    Log::RemoveListener(listener);
    ASSERT_TRUE(record && record->terrainSize) << c.line;
    EXPECT_EQ(*record->terrainSize, c.size) << c.line;
    EXPECT_EQ(warnings, c.warned ? 1 : 0) << c.line;
    EXPECT_EQ(MapText::ReadDocument(c.line).terrainSize, c.size) << c.line;
  }
}

TEST(MapTextMalformed, RandomAndMutatedObjectListsNeverBreakTheReaders) {
  const std::string pose = ": 10.00, 4.25, -3.50:0.00, 90.00, 0.00:1.00, 1.00, 1.00";
  // The valid text includes a path, a cube and a name that holds both command words, so mutations
  // also reach the command readers.
  const std::string seed = ReadBytes(WorldFixture("NewMap") / "Map.txt") + "Path_Red_2" + pose +
                           ":point_0{0.00, 0.00, 0.00}point_1{-4.00, 0.00, 20.50}\n" + "Cube_Scalable_3" + pose +
                           ":color{0.50,0.25,1.00,1.00}texture{Bricks_A,0.5}\n" + "Path_Cube_Scalable_4" + pose +
                           ":point_0{1, 2, 3}color{1,0,0}\n" + "Bush_A_5" + pose + "\n";
  // The fixed seed makes a failing round repeatable with the same standard library.
  std::mt19937 random(20240611u);
  for (int round = 0; round < 4000; ++round) {
    // Every fourth round starts from loose pieces, the other three from the valid list.
    const std::string text = round % 4 == 0 ? RandomText(random) : Mutate(seed, random);
    for (const std::string& line : MapText::Lines(text)) {
      ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos);
      const auto record = MapText::Classify(line);
      if (!record || !record->object) continue;
      const MapObject& object = *record->object;
      ASSERT_GE(line.size(), 2u) << line;
      ASSERT_FALSE(line.find("terrain") != std::string::npos || line.find("Flag_") != std::string::npos ||
                   line.find("SpawnPoint") != std::string::npos || line.find("cloud") != std::string::npos ||
                   line.find("condition") != std::string::npos)
          << line;
      ASSERT_TRUE(!object.command || KorvEditor::HasCmd(object.name)) << line;
      // Without a command the whole line goes to the command readers, so they also meet text that
      // was not meant for them.
      const std::string command = object.command.value_or(line);
      const std::string points = ObjectCommand::PathPointsText(ObjectCommand::ReadPathPoints(command));
      // The first reading may drop junk, so the points are compared in their written form, which
      // must read back to itself.
      ASSERT_EQ(ObjectCommand::PathPointsText(ObjectCommand::ReadPathPoints(points)), points) << command;
      // The result is not used; the call just has to return for any text.
      ObjectCommand::ReadCube(command);
      const auto naming = SpawnRules::NameSpawned(object.name, SpawnRules::BaseName(object.name), round);
      // The round serves as the id counter. The id given may not fall below it, nor exceed the
      // larger of the counter plus one and MAX_FILE_ID.
      ASSERT_GE(naming.spawnedId, round);
      ASSERT_LE(naming.spawnedId, std::max(round + 1, SpawnRules::MAX_FILE_ID));
    }
    // Whatever a file held, what the writer makes of it reads back to itself.
    const std::string written = MapText::Write(MapText::ReadDocument(text));
    // The damaged text itself is not compared, because lines may be dropped or rewritten on the
    // first pass. From then on nothing may change.
    ASSERT_EQ(MapText::Write(MapText::ReadDocument(written)), written) << text;
  }
}
}  // namespace
