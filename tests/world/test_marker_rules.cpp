/*
 * Pins the numbers behind the markers drawn over the view: their size, opacity, colour, and where
 * they go when their target is out of sight. The rules are static functions of plain values, so no
 * scene or engine is started and the tests share no state. Several cases sit on both sides of a
 * threshold to fix which side the limit itself belongs to.
 */
#include <gtest/gtest.h>

#include "world/MarkerRules.h"

namespace {
TEST(MarkerRules, TheUiScaleStepsWithTheScreensHeight) {
  struct Case {
    int height;
    float scale;
  } cases[] = {{720, 0.5f}, {1080, 0.5f}, {1279, 0.5f}, {1280, 1.f}, {1440, 1.f}, {2559, 1.f}, {2560, 2.f},
               {2960, 2.f}, {5000, 2.f}};
  // The steps are at 1280 and 2560, and both limits belong to the larger scale: 1279 gives 0.5 but
  // 1280 gives 1.
  for (const Case& c : cases) EXPECT_EQ(MarkerRules::UiScale(c.height), c.scale) << c.height;
}

TEST(MarkerRules, APointFarOffTheViewIsParkedOffTheLeftEdgeAtItsHeight) {
  EXPECT_EQ(MarkerRules::ParkOffView({300, 200, 50}, 45.f, 720), Vector3(300, 200, 50)) << "45 degrees still shows";
  EXPECT_EQ(MarkerRules::ParkOffView({300, 200, -50}, 170.f, 720), Vector3(-500, 200, 0)) << "behind the camera";
  // A parked point keeps only its height, held within 0 and the screen's height: 1900 becomes 720
  // here, and -40 becomes 0 below.
  EXPECT_EQ(MarkerRules::ParkOffView({300, 1900, 50}, 60.f, 720), Vector3(-500, 720, 0));
  EXPECT_EQ(MarkerRules::ParkOffView({300, -40, 50}, 60.f, 720), Vector3(-500, 0, 0));
}

TEST(MarkerRules, ADeployedPlayerSeesNearFlagsLargerAndClearer) {
  const float u = 1.f;
  const MarkerRules::Look near = MarkerRules::FlagLook(u, 50.f, true, true);
  EXPECT_FLOAT_EQ(near.scale, 1.5f * 0.5f);
  EXPECT_FLOAT_EQ(near.alpha, 0.7f);
  const MarkerRules::Look far = MarkerRules::FlagLook(u, 300.f, true, false);
  EXPECT_FLOAT_EQ(far.scale, 1.5f * 0.2f);
  EXPECT_FLOAT_EQ(far.alpha, 0.4f);
  EXPECT_EQ(MarkerRules::FlagLook(u, 50.f, false, true).alpha, 0.8f) << "choosing where to deploy";
  EXPECT_EQ(MarkerRules::FlagLook(u, 50.f, false, false).alpha, 0.f) << "on the way to a deploy";
  EXPECT_EQ(MarkerRules::FlagLook(u, 50.f, false, false).scale, u);
}

TEST(MarkerRules, TheEnemyBaseShowsFaintlyWhileChoosingAndNoBaseWhileDeploying) {
  EXPECT_EQ(MarkerRules::BaseLook(0.5f, true, true).alpha, 1.f);
  EXPECT_EQ(MarkerRules::BaseLook(0.5f, false, true).alpha, 0.25f);
  EXPECT_EQ(MarkerRules::BaseLook(0.5f, true, false).alpha, 0.f);
  EXPECT_FLOAT_EQ(MarkerRules::BaseLook(0.5f, true, true).scale, 0.7f);
  EXPECT_EQ(MarkerRules::BadgeBeside(639.f, 1280).badge, Vector2(90, 0)) << "left of the middle";
  EXPECT_EQ(MarkerRules::BadgeBeside(639.f, 1280).lineAngle, 90.f);
  // The middle itself counts as the right half: 640 of 1280 puts the badge at -90, while 639 puts
  // it at +90.
  const MarkerRules::Badge right = MarkerRules::BadgeBeside(640.f, 1280);
  EXPECT_EQ(right.badge, Vector2(-90, 0));
  EXPECT_EQ(right.count, Vector2(-60, 0));
  EXPECT_EQ(right.lineAngle, -90.f);
}

TEST(MarkerRules, AFlagBeingTakenBlinksInItsTakersColourAndAHeldOneTurnsSteadilyToIt) {
  const Color red(1, 0.2f, 0.2f, 1), blue(0.2f, 0.3f, 1, 1);
  EXPECT_EQ(MarkerRules::PingPong(0.f), 0.f);
  EXPECT_FLOAT_EQ(MarkerRules::PingPong(0.25f), 0.5f);
  // One pulse lasts a second and peaks halfway, so 10.5 is at the top again.
  EXPECT_FLOAT_EQ(MarkerRules::PingPong(10.5f), 1.f);
  EXPECT_EQ(MarkerRules::FillColor(Color::black, 0.4f, red, blue, 1.f, 0.1f), blue) << "at the pulse's top";
  // The sign picks the taker, negative for red, and a pulse of 0 shows pure grey whichever side it
  // is.
  EXPECT_EQ(MarkerRules::FillColor(Color::black, -0.4f, red, blue, 0.f, 0.1f), MarkerRules::BLINK_GREY);
  EXPECT_EQ(MarkerRules::FillColor(Color::black, 0.f, red, blue, 1.f, 0.1f), Color::white) << "nobody's";
  // At a full 1 the pulse of 0.3 has no effect; half of blue (0.2, 0.3, 1, 1) is added for a step
  // of 0.5.
  const Color halfway = MarkerRules::FillColor(Color(0, 0, 0, 0), 1.f, red, blue, 0.3f, 0.5f);
  EXPECT_EQ(halfway, Color(0.1f, 0.15f, 0.5f, 0.5f)) << "a held flag moves toward the holder by the frame time";
  EXPECT_EQ(MarkerRules::HolderColor(1.f, red, blue), blue);
  EXPECT_EQ(MarkerRules::HolderColor(-1.f, red, blue), red);
  // Only the full value counts as held, so 0.99 is still grey.
  EXPECT_EQ(MarkerRules::HolderColor(0.99f, red, blue), MarkerRules::UNHELD_GREY);
}
}  // namespace
