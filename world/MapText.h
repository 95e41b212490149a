#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

// The object list "Map.txt": one line per setting, flag, team base and placed object.
// The match's loader and the editor apply the same lines with different effects, so the
// reader only classifies each line into a record and leaves the effects to them.

struct MapFlag {
  std::string name;
  Vector3 position;
  Vector3 rotation;
};

struct MapTeamBase {
  std::string name;
  Vector3 position;
  Vector3 rotation;
  Vector3 scale = Vector3::one;
};

struct MapObject {
  std::string name;
  Vector3 position;
  Vector3 rotation;
  Vector3 scale = Vector3::one;
  // The fifth field; only names that carry a command have one, and it may be empty.
  std::optional<std::string> command;
};

// One line as the readers see it. The substring tests run one after another and every test
// that matches contributes, so a line may fill more than one part ("terrain condition: x"
// is a terrain line and a condition line; a team-base line may also be a flag line).
struct MapLine {
  std::string text;
  // Holds "terrain": the editor refits its terrain after every such line, keyed or not.
  bool terrain = false;
  std::optional<float> terrainSize, terrainHeight, terrainLevel;
  std::optional<float> cloudAmount, cloudFeather;
  std::optional<WeatherCondition> weatherCondition;
  std::optional<TerrainCondition> terrainCondition;
  // Named by the first field less "SpawnPoint_"; readers pose every base the line names.
  std::optional<MapTeamBase> teamBase;
  // The match names the flag by the first field less "Flag_"; the editor poses every
  // flag that the line names.
  std::optional<MapFlag> flag;
  std::optional<MapObject> object;

  bool NamesTeamBase(std::string_view baseName) const;
  bool NamesFlag(std::string_view flagName) const;
};

// A whole object list as values, in writing order.
struct MapDocument {
  float terrainSize = 3.f;
  float terrainHeight = 30.f;
  float terrainLevel = -2.f;
  float cloudAmount = 0.45f;
  float cloudFeather = 0.75f;
  WeatherCondition weatherCondition = WeatherCondition::morningPartlyCloudy;
  TerrainCondition terrainCondition = TerrainCondition::clearCondition;
  std::vector<MapFlag> flags;
  std::vector<MapTeamBase> teamBases;
  std::vector<MapObject> objects;
};

struct MapText {
  // The words that claim a line; an object whose name holds one can never be stored.
  static constexpr std::string_view TERRAIN = "terrain";
  static constexpr std::string_view CLOUD = "cloud";
  static constexpr std::string_view CONDITION = "condition";
  static constexpr std::string_view SPAWN_POINT = "SpawnPoint";
  static constexpr std::string_view FLAG = "Flag_";
  // A "terrain size" outside this range is held to it, with a warning.
  static constexpr float MIN_TERRAIN_SIZE = 0.1f;
  static constexpr float MAX_TERRAIN_SIZE = 100.f;

  // Line feed, carriage return and both together end a line; the break after the last line
  // opens no further line, and a leading byte-order mark is dropped.
  static std::vector<std::string> Lines(std::string_view text);

  // The record of one line. A line that a test claims but whose fields do not parse is
  // logged and dropped (none). A line that no test claims and that is too short to be an
  // object (empty or one character) gives an empty record.
  static std::optional<MapLine> Classify(std::string_view line);

  // The exact text of the file: LF line ends, no byte-order mark, vectors with two
  // decimals. Entries that could not be read back as themselves (a name holding a ":", a
  // line break or a claiming word, a one-character object name, a number that is not
  // finite) are logged and left out.
  static std::string Write(const MapDocument& document);

  // The values of a text, starting from a new map's; each line applied in order, the last
  // value of a setting winning, flags, bases and objects listed in file order.
  static MapDocument ReadDocument(std::string_view text);

  static bool CanStoreObjectName(std::string_view name);
};
