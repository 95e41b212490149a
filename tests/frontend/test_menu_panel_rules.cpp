#include <gtest/gtest.h>

#include "frontend/MenuPanelRules.h"

namespace {
TEST(MenuPanelRules, VolumesBecomeMixerLevelsThatNeverReachSilence) {
  EXPECT_FLOAT_EQ(MenuPanelRules::MixerLevel(100.f), 0.f);
  EXPECT_NEAR(MenuPanelRules::MixerLevel(50.f), -13.86f, 0.01f);
  EXPECT_NEAR(MenuPanelRules::MixerLevel(0.f), -92.10f, 0.01f);
  EXPECT_NEAR(MenuPanelRules::MixerLevel(0.5f), -92.10f, 0.01f);
  EXPECT_NEAR(MenuPanelRules::MixerLevel(1.5f), -84.0f, 0.1f);
  EXPECT_FLOAT_EQ(MenuPanelRules::MixerLevel(150.f), 0.f);
}

TEST(MenuPanelRules, FrameRateStepsFallBackToFifteen) {
  const int expected[] = {15, 25, 30, 45, 60, 90, 120};
  for (int step = 0; step <= 6; ++step) EXPECT_EQ(MenuPanelRules::FrameRateOfStep(step), expected[step]);
  EXPECT_EQ(MenuPanelRules::FrameRateOfStep(9), 15);
  EXPECT_EQ(MenuPanelRules::FrameRateOfStep(-1), 15);
  EXPECT_EQ(MenuPanelRules::ResolutionPercentOfStep(3), 80);
}
}  // namespace
