/*
 * Puts bots and vehicles into their static registries and checks how they are found, refused and
 * removed. Objects enter through OnStartClient, which takes the number from the network id, or
 * directly under a number the test picks. Registration renames the object to its key, and on
 * disable an object looks itself up to leave. An entry made under another number or without the
 * rename therefore outlives its object, and lookups must skip it although size() still counts it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BotsFixture.h"
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/VehicleControl.h"
#include "engine/core/Log.h"

namespace {
using Registries = BotsFixture;

// The bot is not registered yet, and its name is no key, so a test can see the rename happen.
NpcControl* MakeBot(std::string_view name = "NPC-Trooper") {
  return Object::Create(name)->AddComponent<NpcControl>();
}

VehicleControl* MakeVehicle(std::string_view name = "Tank") {
  return Object::Create(name)->AddComponent<VehicleControl>();
}

TEST_F(Registries, ABotStartingOnACopyIsRegisteredAndNamedByItsKeyAndLeavesWhenDisabled) {
  NpcControl* bot = MakeBot();
  // Without a session the network id is 0.
  bot->OnStartClient();
  EXPECT_EQ(bot->name(), "NPC0");
  EXPECT_EQ(NpcManager::GetNpc("NPC0"), bot);
  EXPECT_EQ(NpcManager::GetNpcById(0), bot);

  // Deactivating takes the bot out at once; no frame runs before the checks.
  bot->gameObject().SetActive(false);
  EXPECT_EQ(NpcManager::GetNpc("NPC0"), nullptr);
  EXPECT_EQ(NpcManager::npcs.size(), 0u);
}

TEST_F(Registries, BotsAreFoundByKeyAndByIdInRegistrationOrderAndAbsentKeysYieldNone) {
  NpcControl* a = MakeBot();
  NpcControl* b = MakeBot();
  // Registration takes the bare number and adds the NPC prefix itself, while GetNpc wants the
  // whole key with exact case. That is why "12" and "npc12" find nothing below.
  ASSERT_TRUE(NpcManager::RegisterNpc("12", a));
  ASSERT_TRUE(NpcManager::RegisterNpc("3", b));
  EXPECT_EQ(NpcManager::GetNpcById(12), a);
  EXPECT_EQ(NpcManager::GetNpc("NPC3"), b);
  EXPECT_EQ(b->name(), "NPC3");
  // The order is that of entry, so 12 comes before 3.
  EXPECT_EQ(NpcManager::npcs.Values(), (std::vector<NpcControl*>{a, b}));
  for (const char* absent : {"NPC4", "npc12", "12", "", "Player12", "Vehicle12"})
    EXPECT_EQ(NpcManager::GetNpc(absent), nullptr) << absent;
  EXPECT_EQ(NpcManager::GetNpcById(4), nullptr);
  NpcManager::UnregisterNpc("NPC99");
  EXPECT_EQ(NpcManager::npcs.size(), 2u);
}

TEST_F(Registries, ABotWhoseObjectIsGoneIsSkippedAndAnswersNone) {
  NpcControl* gone = MakeBot();
  NpcControl* alive = MakeBot();
  // Entered without the rename, so the bot's disable does not find itself under the key
  // and the entry outlives its object.
  NpcManager::npcs.Add("NPC1", gone);
  NpcManager::RegisterNpc("2", alive);
  Object::Destroy(&gone->gameObject());
  // The frame lets the destruction take effect before the checks. After it the pointer to the
  // destroyed bot must not be followed.
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(NpcManager::npcs.size(), 2u);
  EXPECT_EQ(NpcManager::GetNpcById(1), nullptr);
  EXPECT_EQ(NpcManager::npcs.Values(), (std::vector<NpcControl*>{alive}));
}

TEST_F(Registries, ASecondRegistrationUnderATakenKeyIsRefusedAndLoggedAndItsLeavingKeepsTheFirst) {
  std::vector<std::string> errors;
  // The listener writes into a local vector by reference, so it has to be removed before the test
  // ends.
  const int listener = Log::AddListener([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  NpcControl* first = MakeBot();
  NpcControl* second = MakeBot("Intruder");
  first->OnStartClient();
  // Without a session both bots have id 0 and claim the same key. The refused one keeps its own
  // name.
  second->OnStartClient();
  Log::RemoveListener(listener);

  EXPECT_EQ(NpcManager::GetNpc("NPC0"), first);
  EXPECT_EQ(second->name(), "Intruder");
  EXPECT_EQ(errors, (std::vector<std::string>{"[NpcManager] NPC0 is already registered"}));
  // The second bot shares the first one's id, yet its disable must not remove an entry that holds
  // another bot.
  second->gameObject().SetActive(false);
  EXPECT_EQ(NpcManager::GetNpc("NPC0"), first);
}

TEST_F(Registries, AVehicleStartingOnACopyIsRegisteredAndNamedByItsKeyAndLeavesWhenDisabled) {
  VehicleControl* tank = MakeVehicle();
  tank->OnStartClient();
  EXPECT_EQ(tank->name(), "Vehicle0");
  EXPECT_EQ(VehiclesManager::GetVehicle(0), tank);
  // This tank is entered under its own id 0, so its disable finds the entry and the registry ends
  // empty.
  Object::Destroy(&tank->gameObject());
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(VehiclesManager::GetVehicle(0), nullptr);
  EXPECT_EQ(VehiclesManager::vehicles.size(), 0u);
}

TEST_F(Registries, VehiclesAreFoundByIdAndByKeyAndUnknownOnesYieldNone) {
  VehicleControl* a = MakeVehicle();
  VehicleControl* b = MakeVehicle();
  ASSERT_TRUE(VehiclesManager::RegisterVehicle(12, a));
  ASSERT_TRUE(VehiclesManager::RegisterVehicle(7, b));
  // The refusal must change neither side: the checks below still find the first tank under 12 and
  // the second still named Vehicle7.
  EXPECT_FALSE(VehiclesManager::RegisterVehicle(12, b));
  EXPECT_EQ(a->name(), "Vehicle12");
  EXPECT_EQ(b->name(), "Vehicle7");
  EXPECT_EQ(VehiclesManager::GetVehicle(12), a);
  EXPECT_EQ(VehiclesManager::GetVehicleByString("Vehicle7"), b);
  for (const char* absent : {"Vehicle1", "vehicle7", "7", "NPC7", ""})
    EXPECT_EQ(VehiclesManager::GetVehicleByString(absent), nullptr) << absent;
  EXPECT_EQ(VehiclesManager::GetVehicle(1), nullptr);

  VehiclesManager::UnregisterVehicle(12);
  VehiclesManager::UnregisterVehicle(99);
  EXPECT_EQ(VehiclesManager::GetVehicle(12), nullptr);
  EXPECT_EQ(VehiclesManager::vehicles.Values(), (std::vector<VehicleControl*>{b}));
}

TEST_F(Registries, ADestroyedVehicleIsSkippedEvenWhileItsEntryRemains) {
  VehicleControl* wreck = MakeVehicle();
  VehicleControl* tank = MakeVehicle();
  VehiclesManager::RegisterVehicle(1, wreck);
  VehiclesManager::RegisterVehicle(2, tank);
  // Its disable looks under its own id (0 without a session), so the entry stays behind.
  Object::Destroy(&wreck->gameObject());
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(VehiclesManager::vehicles.size(), 2u);
  EXPECT_EQ(VehiclesManager::GetVehicleByString("Vehicle1"), nullptr);
  EXPECT_EQ(VehiclesManager::vehicles.Values(), (std::vector<VehicleControl*>{tank}));
}
}  // namespace
