// The debug console: what it keeps of the log, when it clears, and the texts of its boxes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bots_vehicles/EntitiesPath.h"
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/TankControl.h"
#include "bots_vehicles/VehicleControl.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/GUILayout.h"
#include "frontend/MyLog.h"

namespace {
// Each coloured entry starts with its own line break, so the console text is the plain
// concatenation of its entries. The tests add the closing tag themselves.
const std::string ORANGE = "\n <color=#ffa500ff>";
const std::string RED = "\n <color=red>";

// An exception yields two entries, the red message and then its stack trace without colour,
// whereas an error drops the trace. An information line still yields one entry, an empty string,
// which is why it counts in the queue without showing.
TEST(DebugConsoleRules, WarningsAreOrangeErrorsRedAndOtherLinesShowNothing) {
  struct Case {
    LogLevel type;
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {LogLevel::Warning, {ORANGE + "late</color>"}},
      {LogLevel::Error, {RED + "late</color>"}},
      {LogLevel::Exception, {RED + "late</color>", "\n  at Handler"}},
      {LogLevel::Info, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(MyLog::Entries("late", "  at Handler", c.type), c.entries);
}

// The engine is declared ahead of the console because members are initialised in that order, and
// the console needs a running engine as it is created.
struct DebugConsole : ::testing::Test {
  Engine engine;
  // Made outside a scene build, the console wakes at once with its defaults: on.
  MyLog& console = *Object::Create("MyLog")->AddComponent<MyLog>();

  // The seconds are real time. Time::timeScale decides how many game seconds pass: at 0.1, 590 of
  // them make 59.
  void Seconds(float seconds) { engine.Advance(seconds, 0.25f); }
};

TEST_F(DebugConsole, ItShowsTheLogsWarningsUntilHideAfterGameSecondsWithoutALine) {
  EXPECT_EQ(console.myLog, ORANGE + "[Logger] Enabled debug</color>") << "switching on is logged and shown";
  Log::Warning("[GameManager] slow");
  Seconds(50.f);
  // This line comes 50 s after the warning and restarts the wait. At 100 s the text is therefore
  // still there, and the 11 s that follow bring the silence to 61 s, enough to clear it.
  Log::Info("[GameManager] tick");
  Seconds(50.f);
  EXPECT_EQ(console.myLog, ORANGE + "[Logger] Enabled debug</color>" + ORANGE + "[GameManager] slow</color>")
      << "an information line shows nothing but delays the clear";
  // The third entry is the empty string of the information line, so the queue is longer than the
  // visible text suggests.
  EXPECT_EQ(console.myLogQueue.size(), 3u);
  Seconds(11.f);
  EXPECT_EQ(console.myLog, "");
  EXPECT_TRUE(console.myLogQueue.empty());

  // In the menu's slow motion the wait is ten times longer in real time.
  Time::timeScale = 0.1f;
  Log::Error("[GameManager] lost");
  // 590 real seconds are 59 game seconds, just short of the clear. The next 20 bring the total to
  // 61, so the limit lies between those two.
  Seconds(590.f);
  EXPECT_EQ(console.myLog, RED + "[GameManager] lost</color>");
  Seconds(20.f);
  EXPECT_EQ(console.myLog, "");
  // The scale is global and not part of the fixture, so it is put back for whatever runs next.
  Time::timeScale = 1.f;
}

TEST_F(DebugConsole, AnExceptionShowsItsStackTraceAndTextPast10000CharactersClearsAtTheNextFrame) {
  Log::Exception("[NetworkServer] bad cast", "  at NetworkServer::HandleMessage (call)");
  // The message and the trace are queued separately, with the trace last.
  EXPECT_EQ(console.myLogQueue.back(), "\n  at NetworkServer::HandleMessage (call)");
  EXPECT_TRUE(console.myLog.ends_with(RED + "[NetworkServer] bad cast</color>\n  at NetworkServer::HandleMessage (call)"));

  // This is what the console adds around a warning. Taking its length and the current text off the
  // limit leaves the number of x characters that fill the text to exactly MAX_LOG_LENGTH.
  const std::string wrapping = ORANGE + "</color>";
  Log::Warning(std::string(MyLog::MAX_LOG_LENGTH - console.myLog.size() - wrapping.size(), 'x'));
  // The boundary check below means nothing unless the text is exactly at the limit, so a mismatch
  // ends the test here.
  ASSERT_EQ(console.myLog.size(), MyLog::MAX_LOG_LENGTH);
  engine.Frame(1.f / 60.f);
  EXPECT_NE(console.myLog, "") << "10 000 characters still show";
  // Even a single character goes over the limit, since its wrapping is added as well. The text is
  // emptied in the following frame, not while the line is being logged.
  Log::Warning("x");
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(console.myLog, "");
}

TEST_F(DebugConsole, SwitchingOffIsLoggedBeforeTheLogIsLetGoAndSwitchingOnAgainAddsToWhatIsLeft) {
  // The console starts switched on, so the first toggle switches it off. Its own notice is still
  // recorded, which means it stops listening after logging that line and not before.
  console.ToggleLog();
  EXPECT_FALSE(console.debug);
  EXPECT_EQ(console.myLog, ORANGE + "[Logger] Enabled debug</color>" + ORANGE + "[Logger] Disabled debug</color>");
  Log::Error("unheard");
  // A frame has to run after the toggle, so that the list checked next was built with the console
  // off.
  engine.Frame(1.f / 60.f);
  EXPECT_TRUE(GuiSystem::Current().frame().empty()) << "nothing is drawn while off";

  console.ToggleLog();
  // The error logged in between is missing, while both earlier notices are still there: switching
  // off stops the recording but does not empty the text.
  EXPECT_EQ(console.myLog, ORANGE + "[Logger] Enabled debug</color>" + ORANGE + "[Logger] Disabled debug</color>" +
                               ORANGE + "[Logger] Enabled debug</color>");
}

TEST_F(DebugConsole, WithoutALocalPlayerOrAMatchOnlyTheLogIsDrawnAtTheLeft) {
  engine.Frame(1.f / 60.f);
  const std::vector<GuiArea>& frame = GuiSystem::Current().frame();
  // The size is asserted first because the lines below index into the list.
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].rect, Rect(16.f, 100.f, 200.f, static_cast<float>(Screen::height)));
  EXPECT_EQ(frame[0].fontSize, 14);
  ASSERT_EQ(frame[0].elements.size(), 1u);
  EXPECT_EQ(frame[0].elements[0].kind, GuiElement::Kind::label);
  EXPECT_EQ(frame[0].elements[0].text, console.myLog);
}

TEST(DebugConsoleRules, OnlyEntitiesNearerThanThirtyMetresGetALabel) {
  const Vector3 camera{5.f, 2.f, -1.f};
  struct Case {
    Vector3 offset;
    bool labelled;
  };
  // The offset of 18 and 24 is exactly 30 m long (324 + 576 = 900), so the limit itself gets no
  // label. The last case shows that height counts towards the distance too.
  const std::vector<Case> cases = {
      {{0.f, 0.f, 0.f}, true}, {{0.f, 0.f, 29.9f}, true}, {{18.f, 0.f, 24.f}, false}, {{0.f, -45.f, 0.f}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(MyLog::WithinLabelDistance(camera + c.offset, camera), c.labelled) << c.offset.magnitude() << " m";
}

TEST(DebugConsoleRules, TheOwnPlayerBoxAndTheSoldiersLabel) {
  // Positions and angles are rounded to one decimal. 2.25 lies exactly between two values and
  // prints as 2.2, and 359.96 becomes 360.0 without wrapping to 0.0.
  EXPECT_EQ(MyLog::OwnPlayerBox(7, "Rook", 87, {1.f, 2.25f, -3.f}, {0.f, 270.f, 359.96f}),
            "[7]Rook (87)\n(1.0, 2.2, -3.0)\n(0.0, 270.0, 360.0)");

  MyLog::SoldierFacts soldier{.name = "Player7", .health = 87, .team = "Red", .role = ClassRole::medic};
  EXPECT_EQ(MyLog::SoldierLabel(soldier), "Player7 [87]\nTeam [Red]\nClass [medic]");
  // A held item adds a line of its kind and name after the class, and each state that is set adds
  // one more line below it, in a fixed order.
  soldier.held = {{InventoryType::weapon, "MP40"}};
  soldier.reloading = soldier.shooting = soldier.running = true;
  EXPECT_EQ(MyLog::SoldierLabel(soldier),
            "Player7 [87]\nTeam [Red]\nClass [medic]\nweapon [MP40]\n>Reloading<\n>Shooting<\n>Running<");
}

TEST(DebugConsoleRules, ABotsLabelShowsItsStateAndItsPathOnlyWhenItHasOne) {
  using Bot = MyLog::BotFacts;
  struct Case {
    Bot bot;
    std::string label;
  };
  // A fight struggle of 9 shows nothing without a path, reads as unable to shoot with one, and at
  // 3 reads as moving in. A path timer of 45 is shown as 15, the rest of 60. For the stuck timer,
  // 0.6 is stuck, 0.5 is still nothing and a negative value means trying. The range line needs an
  // enemy farther off than the range: 120 against 100 shows it, 80 does not.
  const std::vector<Case> cases = {
      {Bot{.name = "NPC4", .health = 0}, "NPC4 [DEAD]"},
      {Bot{.name = "NPC4", .health = 87}, "NPC4 [87]"},
      {Bot{.name = "NPC4", .health = 87, .fightStruggle = 9.f}, "NPC4 [87]"},
      {Bot{.name = "NPC4", .health = 87, .path = Bot::Path{2, 6}, .fightStruggle = 9.f},
       "NPC4 [87]\nPath [2/6]\n>Can't Shoot<"},
      {Bot{.name = "NPC4", .health = 87, .path = Bot::Path{2, 6}, .reachedPathTimer = 45.f, .fightStruggle = 3.f},
       "NPC4 [87]\nPath [2/6] [15]\n>Moving in<"},
      {Bot{.name = "NPC4", .health = 5, .held = {{InventoryType::gadget, "Panzerfaust"}}, .enemy = "Player2"},
       "NPC4 [5]\ngadget [Panzerfaust]\nEnemy [Player2]"},
      {Bot{.name = "NPC4", .health = 5, .stuckTimer = 0.6f}, "NPC4 [5]\n>Stuck<"},
      {Bot{.name = "NPC4", .health = 5, .stuckTimer = -1.f}, "NPC4 [5]\n>Trying<"},
      {Bot{.name = "NPC4", .health = 5, .stuckTimer = 0.5f}, "NPC4 [5]"},
      {Bot{.name = "NPC4", .health = 5, .directionToEnemy = {0, 0, 120}, .shootRange = 100.f},
       "NPC4 [5]\n>Target too far<"},
      {Bot{.name = "NPC4", .health = 5, .directionToEnemy = {0, 0, 80}, .shootRange = 100.f}, "NPC4 [5]"},
  };
  for (const Case& c : cases) EXPECT_EQ(MyLog::BotLabel(c.bot), c.label);
}

// The cases above fill the facts by hand; here FactsOf has to collect them from a live bot, so a
// field read from the wrong place shows up in the label.
TEST_F(DebugConsole, ABotsLabelReadsItsEnemyPathTimersAndRange) {
  NpcControl& bot = *Object::Create("NPC4")->AddComponent<NpcControl>();
  bot.health = 87;
  // The bot holds its enemy as a transform, and the label shows the name of the object it belongs
  // to.
  bot._Enemy = &Object::Create("Player2")->transform();
  EntitiesPath& path = *Object::Create("Path_1")->AddComponent<EntitiesPath>();
  // Called without a value, this leaves the path with six points, the 6 in the expected text.
  path.SetupPoints(std::nullopt);
  bot.myPath = &path;
  bot.currentPathPoint = 2;
  bot.reachedPathTimer = 45.f;
  bot.fightStruggle = 6.f;
  bot.stuckTimer = -1.f;
  bot.directionToEnemy = {0.f, 0.f, 120.f};
  bot.shootRange = 100.f;
  EXPECT_EQ(MyLog::BotLabel(MyLog::FactsOf(bot)),
            "NPC4 [87]\nEnemy [Player2]\nPath [2/6] [15]\n>Can't Shoot<\n>Trying<\n>Target too far<");
}

TEST(DebugConsoleRules, ATanksLabelListsItsSeatsByRole) {
  // Speed is shown as a whole number, 12.6 as 13, while the top speed keeps its decimal. The first
  // seat is the driver's even though it is armed; after it, an armed seat is a gunner's and an
  // unarmed one a passenger's.
  MyLog::VehicleFacts tank{.name = "Vehicle9",
                           .health = 64,
                           .type = VehicleType::tank,
                           .model = VehicleModel::shermanFirefly,
                           .speed = 12.6f,
                           .topSpeed = 40.5f,
                           .seats = {{.armed = true, .occupant = "Player2"}, {.armed = true}, {.occupant = "NPC5"}}};
  EXPECT_EQ(MyLog::VehicleLabel(tank),
            "Vehicle9[64]\ntank [shermanFirefly]\nSpeed [13/40.5]\nDriver - [Player2]\nGunner - [Empty]\nPass - [NPC5]");
  // With no seats the label has no seat lines at all, rather than empty ones.
  tank.seats.clear();
  tank.repairing = true;
  // The idle time is shown as what is left of 60: 20 gives 40.
  tank.serverIdleTimer = 20.f;
  EXPECT_EQ(MyLog::VehicleLabel(tank),
            "Vehicle9[64]\ntank [shermanFirefly]\nSpeed [13/40.5]\n>Repairing<\nServer idle [40]");
}

TEST_F(DebugConsole, ATanksLabelReadsItsSpeedTopSpeedSeatsAndIdleTime) {
  Object& hull = *Object::Create("Vehicle9");
  // The speed is the length of this vector: 9 + 16 = 25, whose root is 5.
  hull.AddComponent<Rigidbody>()->SetVelocity({3.f, 0.f, 4.f});
  // The drive comes first so that the vehicle finds it as it sets itself up.
  hull.AddComponent<TankControl>()->topSpeed = 11.f;
  VehicleControl& tank = *hull.AddComponent<VehicleControl>();
  tank.vehicleModel = VehicleModel::shermanFirefly;
  tank.health = 64;
  tank.serverIdleTimer = 20.f;
  tank.vehicleSeats.resize(3);
  // A weapon transform is what makes a seat armed, so this one is listed as the gunner's while
  // nobody sits in it.
  tank.vehicleSeats[1].weapon.weaponTransform = &Object::Create("Gun")->transform();
  tank.vehicleSeats[2].npc = Object::Create("NPC5")->AddComponent<NpcControl>();
  EXPECT_EQ(MyLog::VehicleLabel(MyLog::FactsOf(tank)),
            "Vehicle9[64]\ntank [shermanFirefly]\nSpeed [5/11]\nDriver - [Empty]\nGunner - [Empty]\nPass - [NPC5]"
            "\nServer idle [40]");
  // The seats and the velocity are still set on the object; changing the type alone removes the
  // seat lines and turns both speeds into 0.
  tank.vehicleType = VehicleType::jeep;
  EXPECT_EQ(MyLog::VehicleLabel(MyLog::FactsOf(tank)), "Vehicle9[64]\njeep [shermanFirefly]\nSpeed [0/0]\nServer idle [40]")
      << "only a tank moves and has seats";
}
}  // namespace
