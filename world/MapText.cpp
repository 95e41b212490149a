/*
 * Reads and writes the line-based map list. Reading goes from Lines through Classify, which turns
 * each line into a record by substring tests, to ReadDocument, which lays the records over a new
 * map's defaults. Write goes the other way and refuses names that contain a separator or a
 * claiming word. Both directions depend on the same words, so a new test in Classify needs its
 * word in HoldsClaimingWord too. Nothing is kept between calls.
 */
#include "world/MapText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "match/GameUtility.h"
#include "world/KorvEditorCommands.h"

namespace {
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view TEAM_BASE_PREFIX = "SpawnPoint_";
// A hostile file may hold lines of any length; the log shows enough to find the line.
constexpr int LOGGED_LINE_CHARS = 80;

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Returns the empty optional itself, so Classify can log a line and drop it in one return
// statement.
std::nullopt_t Skip(std::string_view line, std::string_view why) {
  Log::Warning("[MapText] skipped the line \"" + StringUtil::Utf8Truncate(line, LOGGED_LINE_CHARS) +
               "\": " + std::string(why));
  return std::nullopt;
}

// Field 0 is the key and field 1 the number; later fields are ignored.
std::optional<float> Scalar(const std::vector<std::string>& fields) {
  if (fields.size() < 2) return std::nullopt;
  return NumberText::ParseFloat(fields[1]);
}

// The terrain's scale ends up in whole-number steps and physics sizes, so it is held to the
// range the terrain is built for.
float TerrainSizeWithinRange(std::string_view line, float size) {
  // A size of 250 becomes 100 and a size of 0 becomes 0.1; the line still counts, unlike one whose
  // value is not a number.
  const float kept = std::clamp(size, MapText::MIN_TERRAIN_SIZE, MapText::MAX_TERRAIN_SIZE);
  if (kept != size)
    Log::Warning("[MapText] the line \"" + StringUtil::Utf8Truncate(line, LOGGED_LINE_CHARS) +
                 "\" gives a terrain size outside " + NumberText::Shortest(MapText::MIN_TERRAIN_SIZE) + " to " +
                 NumberText::Shortest(MapText::MAX_TERRAIN_SIZE) + "; " + NumberText::Shortest(kept) + " is used");
  return kept;
}

// Removes the space that Write puts after the colon, and also any inside the name. A line without
// a second field gives an empty name, which is left to the parser to judge.
std::string ConditionName(const std::vector<std::string>& fields) {
  return fields.size() < 2 ? std::string() : StringUtil::Replace(fields[1], " ", "");
}

// Fields first..first+count-1 as vectors, or none when one is missing or not a vector.
std::optional<std::vector<Vector3>> Vectors(const std::vector<std::string>& fields, size_t first, size_t count) {
  // All or nothing: one missing or unreadable vector fails the whole group, so callers may index
  // the result up to count - 1 without checking again.
  if (fields.size() < first + count) return std::nullopt;
  std::vector<Vector3> vectors;
  for (size_t i = first; i < first + count; ++i) {
    const auto v = GameUtility::GetStringVector(fields[i]);
    if (!v) return std::nullopt;
    vectors.push_back(*v);
  }
  return vectors;
}

// Must list the same words that Classify tests for. Classify searches the whole line, so an object
// named "cloudTower" would come back as a cloud line and not as an object.
bool HoldsClaimingWord(std::string_view text) {
  for (std::string_view word :
       {MapText::TERRAIN, MapText::CLOUD, MapText::CONDITION, MapText::SPAWN_POINT, MapText::FLAG})
    if (Has(text, word)) return true;
  return false;
}

// A colon would shift every field after it, and a line break would split the entry into two lines.
bool BreaksALine(std::string_view text) { return text.find_first_of(":\r\n") != std::string_view::npos; }

bool CanStoreName(std::string_view name) { return !BreaksALine(name) && !HoldsClaimingWord(name); }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string VectorText(const Vector3& v) { return GameUtility::GetVectorString(v, 2); }

void LeaveOut(std::string_view what, std::string_view name) {
  Log::Warning("[MapText] left out the " + std::string(what) + " \"" +
               StringUtil::Utf8Truncate(name, LOGGED_LINE_CHARS) + "\": it cannot be read back");
}
}  // namespace

