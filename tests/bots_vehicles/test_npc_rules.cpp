// The bots' rules over plain values: the wire texts, send gating, the hand item, the
// difficulty table and shot cadence, stance, stuck timer, target choice and fall-out, and
// the manager's population and balance.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bots_vehicles/EntitiesPath.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/NpcRules.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "match/GameUtility.h"
#include "match/SharedTypes.h"

namespace {
// The text starts empty on each call, so what comes back is exactly what one WriteSync wrote. The
// defaults let a test name only the leading fields it cares about.
std::string Sync(Vector3 position, float yaw = 0.f, float aim = 0.f, const char* team = "Red", uint32_t vehicle = 0,
                 int seat = 0, bool running = false, int crouch = 0) {
  std::string out;
  NpcRules::WriteSync(out, position, yaw, aim, team, vehicle, seat, running, crouch);
  return out;
}

// The halves 0.25 and 0.75 are exact as floats, so they show the tie rule: 2.5 tenths go to 2 and
// 7.5 tenths to 8. -40.04 rounds to -40.0 and is written as -40. Angles are cut, not rounded, so
// 359.99 gives 359 and not 360.
TEST(BotTexts, TheSyncTextRoundsPositionsHalfToEvenInShortestFormAndYawAndAimDown) {
  EXPECT_EQ(Sync({102.46f, 7.3f, -40.04f}, 270.9f, 354.2f, "Red", 0, 0, false, 1),
            "102.5,7.3,-40*270*354*Red*0,0*False*1");
  EXPECT_EQ(Sync({0.25f, 0.75f, 12.f}, 0.f, 359.99f, "Blue", 12, -1, true, 2), "0.2,0.8,12*0*359*Blue*12,-1*True*2");
  std::string reused;
  // The text written below is 27 characters long and fits the 32 reserved, so the capacity stays
  // equal only if WriteSync fills the caller's own buffer instead of replacing it with a larger
  // one.
  reused.reserve(32);
  const size_t capacity = reused.capacity();
  NpcRules::WriteSync(reused, {1, 2, 3}, 10, 20, "Red", 0, 0, false, 0);
  EXPECT_EQ(reused.capacity(), capacity) << "the builder is reused";
}

TEST(BotTexts, ASyncTextReadsBackWholeAndAnyBrokenFieldRefusesAll) {
  const auto state = NpcRules::ReadSync("102.5,7.3,-40*270*354*Red*4,-1*true*1");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->position, Vector3(102.5f, 7.3f, -40.f));
  EXPECT_EQ(state->yaw, 270);
  EXPECT_EQ(state->aim, 354);
  EXPECT_EQ(state->team, "Red");
  EXPECT_EQ(state->vehicleId, 4u);
  EXPECT_EQ(state->seat, -1);
  EXPECT_TRUE(state->running) << "any letter case";
  EXPECT_EQ(state->crouch, 1);
  // Each text spoils one thing: nothing at all, a missing last field, two coordinates, a letter
  // for a number, a fractional yaw, no seat after the vehicle, a negative vehicle id, a word that
  // is no boolean, a team that is neither side, one field too many, and a position that is not a
  // number. One bad field yields no state at all, so a caller cannot apply half of it.
  for (const char* broken : {"", "1,2,3*0*0*Red*0,0*False", "1,2*0*0*Red*0,0*False*0", "1,2,x*0*0*Red*0,0*False*0",
                             "1,2,3*0.5*0*Red*0,0*False*0", "1,2,3*0*0*Red*0*False*0", "1,2,3*0*0*Red*-1,0*False*0",
                             "1,2,3*0*0*Red*0,0*maybe*0", "1,2,3*0*0*Lobby*0,0*False*0", "1,2,3*0*0*Red*0,0*False*0*9",
                             "nan,2,3*0*0*Red*0,0*False*0"})
    EXPECT_FALSE(NpcRules::ReadSync(broken)) << broken;
}

