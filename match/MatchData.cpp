/*
 * Writes the host's match settings as text and reads them back into a client's state. Both
 * directions rely on one fixed field order: Write lists the values, and Apply walks a table of
 * setters that holds the same positions. A setter that fails ends the reading at once. In conquest
 * the flag fills follow on the second line, and `setupMatch` makes a later text a no-op.
 */
#include "match/MatchData.h"

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "match/FlagFills.h"
#include "match/MatchSettings.h"

namespace {
// The line uses two spellings for switches, so each field's setter must compare with the word that
// Write chose for it.
const char* Enabled(bool on) { return on ? "enabled" : "disabled"; }
const char* TrueFalse(bool on) { return on ? "true" : "false"; }

// Each field of the settings line in order; false when a number field does not parse.
using FieldSetter = bool (*)(const std::string& field, MatchState& state);

// Leaves the field untouched when the text is no number; otherwise stores it after passing it
// through Floor.
template <int MatchState::*Field, int (*Floor)(int)>
bool SetInt(const std::string& field, MatchState& state) {
  const auto value = NumberText::ParseInt(field);
  if (!value) return false;
  state.*Field = Floor(*value);
  return true;
}

// For the vehicle limit, which is taken without a floor.
int AsSent(int value) { return value; }

template <bool MatchState::*Field>
bool SetEnabled(const std::string& field, MatchState& state) {
  // Any other text means off, so a switch field cannot fail.
  state.*Field = field == "enabled";
  return true;
}

template <bool MatchState::*Field>
bool SetTrue(const std::string& field, MatchState& state) {
  state.*Field = field == "true";
  return true;
}

// An unknown type keeps the current one and still counts as read, so the remaining fields are
// applied.
bool SetMatchType(const std::string& field, MatchState& state) {
  if (const auto type = ParseMatchType(field)) state.matchType = *type;
  return true;
}

// The same floors as the host's settings, so that a bad host cannot stall a client either.
constexpr std::array<FieldSetter, 12> Fields = {
    SetMatchType,
    SetInt<&MatchState::MAX_TIME, MatchSettings::AtLeastOne>,
    SetInt<&MatchState::MAX_SCORE, MatchSettings::AtLeastOne>,
    SetEnabled<&MatchState::friendlyFire>,
    SetInt<&MatchState::maxPing, MatchSettings::AtLeastOne>,
    SetTrue<&MatchState::allowVotekick>,
    SetTrue<&MatchState::allowFlyCam>,
    SetEnabled<&MatchState::mapDestruction>,
    SetInt<&MatchState::MAX_VEHICLE, AsSent>,
    SetInt<&MatchState::DAMAGE_FACTOR, MatchSettings::NotNegative>,
    SetInt<&MatchState::transformSyncRate, MatchSettings::AtLeastOne>,
    SetTrue<&MatchState::OPTIMIZE_NETWORK>,
};
}  // namespace

std::string MatchData::Write(const MatchState& state, std::span<const FlagState> flags) {
  const std::vector<std::string> fields = {
      EnumName(state.matchType),
      NumberText::Int(state.MAX_TIME),
      NumberText::Int(state.MAX_SCORE),
      Enabled(state.friendlyFire),
      NumberText::Int(state.maxPing),
      TrueFalse(state.allowVotekick),
      TrueFalse(state.allowFlyCam),
      Enabled(state.mapDestruction),
      NumberText::Int(state.MAX_VEHICLE),
      NumberText::Int(state.DAMAGE_FACTOR),
      NumberText::Int(state.transformSyncRate),
      TrueFalse(state.OPTIMIZE_NETWORK),
  };
  std::string text = StringUtil::Join(fields, "*") + "\n";
  if (state.matchType == MatchType::conquest) text += FlagFills::Write(flags);
  return text;
}

MatchData::Applied MatchData::Apply(std::string_view text, MatchState& state, std::span<FlagState> flags) {
  if (state.setupMatch) return Applied::ignored;
  const std::vector<std::string> lines = StringUtil::Split(text, '\n');
  const std::vector<std::string> fields = StringUtil::Split(lines[0], '*');
  // Fields are stored as they are read: a bad fifth field leaves type, time, score and friendly
  // fire already changed. Fields after the twelfth are ignored.
  for (size_t i = 0; i < Fields.size(); ++i) {
    if (i >= fields.size() || !Fields[i](fields[i], state)) {
      Log::Warning("[GameManager] match data field " + std::to_string(i) +
                   " is missing or not a number, the rest of the text is ignored.");
      return Applied::stopped;
    }
  }
  // Set before the flags are read, so a bad flag fill does not undo the set-up.
  state.setupMatch = true;

  // A second line without a "*" holds no flag entries and is skipped without an error.
  if (fields[0] == "conquest" && lines.size() >= 2 && StringUtil::Contains(lines[1], '*') &&
      !FlagFills::Apply(lines[1], flags))
    return Applied::stopped;

  Log::Info("[GameManager] updated match data >> type: " + fields[0] + " time: " + NumberText::Int(state.MAX_TIME) +
            "MINS  score: " + NumberText::Int(state.MAX_SCORE) + " veh: " + NumberText::Int(state.MAX_VEHICLE) +
            " dmgFac: " + NumberText::Int(state.DAMAGE_FACTOR));
  return Applied::whole;
}
