#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "match/SharedTypes.h"

class RandomSource;

// The match's forced weather. A preset text (from the settings or from the host) becomes a
// stored weather pair: a WeatherCondition name, "|" and a TerrainCondition name, or "none".
struct WeatherOverride {
  struct Preset {
    std::string_view name;
    WeatherCondition weather;
    TerrainCondition ground;
  };
  // Named presets, compared in lower case.
  static constexpr std::array<Preset, 3> Presets = {{
      {"clear", WeatherCondition::morningPartlyCloudy, TerrainCondition::clearCondition},
      {"rain", WeatherCondition::afternoonRain, TerrainCondition::rainCondition},
      {"snow", WeatherCondition::afternoonSnow, TerrainCondition::snowCondition},
  }};
  static constexpr std::string_view None = "none";
  static constexpr std::string_view RandomPreset = "random";

  // "random" draws a weather and, independently, a ground. A text holding "|" is kept as it
  // is. A bare WeatherCondition name (any case) forces that weather and leaves the map's
  // ground, as "name|". Anything else is "none".
  static std::string StoredPair(std::string_view preset, RandomSource& random);

  static std::string Pair(WeatherCondition weather, TerrainCondition ground);

  // The conditions a stored pair sets; a part that names no condition (and "none") sets nothing.
  struct Conditions {
    std::optional<WeatherCondition> weather;
    std::optional<TerrainCondition> ground;
  };
  static Conditions Read(std::string_view stored);
};