TEST(BotTexts, TheShotTextHasTwoDecimalsInShortestFormAndTheGrenadeTextOneDecimalOnFiveLines) {
  // -0.125 lies exactly between -0.12 and -0.13 and goes to the even digit. Reading gives -0.12
  // back, so a direction loses up to half a hundredth on the wire.
  EXPECT_EQ(NpcRules::WriteShot({0.5f, 1.f, -0.125f}), "0.5,1,-0.12");
  EXPECT_EQ(NpcRules::ReadShot("0.5,1,-0.12"), Vector3(0.5f, 1.f, -0.12f));
  EXPECT_FALSE(NpcRules::ReadShot("0.5,1"));
  EXPECT_FALSE(NpcRules::ReadShot("0.5,1,2,3"));

  // The grenade's numbers keep their one decimal even when it is zero, as in 2.0, where the shot
  // text would drop it. 1.25 is again an exact half and becomes 1.2.
  const NpcRules::GrenadeThrow throwing{"NPC7", {1.25f, 2.f, -3.f}, {0, 90, 0}, {20, 0, 0.5f}, {5, 0, 0}};
  const std::string text = NpcRules::WriteGrenade(throwing);
  EXPECT_EQ(text, "NPC7\n1.2,2.0,-3.0\n0.0,90.0,0.0\n20.0,0.0,0.5\n5.0,0.0,0.0");
  const auto read = NpcRules::ReadGrenade(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->velocity, Vector3(20, 0, 0.5f));
  EXPECT_EQ(read->torque, Vector3(5, 0, 0));
  // The first text has four lines instead of five, and the second has the right count but a letter
  // in its fourth line. Both are refused whole.
  EXPECT_FALSE(NpcRules::ReadGrenade("NPC7\n1,2,3\n1,2,3\n1,2,3"));
  EXPECT_FALSE(NpcRules::ReadGrenade("NPC7\n1,2,3\n1,2,3\n1,2,z\n1,2,3"));
}

TEST(BotTexts, AGrenadeFlyingLevelHasStrengthFiveLookingDownThreeAndSteepEight) {
  struct Case {
    float pitch;
    float strength;
  };
  // Pitch runs from 0 to 360, so looking up counts back from 360: 355 is 5 degrees up and still
  // level, while 350 is 10 degrees up and already steep. Downwards both ends, 10 and 60, belong to
  // the weak throw, and 61 is steep.
  for (const Case c : {Case{0, 5}, Case{10, 3}, Case{30, 3}, Case{60, 3}, Case{61, 8}, Case{355, 5}, Case{350, 8},
                       Case{300, 8}})
    EXPECT_EQ(NpcRules::GrenadeStrength(c.pitch), c.strength) << c.pitch;
}

TEST(BotSync, ABotSendsOnlyWhenItMovedATenthOrTurnedFiveDegreesAndSeatedAtMostOnceASecond) {
  // Neither 0.09 m nor a turn of exactly 5 degrees is enough; the turn has to exceed 5.
  EXPECT_FALSE(NpcRules::SyncChanged({0.09f, 0, 0}, 5.f, {}, 0.f));
  EXPECT_TRUE(NpcRules::SyncChanged({0.11f, 0, 0}, 0.f, {}, 0.f));
  EXPECT_TRUE(NpcRules::SyncChanged({}, 5.1f, {}, 0.f));
  EXPECT_TRUE(NpcRules::SyncChanged({1, 2, 3}, 0.f, {}, 0.f)) << "the first check after spawn sends";
  // A seated bot ignores the match's rate: at 6 a second it still waits a full second, where one
  // on foot waits a sixth. No rate and a rate of 0 are separate cases with different answers.
  EXPECT_FLOAT_EQ(NpcRules::SyncInterval(true, 6), 1.f);
  EXPECT_FLOAT_EQ(NpcRules::SyncInterval(false, 6), 1.f / 6.f);
  EXPECT_FLOAT_EQ(NpcRules::SyncInterval(false, std::nullopt), 0.5f) << "two a second without a match";
  EXPECT_FLOAT_EQ(NpcRules::SyncInterval(false, 0), 1.f) << "a rate of 0 divides nothing";
}

