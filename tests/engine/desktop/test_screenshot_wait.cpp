#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/desktop/ScreenshotWait.h"

namespace {
// The frames, of these lengths, until the picture is due; -1 when it never was.
int FramesUntilDue(ScreenshotWait& wait, const std::vector<float>& frames) {
  for (size_t i = 0; i < frames.size(); ++i)
    if (wait.Frame(frames[i])) return static_cast<int>(i);
  return -1;
}

TEST(ScreenshotWait, CountsFromTheFrameThatFindsItReady) {
  bool ready = false;
  ScreenshotWait wait([&] { return ready; }, 0.5f);
  // However long the loading takes, nothing is due and nothing is counted.
  EXPECT_EQ(FramesUntilDue(wait, std::vector<float>(20, 0.25f)), -1);
  EXPECT_FALSE(wait.counting());
  ready = true;
  // The ready frame starts the count; five frames of 0.1 s make the half second.
  EXPECT_EQ(FramesUntilDue(wait, std::vector<float>(10, 0.1f)), 5);
  EXPECT_TRUE(wait.counting());
}

TEST(ScreenshotWait, AStalledFrameCountsAsTheLongestGameFrame) {
  // A busy machine's frames of 5 s each still take the frames the game would have had.
  ScreenshotWait wait(nullptr, 1.f);
  const int framesPerSecond = static_cast<int>(1.f / Time::maximumDeltaTime + 0.5f);
  EXPECT_EQ(FramesUntilDue(wait, std::vector<float>(10, 5.f)), framesPerSecond);
}

TEST(ScreenshotWait, NoWaitTakesTheReadyFrameItself) {
  ScreenshotWait wait([] { return true; }, 0.f);
  EXPECT_TRUE(wait.Frame(0.01f));
}
}  // namespace
