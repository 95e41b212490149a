#pragma once
#include <string_view>

// The templates of the map's screen markers and flag poles: a flag button, a team base button
// with its tank badge, a bot path point's button, and a flag pole with its cloth. The match scene hands their names to
// the map.
struct MarkerTemplates {
  static constexpr std::string_view FLAG_BUTTON = "UI/FlagButton";
  static constexpr std::string_view NATION_BUTTON = "UI/NationButton";
  static constexpr std::string_view FLAG_POLE = "FlagPole";
  static constexpr std::string_view PATH_POINT_BUTTON = "UI/PathPointButton";
  static void Register();
};
