#pragma once
#include <span>
#include <string>
#include <string_view>

#include "match/MatchState.h"

// The flag entries that follow the first line of the match data and score update texts:
// each flag as its name, ":", its fill with one decimal and "*", in list order.
struct FlagFills {
  static std::string Write(std::span<const FlagState> flags);

  // Gives every flag the fill of the entry that names it (the last such entry wins).
  // Returns false when a named flag's fill is not a number: that flag and the ones after
  // it in the list are left as they were.
  static bool Apply(std::string_view entries, std::span<FlagState> flags);
};
