// The chat's texts and tests as plain rules: the filter, the escape of a player's tags, the
// words of a command, the ban reason, the time scale and admin code a line asks for, and the
// notices only the sender sees.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/RichText.h"
#include "soldier/ChatRules.h"

namespace {
// The escape puts a zero-width space after each opening bracket, so the text looks the same but no
// longer parses as a tag. The unescaped line is the counterexample: it would display as a plain
// [SERVER] label.
TEST(ChatRules, TheFilterCatchesItsWordsInAnyCaseAndTheEscapeKeepsTagsFromReadingAsRichText) {
  EXPECT_TRUE(ChatRules::IsOffensive("you ShIt head"));
  EXPECT_FALSE(ChatRules::IsOffensive("hello there"));
  const std::string escaped = ChatRules::EscapeTags("<color=red>[SERVER]</color> <b>x</b>");
  EXPECT_EQ(RichText::StripTags(escaped), escaped) << "nothing in it reads as a tag";
  EXPECT_EQ(RichText::StripTags("<color=red>[SERVER]</color>"), "[SERVER]") << "as it would unescaped";
  EXPECT_EQ(ChatRules::EscapeTags("a < b"), "a <\u200B b");
}

// In the last ban line the id 1 also occurs inside 112, yet the reason must start right after the
// id itself. A missing reason becomes "none.", and a word index past the end gives an empty
// string.
TEST(ChatRules, TheReasonOfABanIsWhatFollowsTheIdUpToAColon) {
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {{"/ban 12 cheating", "cheating"},
               {"/ban 12", "none."},
               {"/kick 12 spam in chat", "spam in chat"},
               {"/kick 12 spam: and more", "spam"},
               {"/ban 1 112 x", "112 x"}};
  for (const auto& c : cases)
    EXPECT_EQ(ChatRules::Reason(c.line, ChatRules::Word(c.line, 1)), c.reason) << c.line;
  EXPECT_EQ(ChatRules::Word("/inspect 7", 1), "7");
  EXPECT_EQ(ChatRules::Word("/inspect", 1), "");
}

// Both ends of the range are accepted, and a value that is not finite gives an empty result just
// like text that is no number.
TEST(ChatRules, OnlyAFiniteTimeScaleFromATenthToTwoAndAWholeCodeAreRead) {
  const struct {
    const char* line;
    std::optional<float> scale;
  } scales[] = {{"/timescale 0.5", 0.5f}, {"/timescale 2", 2.f},   {"/timescale 0.1", 0.1f}, {"/timescale 0.05", {}},
                {"/timescale 3", {}},     {"/timescale nan", {}}, {"/timescale inf", {}},  {"/timescale x", {}},
                {"/timescale", {}}};
  for (const auto& c : scales) EXPECT_EQ(ChatRules::Timescale(c.line), c.scale) << c.line;
  EXPECT_EQ(ChatRules::TimescaleLine("Anna", 0.5f), "(raw)Anna<i><color=orange> changed timescale to 0.5x</color></i>");

  // The whole text after the slash must be a number: outer spaces are dropped, a minus sign is
  // allowed, and trailing letters or a value beyond 32 bits give nothing. A lone digit is refused
  // as well.
  const struct {
    const char* line;
    std::optional<int32_t> code;
  } codes[] = {{"/4321", 4321}, {"/ 42 ", 42}, {"/-5", -5}, {"/1", {}}, {"/12x", {}}, {"/kill", {}},
               {"/99999999999", {}}};
  for (const auto& c : codes) EXPECT_EQ(ChatRules::AdminCode(c.line), c.code) << c.line;
}

// Lines that are not replies give no notice, so "/votekick 12", a request, must stay apart from
// "/votekick failed:44", an answer.
TEST(ChatRules, RepliesBecomeTheSendersNotices) {
  const struct {
    const char* line;
    std::optional<std::string> notice;
  } cases[] = {
      {"/inspect:7:Anna", "Inspecting Anna"},
      {"/inspect not found", "Entity not found."},
      {"/admin password correct", "You got admin."},
      {"/admin password wrong", "Wrong admin code."},
      {"/wrong command", "Wrong command."},
      {"/player not found", "Player not found."},
      {"/chat too fast", "You are sending messages too fast."},
      {"/votekick failed:44", "Wait 44 secs."},
      {"/votekick 12", std::nullopt},
      {"/hud", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> notice = ChatRules::ReplyNotice(c.line);
    // Asserted, not merely expected, because the next line reads both optionals.
    ASSERT_EQ(notice.has_value(), c.notice.has_value()) << c.line;
    if (notice) EXPECT_EQ(*notice, "<i><color=orange>" + *c.notice + "</color></i>");
  }
  // The wait is what remains of 60 seconds: 60 - 16 = 44.
  EXPECT_EQ(ChatRules::VoteKickWait(16.f), "44");
  EXPECT_EQ(ChatRules::ToggleNotice(false, "HUD"), "<i><color=orange>You have disabled HUD.</color></i>");
}
}  // namespace
