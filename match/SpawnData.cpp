/*
 * Converts a spawn place to two lines of text and back; with no decimals written, fractions do not
 * survive the trip.
 */
#include "match/SpawnData.h"

#include "match/GameUtility.h"

std::string SpawnData::Write(Vector3 position, Vector3 eulerAngles) {
  return GameUtility::GetVectorString(position, 0) + "\n" + GameUtility::GetVectorString(eulerAngles, 0);
}

std::optional<SpawnData> SpawnData::Read(std::string_view text) {
  const size_t feed = text.find('\n');
  if (feed == std::string_view::npos) return std::nullopt;
  std::string_view second = text.substr(feed + 1);
  // Cuts at a second line feed, so further lines are ignored; without one, find gives npos and the
  // whole rest stays.
  second = second.substr(0, second.find('\n'));
  const std::optional<Vector3> position = GameUtility::GetStringVector(text.substr(0, feed));
  const std::optional<Vector3> angles = GameUtility::GetStringVector(second);
  if (!position || !angles) return std::nullopt;
  return SpawnData{*position, *angles};
}
