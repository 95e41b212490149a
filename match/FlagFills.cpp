/*
 * Writes flag fills as text and applies such text to a flag list, matching by name so that the
 * order of entries need not match the list.
 */
#include "match/FlagFills.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"

std::string FlagFills::Write(std::span<const FlagState> flags) {
  std::string text;
  for (const FlagState& flag : flags) {
    text += flag.name;
    text += ':';
    text += NumberText::Fixed(flag.flagFill, 1);
    text += '*';
  }
  return text;
}

bool FlagFills::Apply(std::string_view entries, std::span<FlagState> flags) {
  const std::vector<std::string> parts = StringUtil::Split(entries, '*');
  for (FlagState& flag : flags) {
    // There is no break after a match, which is how a later entry for the same flag overrides an
    // earlier one.
    for (const std::string& part : parts) {
      const std::vector<std::string> pair = StringUtil::Split(part, ':');
      if (pair[0] != flag.name) continue;
      const auto fill = pair.size() >= 2 ? NumberText::ParseFloat(pair[1]) : std::nullopt;
      if (!fill) {
        Log::Warning("[GameManager] bad fill for flag " + flag.name + ", the rest of the text is ignored.");
        // Flags handled before this one keep their new fills; nothing is rolled back.
        return false;
      }
      flag.flagFill = *fill;
    }
  }
  return true;
}