TEST(BotItems, EveryEighthBotCarriesALauncherOnceVehiclesExistAndMountedGunsBecomeGarands) {
  // The bot's number must be a multiple of 8 and there must be at least one vehicle. 12 leaves 4
  // over, so it fails even with three vehicles.
  EXPECT_TRUE(NpcRules::IsAntiTank(16, 1));
  EXPECT_FALSE(NpcRules::IsAntiTank(16, 0));
  EXPECT_FALSE(NpcRules::IsAntiTank(12, 3));
  // The fixed seed makes the 3000 draws repeat from run to run. A draw must lie in 0 to 14, since
  // it indexes the 15 counters directly. An even draw would give each about 200; the Garand also
  // takes the share of the two mounted guns, which puts it well above the MP40.
  RandomSource random(7);
  std::vector<int> drawn(15, 0);
  for (int i = 0; i < 3000; ++i) ++drawn[static_cast<size_t>(NpcRules::DrawWeapon(15, random))];
  EXPECT_EQ(drawn[static_cast<int>(WeaponModel::MG34)], 0);
  EXPECT_EQ(drawn[static_cast<int>(WeaponModel::M2Browning)], 0);
  EXPECT_GT(drawn[static_cast<int>(WeaponModel::M1Garand)], drawn[static_cast<int>(WeaponModel::MP40)]);
  EXPECT_LT(drawn[static_cast<int>(WeaponModel::MG42)], drawn[static_cast<int>(WeaponModel::MP40)])
      << "drawn again half the time";
}

TEST(BotCombat, TheDifficultyRowsGiveRangeGrenadeOddsDelayAndNoiseAndOtherValuesTakeTheLast) {
  struct Row {
    int difficulty, rangeMin, rangeEnd, roll, hit;
    float noise;
  };
  // 7 and -1 lie outside the table on either side, and both must give row 3. A negative value
  // therefore does not fall to the easiest row, nor index before the table.
  for (const Row r : {Row{0, 30, 60, 200, 150, 0.1f}, Row{1, 50, 100, 50, 35, 0.05f}, Row{2, 100, 200, 25, 15, 0.03f},
                      Row{3, 200, 300, 10, 7, 0.01f}, Row{7, 200, 300, 10, 7, 0.01f}, Row{-1, 200, 300, 10, 7, 0.01f}}) {
    const NpcRules::Difficulty& row = NpcRules::DifficultyRow(r.difficulty);
    EXPECT_EQ(row.rangeMin, r.rangeMin) << r.difficulty;
    EXPECT_EQ(row.rangeEnd, r.rangeEnd) << r.difficulty;
    EXPECT_EQ(row.grenadeRoll, r.roll) << r.difficulty;
    EXPECT_EQ(row.grenadeHit, r.hit) << r.difficulty;
    EXPECT_FLOAT_EQ(row.aimNoise, r.noise) << r.difficulty;
  }
}

