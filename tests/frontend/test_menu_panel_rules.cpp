/*
 * Checks the plain calculations behind the menu's panels, mostly without any scene: mixer levels,
 * frame rate and resolution steps, the connecting banner and the text beside a slider. Each call
 * gets its inputs directly, and the banner takes its timer as an argument and returns the next
 * one. Only the slider text needs an engine and a component.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "frontend/GetSliderStat.h"
#include "frontend/MenuPanelRules.h"

namespace {
// The level is 20 * ln(volume / 100), with the volume held between 1 and 100. 50 gives 20 *
// ln(0.5) = -13.86, while 0 and 0.5 both count as 1 and give -92.10.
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

namespace {
TEST(MenuPanelRules, TheConnectingBannerWalksItsSymbolThroughTheWord) {
  struct Case {
    float timer;
    const char* banner;
  };
  // One frame of 0.05 s moves the symbol half a letter.
  const Case cases[] = {{0.f, "*CONNECTING..."}, {0.5f, "C*ONNECTING..."}, {5.f, "CONNE*CTING..."},
                        {12.4f, "CONNECTING..*."}, {12.5f, "CONNECTING...*"}};
  for (const Case& c : cases) {
    const MenuPanelRules::Banner banner = MenuPanelRules::StepConnectingBanner(c.timer, 0.05f, "*");
    EXPECT_EQ(banner.text, c.banner) << c.timer;
  }
  EXPECT_EQ(MenuPanelRules::StepConnectingBanner(12.5f, 0.05f, "*").timer, 0.f) << "past the word it starts again";
  // The step from -0.5 lands on 0, where the symbol stands at the end and not at the start.
  EXPECT_EQ(MenuPanelRules::StepConnectingBanner(-0.5f, 0.05f, "*").text, "CONNECTING...*") << "at exactly 0";
}

TEST(GetSliderStat, ShowsPercentagesNamesAndScaledNumbers) {
  Engine engine;
  GetSliderStat& stat = *Object::Create("Stat")->AddComponent<GetSliderStat>();
  stat.isPercent = true;
  // A maximum of 1 shows one decimal and does not scale the value, so 0.8 reads 0.8%, not 80%.
  EXPECT_EQ(stat.StatText(0.8f, 1.f), "0.8%");
  EXPECT_EQ(stat.StatText(1.f, 1.f), "1.0%");
  EXPECT_EQ(stat.StatText(25.f, 100.f), "25%");
  stat.isPercent = false;
  stat.isString = true;
  stat.valueNames = {"LOW", "MEDIUM"};
  // The fraction is dropped to pick a name: 1.7 picks index 1.
  EXPECT_EQ(stat.StatText(1.7f, 3.f), "MEDIUM");
  EXPECT_EQ(stat.StatText(3.f, 3.f), "") << "a value without a name shows nothing";
  stat.isString = false;
  stat.multipleValues = 16.f;
  EXPECT_EQ(stat.StatText(2.f, 8.f), "32");
}
}  // namespace
