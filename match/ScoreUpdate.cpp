/*
 * Turns the match's scores and clocks into text and back. Write and Fields share one order, so a
 * number added to one must be added to the other at the same place. Apply sets the four numbers
 * one at a time and only then hands the second line to FlagFills.
 */
#include "match/ScoreUpdate.h"

#include <array>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "match/FlagFills.h"

namespace {
// The numbers of the first line in order, each set before the next is read.
using FieldSetter = void (*)(MatchState& state, int value);
constexpr std::array<FieldSetter, 4> Fields = {
    [](MatchState& state, int value) { state.blueScore = value; },
    [](MatchState& state, int value) { state.redScore = value; },
    [](MatchState& state, int value) { state.currentTime = static_cast<float>(value); },
    [](MatchState& state, int value) { state.waitTimer = static_cast<float>(value); },
};
}  // namespace

void ScoreUpdate::AddConquestPoint(MatchState& state, std::span<const FlagState> flags) {
  if (state.matchType != MatchType::conquest) return;
  int blue = 0;
  int red = 0;
  for (const FlagState& flag : flags) {
    // The fill is signed, 1 for blue and -1 for red; a flag in between counts for neither.
    if (flag.flagFill >= 1.f) ++blue;
    if (flag.flagFill <= -1.f) ++red;
  }
  if (blue > red) ++state.blueScore;
  if (red > blue) ++state.redScore;
}

std::string ScoreUpdate::Write(const MatchState& state, std::span<const FlagState> flags) {
  // Scores 12 and 9 with clocks at 299.6 and 0 give "12*9*300*0".
  std::string text = NumberText::Int(state.blueScore) + "*" + NumberText::Int(state.redScore) + "*" +
                     NumberText::Int(Mathf::RoundToInt(state.currentTime)) + "*" +
                     NumberText::Int(Mathf::RoundToInt(state.waitTimer)) + "\n";
  if (state.matchType == MatchType::conquest) text += FlagFills::Write(flags);
  return text;
}

ScoreUpdate::Applied ScoreUpdate::Apply(std::string_view text, MatchState& state, std::span<FlagState> flags,
                                        bool isServer) {
  if (isServer || !state.setupMatch) return Applied::ignored;
  const std::vector<std::string> lines = StringUtil::Split(text, '\n');
  const std::vector<std::string> fields = StringUtil::Split(lines[0], '*');
  // Only the first four fields are read; further ones are ignored.
  for (size_t i = 0; i < Fields.size(); ++i) {
    const auto value = i < fields.size() ? NumberText::ParseInt(fields[i]) : std::nullopt;
    if (!value) {
      Log::Warning("[GameManager] score update field " + std::to_string(i) +
                   " is missing or not a number, the rest of the text is ignored.");
      return Applied::stopped;
    }
    Fields[i](state, *value);
  }
  // A second line without "*" is skipped and still counts as whole. A bad flag line reports
  // stopped although all four numbers are already set.
  if (lines.size() >= 2 && StringUtil::Contains(lines[1], '*') && !FlagFills::Apply(lines[1], flags))
    return Applied::stopped;
  return Applied::whole;
}
