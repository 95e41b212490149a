#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The chat's texts and tests as plain functions: the owner's filter, the escape that keeps
// a player's tags from being read as rich text, the words of a command line and the lines
// the host and the sender's own copy answer with.
struct ChatRules {
  // The field stays locked this long after a line with a filtered word, and after any line.
  static constexpr float FILTERED_COOL_DOWN = 60.f;
  static constexpr float SENT_COOL_DOWN = 1.f;
  // The host relays this many lines a second from one player.
  static constexpr int MAX_LINES_PER_SECOND = 2;
  // More wrong admin codes than this from one address or device, and the sender is kicked.
  static constexpr int MAX_CODE_TRIES = 5;
  static constexpr float MIN_TIMESCALE = 0.1f;
  static constexpr float MAX_TIMESCALE = 2.f;
  // A player may start a vote kick after this long on the server.
  static constexpr float VOTEKICK_AFTER = 60.f;
  static constexpr std::string_view RAW = "(raw)";
  static constexpr std::string_view WRONG_COMMAND = "/wrong command";
  static constexpr std::string_view PLAYER_NOT_FOUND = "/player not found";
  static constexpr std::string_view TOO_FAST = "/chat too fast";

  // The typed text holds one of the filter's words, in any letter case.
  static bool IsOffensive(std::string_view text);
  // The text shown as written: every "<" is followed by an invisible zero-width space, so no
  // tag in it reads as rich text.
  static std::string EscapeTags(std::string_view text);

  // The n-th word (from 0) of the line split at every blank; empty when it has fewer.
  static std::string Word(std::string_view line, size_t n);
  static size_t WordCount(std::string_view line);
  // A line of more than two characters whose text after the "/" reads as a 32-bit integer
  // (blanks around it and a sign allowed): a typed admin code.
  static std::optional<int32_t> AdminCode(std::string_view line);
  // The reason of a ban or a kick: "none." for fewer than three words; otherwise what follows
  // the first occurrence of the id word, its first character dropped, cut at the first ":".
  static std::string Reason(std::string_view line, std::string_view idWord);
  // The time scale a "/timescale" line asks for: finite, from 0.1 to 2; none otherwise.
  static std::optional<float> Timescale(std::string_view line);
  static std::string TimescaleLine(std::string_view sender, float timescale);
  // The seconds to wait before a vote kick, as a plain number.
  static std::string VoteKickWait(float serverLifeTime);

  // The notices only the sender sees.
  static std::string Notice(std::string_view text);
  // The notice of a reply that asks nothing of the sender's device (inspection, admin code,
  // wrong command, missing player, early vote kick, chat too fast); none for other lines.
  static std::optional<std::string> ReplyNotice(std::string_view line);
  // "You have enabled ..." or "disabled".
  static std::string ToggleNotice(bool enabled, std::string_view what);
};
