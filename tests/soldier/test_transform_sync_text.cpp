// The soldier's transform text: its exact form, what reads and what does not, what a host
// lets through, and when the owner sends it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "soldier/TransformSyncText.h"

namespace {
// Follows the transform text from writing to sending, without a scene or a network. Write rounds
// and joins seven fields with stars, and Read takes them back or returns nothing. Refusal compares
// a parsed text with the limits a host sets and gives a reason if it is out of bounds.
// TransformSyncCadence is fed frame times and says on which frames the owner sends.
TEST(TransformSyncText, IsWrittenRoundedHalfToEvenInItsShortestForm) {
  EXPECT_EQ(TransformSyncText::Write({10.04f, 3.f, -7.96f}, 90.f, -12.4f, Vector3::zero, 0, 2, 0),
            "10,3,-8*90*-12*0,0,0*0*2*0");
  // Ties go to the even digit: 12.25 becomes 12.2 but 12.75 becomes 12.8, and 180.5 becomes 180
  // but 181.5 becomes 182.
  EXPECT_EQ(TransformSyncText::Write({12.25f, 12.75f, 12.f}, 180.5f, 181.5f, {0.5f, -3.25f, 0.f}, 1, 4, 2),
            "12.2,12.8,12*180*182*0.5,-3.2,0*1*4*2");
}

TEST(TransformSyncText, ReadsAllSevenFieldsOrNothing) {
  const auto sync = TransformSyncText::Read("10,3,-8*90*-12*0.5,-0,0*1*4*2");
  ASSERT_TRUE(sync);
  EXPECT_EQ(sync->position, Vector3(10.f, 3.f, -8.f));
  EXPECT_EQ(sync->yaw, 90);
  EXPECT_EQ(sync->pitch, -12);
  EXPECT_EQ(sync->velocity, Vector3(0.5f, 0.f, 0.f)) << "a negative zero reads";
  EXPECT_EQ(sync->inventoryType, 1);
  EXPECT_EQ(sync->weaponID, 4);
  EXPECT_EQ(sync->stance, 2);
  EXPECT_TRUE(TransformSyncText::Read("1,2,3*-0*0*0,0,0*0*0*0")) << "a whole -0";

  // Covers too few and too many fields, a position of two numbers, a fractional yaw, nan, inf, a
  // letter, an empty last field, an empty text and bare stars.
  for (const char* bad : {"10,3,-8*90*-12*0,0,0*0*2", "10,3,-8*90*-12*0,0,0*0*2*0*1", "10,3*90*-12*0,0,0*0*2*0",
                          "10,3,-8*90.5*-12*0,0,0*0*2*0", "nan,3,-8*90*-12*0,0,0*0*2*0", "10,3,-8*90*x*0,0,0*0*2*0",
                          "10,3,-8*90*-12*0,inf,0*0*2*0", "10,3,-8*90*-12*0,0,0*0*2*", "", "***" "***"})
    EXPECT_FALSE(TransformSyncText::Read(bad)) << bad;
}

TEST(TransformSyncText, AHostRelaysOnlyPlacesAroundThePlayAreaAndItemsTheLibraryHolds) {
  TransformSyncText::Limits limits;
  // The area reaches 200 m from the centre along x and z; with the margin the limit is 250, so 240
  // passes and 260 does not.
  limits.playArea = Bounds(Vector3::zero, Vector3(400.f, 100.f, 400.f));
  limits.ceiling = 10000.f;
  limits.weaponCount = 15;
  limits.gadgetCount = 5;
  const auto refused = [&](Vector3 at, int kind, int model, int stance) {
    TransformSyncText sync;
    sync.position = at;
    sync.inventoryType = kind;
    sync.weaponID = model;
    sync.stance = stance;
    return sync.Refusal(limits).has_value();
  };
  EXPECT_FALSE(refused({240.f, 5.f, -240.f}, 0, 14, 2)) << "inside the 50 m margin";
  EXPECT_FALSE(refused({0.f, 10000.f, 0.f}, 0, 0, 0)) << "a body waiting in the lobby";
  EXPECT_TRUE(refused({260.f, 5.f, 0.f}, 0, 0, 0));
  EXPECT_TRUE(refused({0.f, 5.f, -10000.f}, 0, 0, 0)) << "10 km away";
  EXPECT_TRUE(refused({0.f, -200.f, 0.f}, 0, 0, 0));
  EXPECT_TRUE(refused({0.f, 10100.f, 0.f}, 0, 0, 0));
  EXPECT_TRUE(refused({0.f, 5.f, 0.f}, 99, 0, 0)) << "item kind 99";
  // Ids start at 0, so 15 weapons end at 14 and 5 gadgets end at 4.
  EXPECT_TRUE(refused({0.f, 5.f, 0.f}, 0, 15, 0));
  EXPECT_TRUE(refused({0.f, 5.f, 0.f}, 1, 5, 0));
  EXPECT_FALSE(refused({0.f, 5.f, 0.f}, 2, 14, 0)) << "a grenade keeps the model held before";
  EXPECT_TRUE(refused({0.f, 5.f, 0.f}, 0, -1, 0));
  EXPECT_TRUE(refused({0.f, 5.f, 0.f}, 0, 0, 3));
  EXPECT_TRUE(refused({0.f, 5.f, 0.f}, 0, 0, -1));
}

TEST(TransformSyncText, TheOwnerSendsASecondAfterItsStartThenAtItsRate) {
  TransformSyncCadence cadence;
  // Frames of 1/64 s add up exactly, so the second ends on frame 64.
  constexpr float frame = 1.f / 64.f;
  std::vector<int> sends;
  for (int i = 1; i <= 200; ++i) {
    // Frame 140 lies inside an interval begun at 130. The send still comes at 152, so the new rate
    // applies from the next interval on; at 10 per second it would have been due at 137.
    if (i == 140) cadence.rate = 10.f;  // the first echo came back
    if (cadence.Tick(frame)) sends.push_back(i);
  }
  // The gap stays at 22 frames although 1/3 s is 21.33, so the excess of one interval is not
  // carried into the next.
  const std::vector<int> expected = {64, 86, 108, 130, 152, 159, 166, 173, 180, 187, 194};
  EXPECT_EQ(sends, expected) << "at 1 s, then 1/3 s rounded up to 22 frames, then 1/10 s rounded up to 7";
}
}  // namespace