// Searches the whole line for the prefix and name together, without checking where the name ends:
// a line for "SpawnPoint_A1" names base "A1" and also base "A".
bool MapLine::NamesTeamBase(std::string_view baseName) const {
  return teamBase && Has(text, std::string(TEAM_BASE_PREFIX) + std::string(baseName));
}

bool MapLine::NamesFlag(std::string_view flagName) const {
  return flag && Has(text, std::string(MapText::FLAG) + std::string(flagName));
}

std::vector<std::string> MapText::Lines(std::string_view text) {
  // Left in place, the mark would become part of the first field, and so of the name if the first
  // line is an object.
  if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
  std::vector<std::string> lines = StringUtil::SplitLines(text);
  // Drops just one empty entry, so blank lines before the final break stay in the list. Calling
  // back() relies on SplitLines returning at least one entry, even for empty text.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

// The tests do not exclude one another, and a failure in any of them drops the whole line,
// including parts already filled. For example, "terrain condition: clearCondition" sets the
// terrain mark in the first block, matches no key there, and gets its value in the condition
// block.
std::optional<MapLine> MapText::Classify(std::string_view line) {
  MapLine record;
  record.text = std::string(line);
  const std::vector<std::string> fields = StringUtil::Split(line, ':');
  // Set by the three word tests to keep their lines from being tried as objects, even when no key
  // matched and no value was read.
  bool claimed = false;

  if (Has(line, TERRAIN)) {
    claimed = true;
    record.terrain = true;
    const bool size = Has(line, "terrain size"), height = Has(line, "terrain height"),
               level = Has(line, "terrain level");
    // Without one of these keys the line needs no number, so it still gives a record with only the
    // terrain mark set.
    if (size || height || level) {
      const auto value = Scalar(fields);
      if (!value) return Skip(line, "its value is not a number");
      if (size) record.terrainSize = TerrainSizeWithinRange(line, *value);
      if (height) record.terrainHeight = value;
      if (level) record.terrainLevel = value;
    }
  }

  if (Has(line, CLOUD)) {
    claimed = true;
    const bool amount = Has(line, "cloud amount"), feather = Has(line, "cloud feather");
    if (amount || feather) {
      const auto value = Scalar(fields);
      if (!value) return Skip(line, "its value is not a number");
      if (amount) record.cloudAmount = value;
      if (feather) record.cloudFeather = value;
    }
  }

  if (Has(line, CONDITION)) {
    claimed = true;
    // The colon is part of the test: a line with the words but no colon right after them is
    // claimed, yet sets no condition and logs nothing.
    if (Has(line, "weather condition:")) {
      record.weatherCondition = ParseWeatherCondition(ConditionName(fields));
      if (!record.weatherCondition) return Skip(line, "it names no weather condition");
    }
    if (Has(line, "terrain condition:")) {
      record.terrainCondition = ParseTerrainCondition(ConditionName(fields));
      if (!record.terrainCondition) return Skip(line, "it names no terrain condition");
    }
  }

  const bool teamBase = Has(line, SPAWN_POINT);
  if (teamBase) {
    const auto pose = Vectors(fields, 1, 3);
    if (!pose) return Skip(line, "a team base needs a position, a rotation and a scale");
    // The name is cut by length, not by matching the prefix: 11 characters come off the first
    // field, so "SpawnPoint_Red" gives "Red".
    record.teamBase = MapTeamBase{StringUtil::Substring(fields[0], static_cast<int>(TEAM_BASE_PREFIX.size())),
                                  (*pose)[0], (*pose)[1], (*pose)[2]};
  }

  const bool flag = Has(line, FLAG);
  if (flag) {
    const auto pose = Vectors(fields, 1, 2);
    if (!pose) return Skip(line, "a flag needs a position and a rotation");
    record.flag = MapFlag{StringUtil::Substring(fields[0], static_cast<int>(FLAG.size())), (*pose)[0], (*pose)[1]};
  }

  // The fallback for lines that no earlier test matched. Here the whole first field is the name,
  // with no prefix to remove.
  if (!claimed && !teamBase && !flag && line.size() > 1) {
    const auto pose = Vectors(fields, 1, 3);
    if (!pose) return Skip(line, "an object needs a name, a position, a rotation and a scale");
    MapObject object{fields[0], (*pose)[0], (*pose)[1], (*pose)[2], std::nullopt};
    // A fifth field after a name that carries no command is ignored. Since the line was split at
    // every colon, a command can only reach as far as the next one, which is why Write refuses
    // commands that contain a colon.
    if (KorvEditor::HasCmd(object.name) && fields.size() > 4) object.command = fields[4];
    record.object = std::move(object);
  }
  return record;
}

bool MapText::CanStoreObjectName(std::string_view name) { return name.size() > 1 && CanStoreName(name); }

std::string MapText::Write(const MapDocument& document) {
  std::string text;
  // Ends every line with a line feed, the last one too; Lines drops the empty entry this leaves.
  const auto line = [&text](const std::string& content) {
    text += content;
    text += '\n';
  };
  // Fixed decimals round what is stored: a size of 3.14 comes back as 3.1, while the cloud values
  // keep two places.
  line("terrain size: " + NumberText::Fixed(document.terrainSize, 1));
  line("terrain height: " + NumberText::Fixed(document.terrainHeight, 1));
  line("terrain level: " + NumberText::Fixed(document.terrainLevel, 1));
  line("cloud amount: " + NumberText::Fixed(document.cloudAmount, 2));
  line("cloud feather: " + NumberText::Fixed(document.cloudFeather, 2));
  // The names written here must be ones that the condition parsers accept, or the line is skipped
  // on reading.
  line("weather condition: " + EnumName(document.weatherCondition));
  line("terrain condition: " + EnumName(document.terrainCondition));

  for (const MapFlag& flag : document.flags) {
    // An entry that fails the checks is left out alone; the loop goes on with the rest.
    if (!CanStoreName(flag.name) || !Finite(flag.position) || !Finite(flag.rotation)) {
      LeaveOut("flag", flag.name);
      continue;
    }
    line(std::string(FLAG) + flag.name + ": " + VectorText(flag.position) + ":" + VectorText(flag.rotation));
  }
  for (const MapTeamBase& base : document.teamBases) {
    if (!CanStoreName(base.name) || !Finite(base.position) || !Finite(base.rotation) || !Finite(base.scale)) {
      LeaveOut("team base", base.name);
      continue;
    }
    line(std::string(TEAM_BASE_PREFIX) + base.name + ": " + VectorText(base.position) + ":" +
         VectorText(base.rotation) + ":" + VectorText(base.scale));
  }
  for (const MapObject& object : document.objects) {
    const bool hasCmd = KorvEditor::HasCmd(object.name);
    // A command set on an object whose name carries none is dropped without a warning, and the
    // object itself is still written.
    const std::string command = hasCmd ? object.command.value_or("") : std::string();
    if (!CanStoreObjectName(object.name) || BreaksALine(command) || !Finite(object.position) ||
        !Finite(object.rotation) || !Finite(object.scale)) {
      LeaveOut("object", object.name);
      continue;
    }
    std::string content = object.name + ": " + VectorText(object.position) + ":" + VectorText(object.rotation) + ":" +
                          VectorText(object.scale);
    // Added even when the command is empty, so the line then ends in a colon and the fifth field
    // is still there.
    if (hasCmd) content += ":" + command;
    line(content);
  }
  return text;
}

MapDocument MapText::ReadDocument(std::string_view text) {
  MapDocument document;
  for (const std::string& content : Lines(text)) {
    const auto record = Classify(content);
    // A dropped line changes nothing: the setting keeps its earlier value or the default.
    if (!record) continue;
    if (record->terrainSize) document.terrainSize = *record->terrainSize;
    if (record->terrainHeight) document.terrainHeight = *record->terrainHeight;
    if (record->terrainLevel) document.terrainLevel = *record->terrainLevel;
    if (record->cloudAmount) document.cloudAmount = *record->cloudAmount;
    if (record->cloudFeather) document.cloudFeather = *record->cloudFeather;
    if (record->weatherCondition) document.weatherCondition = *record->weatherCondition;
    if (record->terrainCondition) document.terrainCondition = *record->terrainCondition;
    // Entries are appended without a check for duplicates, so two lines for one flag give two
    // entries.
    if (record->flag) document.flags.push_back(*record->flag);
    if (record->teamBase) document.teamBases.push_back(*record->teamBase);
    if (record->object) document.objects.push_back(*record->object);
  }
  return document;
}
