/*
 * Checks how FloodGuard judges incoming messages against a message budget and a byte budget. Each
 * test builds a guard with the same small limits at time zero and hands it sizes and times
 * directly, so no real clock or network is involved. The verdicts depend on what was admitted
 * earlier, so the order of the calls within a test matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/net/FloodGuard.h"

namespace {
using Verdict = FloodGuard::Verdict;

// Low limits that can be worked out by hand: five messages at once, then one more every 0.1 s, and
// 1000 bytes. The third flooding window in a row disconnects.
FloodProtection SmallBudget() {
  FloodProtection limits;
  limits.messagesPerSecond = 10.f;
  limits.burstMessages = 5.f;
  limits.bytesPerSecond = 1000.f;
  limits.burstBytes = 1000.f;
  limits.windowSeconds = 1.f;
  limits.floodingWindowsToDisconnect = 3;
  return limits;
}

// The messages share one instant, so nothing refills between them. At 10 bytes each, five accepted
// ones use 50 of 1000 bytes, which leaves the message budget as the one that decides.
std::vector<Verdict> Send(FloodGuard& guard, int count, double at, size_t bytes = 10) {
  std::vector<Verdict> verdicts;
  for (int i = 0; i < count; ++i) verdicts.push_back(guard.Admit(bytes, at));
  return verdicts;
}

TEST(FloodGuard, ABurstPassesThenDropsAreReportedOncePerWindow) {
  FloodGuard guard(SmallBudget(), 0.0);
  // The later batch at 0.5 s is still in this one-second window, so its drop is a plain Drop and
  // not a second DropFirstInWindow.
  const auto verdicts = Send(guard, 8, 0.0);
  EXPECT_EQ(verdicts,
            (std::vector<Verdict>{Verdict::Accept, Verdict::Accept, Verdict::Accept, Verdict::Accept, Verdict::Accept,
                                  Verdict::DropFirstInWindow, Verdict::Drop, Verdict::Drop}));
  // Half a second refills five messages at 10 a second.
  EXPECT_EQ(Send(guard, 6, 0.5), (std::vector<Verdict>{Verdict::Accept, Verdict::Accept, Verdict::Accept,
                                                       Verdict::Accept, Verdict::Accept, Verdict::Drop}));
}

TEST(FloodGuard, BytesHaveABudgetOfTheirOwn) {
  FloodGuard guard(SmallBudget(), 0.0);
  EXPECT_EQ(guard.Admit(900, 0.0), Verdict::Accept);
  EXPECT_EQ(guard.Admit(200, 0.0), Verdict::DropFirstInWindow) << "one message, but over the bytes left";
  // After 100 s the budget is full again, but it is capped at 1000, so 1001 bytes cannot pass
  // however long the wait.
  EXPECT_EQ(guard.Admit(1001, 100.0), Verdict::DropFirstInWindow) << "larger than the whole byte burst";
}

TEST(FloodGuard, KeepsFloodingForSeveralWindowsAndIsDisconnected) {
  FloodGuard guard(SmallBudget(), 0.0);
  Send(guard, 100, 0.0);
  Send(guard, 100, 1.0);
  // A second refills ten messages, capped at the burst of five, so indexes 0 to 4 pass and 5 is
  // the first drop.
  const auto third = Send(guard, 100, 2.0);
  EXPECT_EQ(third[4], Verdict::Accept);
  EXPECT_EQ(third[5], Verdict::Disconnect) << "the first drop of the third flooding window in a row";
}

TEST(FloodGuard, AQuietWindowForgivesEarlierFlooding) {
  FloodGuard guard(SmallBudget(), 0.0);
  Send(guard, 100, 0.0);
  Send(guard, 100, 1.0);
  // This single message is within budget and breaks the run after two flooding windows, one short
  // of the limit, so the flood at 3.0 s starts a new count.
  Send(guard, 1, 2.5);
  const auto later = Send(guard, 100, 3.0);
  for (Verdict verdict : later) EXPECT_NE(verdict, Verdict::Disconnect);
}

TEST(FloodGuard, TheBudgetRunsOnTheHostClockSoNothingSentResetsIt) {
  FloodGuard guard(SmallBudget(), 0.0);
  Send(guard, 5, 0.0);
  // Any number of messages at the same instant, of any kind, buy nothing back.
  for (int i = 0; i < 50; ++i) EXPECT_NE(guard.Admit(0, 0.0), Verdict::Accept);
  EXPECT_EQ(guard.Admit(10, 0.1), Verdict::Accept) << "0.1 s refills one message";
  // The one refilled message was spent by the line above at the same instant.
  EXPECT_NE(guard.Admit(10, 0.1), Verdict::Accept);
}
}  // namespace