TEST(BotCombat, TheFarDelayGrowsWithTheBotCountModuloTenAndTheCountdownKeepsWithinOneShotAndTenSeconds) {
  // The factor is the last digit of the count, raised to at least 1: 10 and 20 would give 0 and
  // become 1, 21 gives 1, and 19 gives 9.
  for (const size_t bots : {0u, 1u, 10u, 20u, 21u}) EXPECT_EQ(NpcRules::FarShotFactor(bots), 1) << bots;
  for (const size_t bots : {9u, 19u}) EXPECT_EQ(NpcRules::FarShotFactor(bots), 9) << bots;
  // The delay is held between one shot's time, 1 / rate, and 10 s. At 10 shots a second 0.01 rises
  // to 0.1, at 0.2 a second 1 rises to 5, and 45 falls to 10.
  EXPECT_FLOAT_EQ(NpcRules::ShotCountdown(0.01f, 10.f), 0.1f);
  EXPECT_FLOAT_EQ(NpcRules::ShotCountdown(1.f, 0.2f), 5.f) << "a launcher waits 5 s";
  EXPECT_FLOAT_EQ(NpcRules::ShotCountdown(45.f, 10.f), 10.f);
  EXPECT_FLOAT_EQ(NpcRules::ShotCountdown(0.5f, 0.f), 1.f) << "a rate of 0 counts as one a second";
  RandomSource random(3);
  for (int i = 0; i < 200; ++i) {
    for (const int difficulty : {0, 1, 3, 40}) {
      const float cadence = NpcRules::SeatedCadence(difficulty, random);
      // The expected bounds use the difficulty held to 1 to 10, so 0 divides by 1 and gives 0.5 to
      // 2 s, while 40 divides by 10 and gives 0.05 to 0.2 s.
      const float divisor = static_cast<float>(std::clamp(difficulty, 1, 10));
      EXPECT_GE(cadence, 0.5f / divisor);
      EXPECT_LE(cadence, 2.f / divisor);
    }
  }
}

TEST(BotPlan, WithinHalfItsRangeABotTakesARandomStanceWhenItsTimerRanOutAndBeyondItStands) {
  RandomSource random(11);
  struct Case {
    NpcRules::Stance current;
    float dist;
    bool redrawn;
    int standing;  // -1: the stance stays as it was
  };
  // The range passed below is 100, so half of it is 50. At 20 a timer of -0.1 draws anew and one
  // of 4 does not. At 60 the bot stands up though its timer has run out. At exactly 50 neither
  // rule applies and it stays at crouch 2.
  for (const Case c : {Case{{1, -0.1f}, 20.f, true, -1}, Case{{1, 4.f}, 20.f, false, -1}, Case{{2, -1.f}, 60.f, false, 0},
                       Case{{2, -1.f}, 50.f, false, -1}}) {
    const NpcRules::Stance next = NpcRules::EngageStance(c.current, c.dist, 100.f, random);
    if (c.redrawn) {
      EXPECT_GE(next.crouchTimer, 5.f);
      EXPECT_LE(next.crouchTimer, 30.f);
      EXPECT_GE(next.crouch, 0);
      EXPECT_LE(next.crouch, 2);
    } else {
      // EngageStance does not count the timer down itself: when it draws nothing, the timer comes
      // back unchanged, so its caller has to do the counting.
      EXPECT_EQ(next.crouchTimer, c.current.crouchTimer) << c.dist;
      EXPECT_EQ(next.crouch, c.standing < 0 ? c.current.crouch : c.standing) << c.dist;
    }
  }
  EXPECT_FLOAT_EQ(NpcRules::StanceSpeedCap(0), 8.f);
  EXPECT_FLOAT_EQ(NpcRules::StanceSpeedCap(1), 3.f);
  EXPECT_FLOAT_EQ(NpcRules::StanceSpeedCap(2), 1.5f);
  // The vector is 50 long, so it is scaled by 8 / 50 = 0.16, which keeps its direction.
  EXPECT_EQ(NpcRules::ClampLength({30, 0, 40}, 8.f), Vector3(4.8f, 0, 6.4f));
  EXPECT_FLOAT_EQ(NpcRules::ReachRadius(0), 10.f);
  EXPECT_FLOAT_EQ(NpcRules::ReachRadius(4), 14.f);
}

