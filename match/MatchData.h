#pragma once
#include <span>
#include <string>
#include <string_view>

#include "match/MatchState.h"

// The match data text: the host's settings as one line of twelve fields joined by "*" and a
// line feed, followed in conquest by the flag entries. A client applies it once, before its
// clocks and scores may follow the host.
struct MatchData {
  enum class Applied {
    // The peer was already set up: nothing changed.
    ignored,
    // Every field was taken and `setupMatch` is set.
    whole,
    // A field was missing or not a number: the fields before it stay set and the rest of
    // the text was dropped. `setupMatch` is set when the bad field was a flag's fill.
    stopped,
  };

  static std::string Write(const MatchState& state, std::span<const FlagState> flags);

  // On the settings line the caller sees `setupMatch` go from false to true and then runs
  // the rest of its set-up (the terrain).
  static Applied Apply(std::string_view text, MatchState& state, std::span<FlagState> flags);
};
