/*
 * Turns the player table into text and back, one line for each player with ten fields set apart by
 * stars. Fields are known only by their position, so Write and ReadLine must keep the same order.
 * Read takes lines until one is not a player, then stops and returns the rows so far with whole
 * set to false.
 */
#include "match/PlayerTable.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "match/GameUtility.h"

namespace {
constexpr size_t FieldCount = 10;

std::optional<PlayerTableEntry> ReadLine(const std::vector<std::string>& fields) {
  // Extra fields are ignored; only a line with too few is turned down.
  if (fields.size() < FieldCount) return std::nullopt;
  const auto health = NumberText::ParseInt(fields[3]);
  const auto kills = NumberText::ParseInt(fields[4]);
  const auto deaths = NumberText::ParseInt(fields[5]);
  const auto role = NumberText::ParseInt(fields[7]);
  const auto vehicle = NumberText::ParseUInt(fields[8]);
  const auto seat = NumberText::ParseInt(fields[9]);
  if (!health || !kills || !deaths || !role || !vehicle || !seat) return std::nullopt;
  // The number must be checked before the cast, so that a role always has an entry in the names
  // table.
  if (*role < 0 || *role >= static_cast<int>(enum_names::ClassRole.size())) return std::nullopt;

  PlayerTableEntry entry;
  entry.name = fields[0];
  entry._playerID = GameUtility::CleanString(fields[1]);
  // Anything but exactly "true" reads as not ready and does not make the line fail.
  entry.ready = fields[2] == "true";
  entry.health = *health;
  entry.killCount = *kills;
  entry.deathCount = *deaths;
  entry.team = fields[6];
  entry.myClass = static_cast<ClassRole>(*role);
  entry.currentVehicleId = *vehicle;
  entry.currentVehicleSeat = *seat;
  return entry;
}
}  // namespace

std::string PlayerTable::Write(std::span<const PlayerTableEntry> entries) {
  std::string text;
  for (const PlayerTableEntry& entry : entries) {
    // The order here is the format: a field moved or inserted must move in ReadLine too, and a new
    // one raises FieldCount.
    const std::vector<std::string> fields = {
        entry.name,
        GameUtility::CleanString(entry._playerID),
        entry.ready ? "true" : "false",
        NumberText::Int(entry.health),
        NumberText::Int(entry.killCount),
        NumberText::Int(entry.deathCount),
        entry.team,
        NumberText::Int(static_cast<int>(entry.myClass)),
        NumberText::Int(entry.currentVehicleId),
        NumberText::Int(entry.currentVehicleSeat),
    };
    text += StringUtil::Join(fields, "*");
    // The last line ends in a line feed as well, so an empty table is an empty text.
    text += '\n';
  }
  return text;
}

PlayerTable::ReadResult PlayerTable::Read(std::string_view text) {
  ReadResult result;
  const std::vector<std::string> lines = StringUtil::Split(text, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    // Passes over blank lines, such as an empty piece after the final line feed, without counting
    // them as bad.
    if (StringUtil::Utf8Length(lines[i]) < 2) continue;
    auto entry = ReadLine(StringUtil::Split(lines[i], '*'));
    // If the second of three lines is bad, the result holds the first player only. The logged
    // number counts from 1 and includes skipped lines.
    if (!entry) {
      Log::Warning("[ServerUtillity] player table line " + std::to_string(i + 1) +
                   " is not a player, the rest of the table is ignored.");
      result.whole = false;
      break;
    }
    result.entries.push_back(std::move(*entry));
  }
  return result;
}
