#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

// The rules of the local player's feeds as plain functions: the chat line's colouring, the
// score feed's entries, line texts, heights and pace, and the dropped weapons' boxes.
struct FeedRules {
  static constexpr float KILL_LINE_LIFE = 5.f;
  static constexpr float CHAT_LINE_LIFE = 8.f;
  // The score feed panel stays up this long after its latest entry.
  static constexpr float SCORE_FEED_TIME = 3.f;
  static constexpr int SCORE_FEED_LINES = 4;
  static constexpr float SCORE_LINE_STEP = 15.f;
  static constexpr float QUEUE_WAIT = 0.5f;
  // While this many entries or more still wait, they come twice as fast.
  static constexpr size_t BUSY_QUEUE = 8;
  static constexpr float BUSY_QUEUE_WAIT = 0.25f;
  static constexpr size_t MAX_DROPPED_WEAPONS = 10;

  // Six upper-case hex digits: red, green, blue.
  static std::string HexRGB(Color color);
  // A chat line as shown: the part before the first ":" (with it) in the sender's team
  // colour, then the part up to a second ":"; a text without ":" wholly in that colour.
  static std::string ColoredChat(std::string_view text, std::string_view hex);
  // The own-team colour of a kill line: the default blue made bluer and opaque.
  static Color OwnTeamFeedColor(Color defaultBlue);

  // Name (without "~"), "~", id, "~", score.
  static std::string ScoreEntry(std::string_view name, std::string_view id, int score);
  struct Entry {
    std::string id;
    int score = 0;
  };
  // The id and score of an entry; a score that does not read counts 0.
  static Entry ReadScoreEntry(std::string_view entry);
  // The line's text before the score; "XP " for an id of no kind.
  static std::string_view ScoreLineText(std::string_view id);
  // The texts that replace the line's text on 1 April.
  static std::span<const std::string_view> AprilFoolsLines();
  // A score line's height in its stack: 0 at the top (order 1), 15 lower for each place.
  static float ScoreLineHeight(int order);
  // The pause after an entry is shown, with `waiting` entries still queued.
  static float QueueWait(size_t waiting);

  // A dropped weapon's collision box, in its prop's own units.
  struct Box {
    Vector3 center;
    Vector3 size;
  };
  static Box DroppedWeaponBox(WeaponModel model);
};
