/*
 * Normalises a preset to a stored pair and reads such a pair back into optional conditions; the
 * names in the enum_names tables link the two directions.
 */
#include "match/WeatherOverride.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"

std::string WeatherOverride::Pair(WeatherCondition weather, TerrainCondition ground) {
  return EnumName(weather) + "|" + EnumName(ground);
}

std::string WeatherOverride::StoredPair(std::string_view preset, RandomSource& random) {
  const std::string lower = StringUtil::ToLower(preset);
  for (const Preset& named : Presets)
    if (lower == named.name) return Pair(named.weather, named.ground);
  if (lower == RandomPreset) {
    // The tables' sizes bound the draw, which works because the enumerations count up from 0.
    constexpr int weathers = static_cast<int>(enum_names::WeatherCondition.size());
    constexpr int grounds = static_cast<int>(enum_names::TerrainCondition.size());
    const auto weather = static_cast<WeatherCondition>(random.Range(0, weathers));
    const auto ground = static_cast<TerrainCondition>(random.Range(0, grounds));
    return Pair(weather, ground);
  }
  // The names are not checked here; Read leaves unset whichever part does not parse.
  if (StringUtil::Contains(preset, '|')) return std::string(preset);
  // Stores the table's spelling, not the caller's, because Read's parser is case-sensitive:
  // "AFTERNOONRAIN" becomes "afternoonRain|".
  for (const std::string_view name : enum_names::WeatherCondition)
    if (StringUtil::EqualsIgnoreCase(preset, name)) return std::string(name) + "|";
  return std::string(None);
}

WeatherOverride::Conditions WeatherOverride::Read(std::string_view stored) {
  Conditions conditions;
  // Both parts are indexed below, so text without a separator, "none" included, has to leave here.
  if (!StringUtil::Contains(stored, '|')) return conditions;
  const std::vector<std::string> parts = StringUtil::Split(stored, '|');
  conditions.weather = ParseWeatherCondition(parts[0]);
  conditions.ground = ParseTerrainCondition(parts[1]);
  return conditions;
}