TEST(BotPlan, AStillBotEscapesAfterTwoSecondsAndASlowDriverOutOfRangeAfterThree) {
  RandomSource random(5);
  float timer = 0.f;
  // A speed of 0.5 counts as still. 100 steps of 0.02 s add up to 2 s, which must not trigger yet;
  // the next step passes 2 s and sets the timer to a random value from -6 to -3.
  for (int step = 0; step < 100; ++step) timer = NpcRules::StuckOnFoot(timer, 0.5f, true, 0.02f, random);
  EXPECT_NEAR(timer, 2.f, 1e-5f) << "two seconds still: not yet";
  timer = NpcRules::StuckOnFoot(timer, 0.5f, true, 0.02f, random);
  EXPECT_LE(timer, -3.f);
  EXPECT_GE(timer, -6.f);
  // Unless the bot is stuck, the timer moves towards 0 from either side: -3 climbs to -2.98, and 1
  // drops to 0.98.
  EXPECT_FLOAT_EQ(NpcRules::StuckOnFoot(-3.f, 4.f, true, 0.02f, random), -2.98f) << "moving, it climbs back";
  EXPECT_FLOAT_EQ(NpcRules::StuckOnFoot(1.f, 0.f, false, 0.02f, random), 0.98f) << "the dead are not stuck";
  // 2.99 + 0.02 passes 3 s, and the seated timer then goes to a fixed -6 with no random draw.
  EXPECT_FLOAT_EQ(NpcRules::StuckSeated(2.99f, true, 0.02f), -6.f);
  EXPECT_FLOAT_EQ(NpcRules::StuckSeated(-6.f, false, 0.5f), -5.5f);
}

TEST(BotPlan, TheTargetIsTheNearestPreferringSeatedOnesForAntiTankBotsAndAPathBotsOnlyWithinRange) {
  const std::vector<NpcRules::Candidate> candidates = {
      {{0, 0, 40}, false}, {{0, 0, 20}, false}, {{0, 0, 20}, false}, {{0, 0, 90}, true}};
  // The answer is an index into the list, or -1 for no target. From the origin the candidates
  // stand at 40, 20, 20 and 90.
  EXPECT_EQ(NpcRules::ChooseTarget({}, candidates, false, false, 50.f), 1) << "the first of equally near";
  EXPECT_EQ(NpcRules::ChooseTarget({}, candidates, true, false, 50.f), 3) << "the seated one first";
  // The range is checked after the choice: the seated one at 90 is picked first and then lies
  // beyond 50. The bot does not fall back to the nearer ones on foot.
  EXPECT_EQ(NpcRules::ChooseTarget({}, candidates, true, true, 50.f), -1) << "a path bot's beyond range";
  EXPECT_EQ(NpcRules::ChooseTarget({}, {{{0, 0, 40}, false}}, true, false, 50.f), 0) << "none seated: the nearest";
  EXPECT_EQ(NpcRules::ChooseTarget({}, candidates, false, true, 15.f), -1);
  EXPECT_EQ(NpcRules::ChooseTarget({}, candidates, false, false, 15.f), 1) << "a free fighter at any distance";
  EXPECT_EQ(NpcRules::ChooseTarget({}, {}, false, false, 15.f), -1);
}

TEST(BotPlan, ABotFallsOutTwoMetresBelowTheMapsLevelOrAboveFiveHundred) {
  EXPECT_TRUE(NpcRules::FellOut(-2.5f, 0.f));
  EXPECT_FALSE(NpcRules::FellOut(-1.5f, 0.f));
  // The lower limit moves with the map's level: at level -10 it is -12, so -11 is still in and
  // -12.5 is out.
  EXPECT_FALSE(NpcRules::FellOut(-11.f, -10.f)) << "low ground of a low map";
  EXPECT_TRUE(NpcRules::FellOut(-12.5f, -10.f));
  EXPECT_TRUE(NpcRules::FellOut(501.f, 0.f));
}

