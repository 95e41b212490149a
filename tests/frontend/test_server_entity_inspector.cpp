// The cheat inspector's rules: scores, the analytics details and line, the camera offsets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ServerEntityInspector.h"

namespace {
using Inspector = ServerEntityInspector;
using B = ServerEntityInspector::EntityBehaviour;

// Goes through AddBehaviour instead of filling the list directly, so records built here follow the
// same rule against repeats.
Inspector::EntityInspect RecordWith(std::initializer_list<B> behaviours) {
  Inspector::EntityInspect record;
  for (const B behaviour : behaviours) record.AddBehaviour(behaviour);
  return record;
}

TEST(CheatInspectorRules, ScoresReachTheBanLimitOnlyForTheRightBehaviours) {
  struct Case {
    std::vector<B> behaviours;
    int score;
  };
  // Network_Spam scores 5 and stays below the limit, while Mass_Kill reaches it alone with 10.
  // None adds nothing to the two dead-player behaviours beside it, which come to 10 together.
  const std::vector<Case> cases = {
      {{}, 0},
      {{B::Fly_Hack, B::Speed_Hack}, 10},
      {{B::Network_Spam}, 5},
      {{B::Mass_Kill}, 10},
      {{B::None, B::Dead_Shooting, B::Dead_Grenading}, 10},
      {{B::Bad_Device_ID, B::Chat_Spam}, 15},
  };
  for (const Case& c : cases) {
    Inspector::EntityInspect record;
    for (const B behaviour : c.behaviours) record.AddBehaviour(behaviour);
    EXPECT_EQ(record.GetCheatScore(), c.score) << c.behaviours.size() << " behaviours";
    // Ties the limit to the table: scores of 0 and 5 must stay under BAN_SCORE, 10 and 15 must
    // reach it.
    EXPECT_EQ(record.GetCheatScore() >= Inspector::BAN_SCORE, c.score >= 10);
  }
}

TEST(CheatInspectorRules, EachBehaviourIsRecordedAndScoredOnce) {
  // Four additions of 5 points each would make 20. The repeats are ignored, which leaves 10, and
  // the list keeps the order in which the behaviours were first seen.
  Inspector::EntityInspect record = RecordWith({B::Network_Spam, B::Fly_Hack, B::Network_Spam});
  record.AddBehaviour(B::Fly_Hack);
  EXPECT_EQ(record.behaviours, (std::vector<B>{B::Network_Spam, B::Fly_Hack}));
  EXPECT_EQ(record.GetCheatScore(), 10);
}

TEST(CheatInspectorRules, DetailsNameEachBehaviourWithWhatItMeasured) {
  Inspector::EntityInspect record = RecordWith({B::Fly_Hack, B::Speed_Hack});
  // Height and speed are kept on the record, while the other measurements come from the player's
  // counters.
  record.flyHeight = 30;
  record.speed = 55;
  // No two counters share a value, so a detail that read the wrong counter would print a different
  // number.
  const Inspector::PlayerCounters counters{.deviceID = "abcdef",
                                           .networkRate = 41,
                                           .heartBeatRate = 7,
                                           .killRate = 12,
                                           .damageRate = 30,
                                           .bulletDamageCount = 3,
                                           .bulletsFired = 200,
                                           .grenadesThrown = 6,
                                           .explosiveRate = 8,
                                           .chatRate = 9};
  // The details follow the order of recording and are joined by hyphens.
  EXPECT_EQ(Inspector::Details(record, counters), "Fly_Hack(30)-Speed_Hack(55)");

  struct Case {
    B behaviour;
    std::string deviceID;
    std::string detail;
  };
  // A device id longer than four characters is cut to four and followed by its full length, so
  // "abcdef" gives abcd.. and 6. One of exactly four is shown whole, and an empty one as null. The
  // two dead-player behaviours and None have no measurement and show just their name.
  const std::vector<Case> cases = {
      {B::Bad_Device_ID, "abcdef", "Bad_Device_ID(abcd..)(6)"},
      {B::Bad_Device_ID, "abc", "Bad_Device_ID(abc)"},
      {B::Bad_Device_ID, "abcd", "Bad_Device_ID(abcd)"},
      {B::Bad_Device_ID, "", "Bad_Device_ID(null)"},
      {B::Network_Spam, "", "Network_Spam(41)"},
      {B::Latency_Spam, "", "Latency_Spam(7)"},
      {B::Mass_Kill, "", "Mass_Kill(12)"},
      {B::Mass_Damage, "", "Mass_Damage(30)"},
      {B::Damage_Hack, "", "Damage_Hack(3)"},
      {B::Ammo_Hack, "", "Ammo_Hack(200)"},
      {B::Grenade_Hack, "", "Grenade_Hack(6)"},
      {B::Explosive_Spam, "", "Explosive_Spam(8)"},
      {B::Chat_Spam, "", "Chat_Spam(9)"},
      {B::Dead_Shooting, "", "Dead_Shooting"},
      {B::Dead_Grenading, "", "Dead_Grenading"},
      {B::None, "", "None"},
  };
  for (const Case& c : cases) {
    // A copy for each case, so that its device id does not carry over to the next one.
    Inspector::PlayerCounters with = counters;
    with.deviceID = c.deviceID;
    EXPECT_EQ(Inspector::BehaviourDetail(c.behaviour, record, with), c.detail);
  }
}

TEST(CheatInspectorRules, AnAnalyticsLineShowsIdNameScoreAndDetails) {
  EXPECT_EQ(Inspector::AnalyticsLine(41, "Rook", 10, "Fly_Hack(30)-Speed_Hack(55)"),
            " - [<color=orange>41</color>] Rook [<color=red>10</color>][<color=red>Fly_Hack(30)-Speed_Hack(55)</color>]");
}

TEST(CheatInspectorRules, TheCameraOffsetWrapsRoundTheFourViews) {
  struct Case {
    int index;
    int wrapped;
    Vector3 offset;
  };
  // This is not a remainder: 5 goes to 0 and not to 1, because any index past the last view starts
  // again at the first. Likewise any negative index goes to the last view, so -7 gives 3.
  const std::vector<Case> cases = {{0, 0, {10, 5, 0}},  {1, 1, {0, 5, 10}}, {2, 2, {-10, 5, 0}},
                                   {3, 3, {0, 5, -10}}, {4, 0, {10, 5, 0}}, {5, 0, {10, 5, 0}},
                                   {-1, 3, {0, 5, -10}}, {-7, 3, {0, 5, -10}}};
  for (const Case& c : cases) {
    Inspector inspector_values;
    inspector_values.curInspectRotOffset = c.index;
    // The getter also writes the corrected index back, so the offset is read before the index is
    // checked, and each case needs an inspector of its own.
    EXPECT_EQ(inspector_values.GetInspectRotOffset(), c.offset) << c.index;
    EXPECT_EQ(inspector_values.curInspectRotOffset, c.wrapped) << c.index;
  }
}
}  // namespace
