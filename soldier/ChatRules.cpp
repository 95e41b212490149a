/*
 * Reads typed chat lines and builds the texts shown in answer, without keeping any state: a result
 * depends only on the arguments and the constants of ChatRules. Command lines are taken apart at
 * blanks and replies at colons, and a missing piece comes back as an empty string or as none
 * rather than as an error. Lines meant for the sender alone go through Notice, which gives them
 * one common look.
 */
#include "soldier/ChatRules.h"

#include <array>
#include <cmath>

#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"

namespace {
// The filter's words; a typed line that contains one is never sent.
constexpr std::array<std::string_view, 11> FILTERED = {"fuck",  "shit",     "bitch",  "cunt",  "asshole", "bastard",
                                                       "dickhead", "wanker", "whore", "slut", "twat"};
constexpr std::string_view ZERO_WIDTH_SPACE = "\u200B";

std::vector<std::string> Words(std::string_view line) { return StringUtil::Split(line, ' '); }

// The n-th field (from 0) of the line split at ":"; none when it has fewer.
std::optional<std::string> Field(std::string_view line, size_t n) {
  const std::vector<std::string> fields = StringUtil::Split(line, ':');
  if (n >= fields.size()) return std::nullopt;
  return fields[n];
}
}  // namespace

// The text is lowered before the search, so the entries of FILTERED must be lower case to match.
// It is a substring search: a filtered word inside a longer one counts too.
bool ChatRules::IsOffensive(std::string_view text) {
  const std::string lower = StringUtil::ToLower(text);
  for (const std::string_view word : FILTERED)
    if (StringUtil::Contains(lower, word)) return true;
  return false;
}

std::string ChatRules::EscapeTags(std::string_view text) {
  return StringUtil::Replace(text, "<", "<" + std::string(ZERO_WIDTH_SPACE));
}

std::string ChatRules::Word(std::string_view line, size_t n) {
  const std::vector<std::string> words = Words(line);
  return n < words.size() ? words[n] : std::string();
}

size_t ChatRules::WordCount(std::string_view line) { return Words(line).size(); }

std::optional<int32_t> ChatRules::AdminCode(std::string_view line) {
  // The length test refuses a single digit: "/7" has two characters and is no code, while "/42"
  // gives 42.
  if (line.size() <= 2 || !line.starts_with('/')) return std::nullopt;
  return NumberText::ParseInt(line.substr(1));
}

// With the id word "12", "/kick 12 spamming: now" leaves " spamming: now" after the id, loses the
// blank and is cut at the colon, giving "spamming". Without a colon the whole rest is kept.
std::string ChatRules::Reason(std::string_view line, std::string_view idWord) {
  if (WordCount(line) < 3) return "none.";
  const size_t at = line.find(idWord);
  if (at == std::string_view::npos) return "none.";
  std::string_view rest = line.substr(at + idWord.size());
  // Removing a prefix from an empty view is undefined, and the rest is empty when the id word ends
  // the line.
  if (!rest.empty()) rest.remove_prefix(1);
  return std::string(rest.substr(0, rest.find(':')));
}

std::optional<float> ChatRules::Timescale(std::string_view line) {
  const std::optional<float> scale = NumberText::ParseFloat(Word(line, 1));
  // NaN compares false with both limits and would pass the range tests, hence the separate test
  // for a finite value.
  if (!scale || !std::isfinite(*scale) || *scale < MIN_TIMESCALE || *scale > MAX_TIMESCALE) return std::nullopt;
  return scale;
}

std::string ChatRules::TimescaleLine(std::string_view sender, float timescale) {
  return std::string(RAW) + std::string(sender) + "<i><color=orange> changed timescale to " +
         NumberText::Fixed(timescale, 1) + "x</color></i>";
}

// After 45 s on the server the wait is 15. From 60 s on the result is zero or negative, so it only
// means something before that limit.
std::string ChatRules::VoteKickWait(float serverLifeTime) { return NumberText::Shortest(VOTEKICK_AFTER - serverLifeTime); }

std::string ChatRules::Notice(std::string_view text) { return "<i><color=orange>" + std::string(text) + "</color></i>"; }

std::optional<std::string> ChatRules::ReplyNotice(std::string_view line) {
  if (StringUtil::Contains(line, "/inspect")) {
    // The name is the third field: "a:/inspect:Bob" gives "Inspecting Bob".
    const std::optional<std::string> name = Field(line, 2);
    return Notice(StringUtil::Contains(line, ':') ? "Inspecting " + name.value_or("") : "Entity not found.");
  }
  if (StringUtil::Contains(line, "admin password"))
    return Notice(StringUtil::Contains(line, "correct") ? "You got admin." : "Wrong admin code.");
  if (line == WRONG_COMMAND) return Notice("Wrong command.");
  if (line == PLAYER_NOT_FOUND) return Notice("Player not found.");
  if (line == TOO_FAST) return Notice("You are sending messages too fast.");
  // The colon in "failed:" ensures that field 1 exists: "/votekick failed:15" becomes "Wait 15
  // secs."
  if (StringUtil::Contains(line, "/votekick ") && StringUtil::Contains(line, "failed:"))
    return Notice("Wait " + Field(line, 1).value_or("") + " secs.");
  return std::nullopt;
}

std::string ChatRules::ToggleNotice(bool enabled, std::string_view what) {
  return Notice(std::string("You have ") + (enabled ? "enabled " : "disabled ") + std::string(what) + ".");
}