TEST(BotManager, TheHostKeepsMaxBotsSoldiersBalancesTheSidesAndWaitsForItsOwnPlayersSide) {
  EXPECT_EQ(NpcManager::MaxNpcsFrom(std::nullopt), 32);
  EXPECT_EQ(NpcManager::MaxNpcsFrom(0), 0);
  // Bots and players together fill the total: 26 + 5 leaves one place of 32, while 27 + 5 leaves
  // none.
  EXPECT_TRUE(NpcManager::WantsBot(26, 32, 5));
  EXPECT_FALSE(NpcManager::WantsBot(27, 32, 5));
  EXPECT_FALSE(NpcManager::WantsBot(0, 2, 3)) << "more players than the total";
  struct Balance {
    int red, blue;
    const char* current;
    const char* next;
  };
  // The next bot goes to the smaller side, and at equal numbers it keeps the side it has.
  for (const Balance b : {Balance{3, 5, "Blue", "Red"}, Balance{6, 5, "Red", "Blue"}, Balance{1, 1, "Red", "Red"},
                          Balance{1, 1, "Blue", "Blue"}})
    EXPECT_EQ(NpcManager::BalanceTeam(b.red, b.blue, b.current), b.next) << b.red << ":" << b.blue;
  // Ready takes the team by pointer, so these need to be named strings that outlive the calls. A
  // null pointer means there is no own player to wait for.
  const std::string lobby = "Lobby", red = "Red";
  EXPECT_TRUE(NpcManager::Ready(true, 0.f, &red));
  EXPECT_TRUE(NpcManager::Ready(true, 0.f, nullptr));
  EXPECT_FALSE(NpcManager::Ready(true, 0.f, &lobby)) << "a host in the lobby holds every bot back";
  EXPECT_FALSE(NpcManager::Ready(true, 0.01f, &red));
  EXPECT_FALSE(NpcManager::Ready(false, 0.f, &red));
  // Bots may take a tank only when more stand than are kept for the players, which is half the
  // player count but at least one: 2 is more than 1, 5 is not more than 5, and 6 is.
  EXPECT_TRUE(NpcManager::WantsBotTank(2, 1)) << "0 or 1 players keep one tank";
  EXPECT_FALSE(NpcManager::WantsBotTank(1, 0));
  EXPECT_FALSE(NpcManager::WantsBotTank(5, 10)) << "ten players keep five";
  EXPECT_TRUE(NpcManager::WantsBotTank(6, 10));
}

TEST(BotManager, BotsStandOnTheBaseLineInTenMetreStepsByItsWidthScale) {
  // The offset is not simply the number times ten: 1 on a width of 20 gives 0, and 5 gives 20, the
  // full width.
  EXPECT_FLOAT_EQ(GameUtility::SpawnOffset(3, 50.f), 30.f);
  EXPECT_FLOAT_EQ(GameUtility::SpawnOffset(1, 20.f), 0.f);
  EXPECT_FLOAT_EQ(GameUtility::SpawnOffset(5, 20.f), 20.f);
}

TEST(BotPaths, APathBelongsToTheTeamOfTheNearestBaseWhereverItsPointsLie) {
  Engine engine;
  Object* red = Object::Create("Red");
  red->transform().SetPosition({-300, 0, 0});
  Object* blue = Object::Create("Blue");
  blue->transform().SetPosition({300, 0, 0});
  // The point at 100 is 200 m from Blue and 400 m from Red. The bases here carry only a name and a
  // place, so the name is what comes back as the team. The last argument is used only when the
  // list is empty.
  EXPECT_EQ(EntitiesPath::TeamNearest({100, 0, 0}, {red, blue}, "Red"), "Blue");
  EXPECT_EQ(EntitiesPath::TeamNearest({-100, 0, 0}, {red, blue}, "Blue"), "Red");
  EXPECT_EQ(EntitiesPath::TeamNearest({0, 0, 0}, {red, blue}, "Blue"), "Red") << "the first of equally near";
  EXPECT_EQ(EntitiesPath::TeamNearest({0, 0, 0}, {}, "Blue"), "Blue") << "without bases it keeps its team";
}
}  // namespace
