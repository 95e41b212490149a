/*
 * Converts explosion damage messages between text and values, with ListLine building the lines
 * that Write appends and Read takes apart.
 */
#include "match/ExplosionPayload.h"

#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "match/GameUtility.h"

std::optional<ExplosionPayload> ExplosionPayload::Read(std::string_view data) {
  if (data.find('\n') == std::string_view::npos) return std::nullopt;
  const std::vector<std::string> lines = StringUtil::Split(data, '\n');
  const std::optional<Vector3> position = GameUtility::GetStringVector(lines[0]);
  if (!position) return std::nullopt;
  ExplosionPayload payload;
  payload.position = *position;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The list's leading line feed and the one after its last entry both leave empty lines, which
    // are not counted as skipped.
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    const std::vector<std::string> fields = StringUtil::Split(line, ':');
    const std::optional<int32_t> damage = fields.size() > 1 ? NumberText::ParseInt(fields[1]) : std::nullopt;
    // "Player7:40" gives key "Player7" and damage 40; "Player7" or "Player7:x" is counted as
    // skipped, and reading goes on. Fields after the second are ignored.
    if (colon == std::string::npos || !damage) {
      ++payload.skippedLines;
      continue;
    }
    payload.lines.push_back({line.substr(0, colon), *damage});
  }
  return payload;
}

std::string ExplosionPayload::Write(const Vector3& position, std::string_view damageList) {
  return GameUtility::GetVectorString(position, 1) + "\n" + std::string(damageList);
}

std::string ExplosionPayload::ListLine(std::string_view key, int damage) {
  return std::string(key) + ":" + NumberText::Int(damage) + "\n";
}
