#pragma once
#include <span>
#include <string>
#include <string_view>

#include "match/MatchState.h"

// The host's score broadcast: blueScore, redScore, currentTime and waitTimer joined by "*"
// (the times rounded half to even, without decimals) and a line feed, followed in conquest
// by the flag entries. Clients take their scores and both clocks from it.
struct ScoreUpdate {
  enum class Applied {
    // On the host, or on a client without its match data yet: nothing changed.
    ignored,
    whole,
    // A field was missing or not a number: the fields before it stay set.
    stopped,
  };

  // In conquest the side that fully holds more flags gains a point; a tie gives nothing.
  static void AddConquestPoint(MatchState& state, std::span<const FlagState> flags);

  static std::string Write(const MatchState& state, std::span<const FlagState> flags);

  static Applied Apply(std::string_view text, MatchState& state, std::span<FlagState> flags, bool isServer);
};
