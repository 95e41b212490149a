// Bots between real peers on the shipped match scene with Durareze: the host fills both
// sides, the bots walk the map's paths, every copy and a late joiner see them where the
// host has them, and a dead bot leaves every peer and is replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "tests/soldier/MatchSceneSession.h"

namespace {
using Positions = std::map<std::string, Vector3>;

struct BotsSession : MatchSceneSession {
  BotsSession() {
    host.Run([] { SettingsStore::SetInt("MaxNpc", 8); });
  }

  static Positions BotPositions() {
    Positions positions;
    NpcManager::npcs.ForEach([&](NpcControl& bot) { positions[bot.name()] = bot.transform().position(); });
    return positions;
  }
  // A dead bot's object is synced no more: what every copy shows of it is its corpse.
  static Positions LivingBotPositions() {
    Positions positions;
    NpcManager::npcs.ForEach([&](NpcControl& bot) {
      if (bot.health > 0) positions[bot.name()] = bot.transform().position();
    });
    return positions;
  }
  static std::vector<std::string> SeatedBots() {
    std::vector<std::string> seated;
    NpcManager::npcs.ForEach([&](NpcControl& bot) {
      if (bot.currentVehicleId != 0) seated.push_back(bot.name());
    });
    return seated;
  }
  // Soldiers, players and bots, of a side on the host.
  int Soldiers(const std::string& team) {
    return host.Run([&] {
      int count = 0;
      NpcManager::npcs.ForEach([&](NpcControl& bot) { count += bot.team == team && bot.health > 0 ? 1 : 0; });
      PlayersManager::players.ForEach([&](PlayerControl& player) { count += player.team == team ? 1 : 0; });
      return count;
    });
  }
  int LiveBots(Peer& peer) {
    return peer.Run([] {
      int count = 0;
      NpcManager::npcs.ForEach([&](NpcControl& bot) { count += bot.health > 0 ? 1 : 0; });
      return count;
    });
  }
  // The host sends each bot's state as it stands and stops; the client alone runs on until
  // its copies have settled on what it received.
  void SettleOn(Peer& client) {
    host.Run([] { NpcManager::npcs.ForEach([](NpcControl& bot) { bot.syncTimer = 0.f; }); });
    host.Step(1);
    client.Step(120);
  }
  void ExpectCopiesWhereTheHostHasThem(Peer& client) {
    SettleOn(client);
    const Positions onHost = host.Run(LivingBotPositions), onClient = client.Run(LivingBotPositions);
    const std::vector<std::string> seated = host.Run(SeatedBots);
    EXPECT_EQ(onClient.size(), onHost.size()) << client.name();
    for (const auto& [key, at] : onHost) {
      ASSERT_TRUE(onClient.count(key)) << key << " on " << client.name();
      // A seated bot rides its tank's copy, which runs on its wheels ahead of the last state it
      // received while it closes the gap.
      const bool riding = std::find(seated.begin(), seated.end(), key) != seated.end();
      EXPECT_LT(Vector3::Distance(onClient.at(key), at), riding ? 5.f : 1.f)
          << key << " on " << client.name() << ": " << GameUtility::GetVectorString(onClient.at(key), 2) << " where the host has "
          << GameUtility::GetVectorString(at, 2);
    }
  }
  void Seconds(float seconds) { Until([] { return false; }, static_cast<int>(seconds * 60.f)); }

  // The host's match waits while this holds: no bot comes before it starts.
  void HoldTheStart() {
    host.Run([] {
      if (GameManager* match = GameManager::Instance) match->waitTimer = std::max(match->waitTimer, 100.f);
    });
  }
  // The host, then each client once the one before has joined, and only then the match starts:
  // a joiner that takes long to build its map would otherwise find the sides filled around the
  // host alone, with a bot more than the two players leave room for.
  void JoinBeforeTheBots(std::initializer_list<Peer*> clients) {
    JoinAll(clients, [this] { HoldTheStart(); });
    if (testing::Test::HasFatalFailure()) return;
    host.Run([] { GameManager::Instance->waitTimer = 0.f; });
  }
};

TEST(BotsSession, TheHostFillsBothSidesTheBotsWalkTheirPathsAndEveryCopyAndALateJoinerSeesThemAsTheHostDoes) {
  BotsSession session;
  session.JoinBeforeTheBots({&session.client1});
  // 8 soldiers in all: the two players and six bots, four on each side.
  ASSERT_TRUE(session.Until([&] { return session.LiveBots(session.host) == 6; }, 30 * 60)) << "within 30 s";
  EXPECT_EQ(session.Soldiers("Red"), 4);
  EXPECT_EQ(session.Soldiers("Blue"), 4);
  EXPECT_TRUE(session.host.Logged("[NpcManager] NPC"));

  Positions start = session.host.Run(BotsSession::BotPositions);
  std::map<std::string, float> farthest;
  ASSERT_TRUE(session.Until(
      [&] {
        // A bot that the manager gives a seat in its side's tank rides instead.
        for (const std::string& key : session.host.Run(BotsSession::SeatedBots)) {
          start.erase(key);
          farthest.erase(key);
        }
        for (const auto& [key, at] : session.host.Run(BotsSession::BotPositions))
          if (start.count(key)) farthest[key] = std::max(farthest[key], Vector3::Distance(at, start.at(key)));
        for (const auto& [key, reach] : farthest)
          if (reach < 20.f) return false;
        return !start.empty() && farthest.size() == start.size();
      },
      40 * 60))
      << "each bot on foot walks at least 20 m along its path";
  session.ExpectCopiesWhereTheHostHasThem(session.client1);

  // One bot took damage that a joiner never saw.
  const std::string hurt = session.host.Run([] {
    NpcControl* bot = NpcManager::npcs.Values().front();
    bot->health = 57;
    return bot->name();
  });
  session.Configure(session.late);
  ASSERT_TRUE(session.Until([&] { return MatchSceneSession::Joined(session.late); })) << "the late joiner joins";
  session.ExpectCopiesWhereTheHostHasThem(session.late);
  EXPECT_EQ(session.late.Run([&] { return NpcManager::GetNpc(hurt)->health; }), 57) << "with the host's health";
}

TEST(BotsSession, ABotKilledOnTheHostDiesOnEveryCopyLeavesEveryPeerAndIsReplaced) {
  BotsSession session;
  session.JoinBeforeTheBots({&session.client1});
  ASSERT_TRUE(session.Until([&] { return session.LiveBots(session.host) == 6; }, 30 * 60));
  const std::string victim = session.host.Run([] {
    NpcControl* bot = NpcManager::npcs.Values().front();
    bot->health = 0;
    bot->SendRpc(&NpcControl::RpcKillMe);
    return bot->name();
  });
  session.Seconds(1.f);
  EXPECT_TRUE(session.client1.Run([&] { return NpcManager::GetNpc(victim)->dead; })) << "dead on the client";
  EXPECT_TRUE(session.client1.Run([&] { return NpcManager::GetNpc(victim)->_Enemy.get() == nullptr; }));
  ASSERT_TRUE(session.Until([&] {
    const auto gone = [&] { return NpcManager::GetNpc(victim) == nullptr; };
    return session.host.Run(gone) && session.client1.Run(gone);
  }, 8 * 60)) << "removed from every peer about 5.3 s later";
  EXPECT_TRUE(session.Until([&] { return session.LiveBots(session.host) == 6; }, 60)) << "and replaced at once";
}

// The host asks a joiner for its side while the match still waits to start: the joiner sees
// the host's Blue player alone and asks for Red. Before its request lands, the match starts
// and the host's bots fill the sides with the joiner still in the lobby, which they count for
// Blue, so Red is full by then: the joiner is given Blue.
TEST(BotsSession, AJoinerAskingForTheSideTheBotsFilledWhileItsRequestWasUnderWayIsGivenTheOtherSide) {
  BotsSession session;
  session.Configure(session.host);
  ASSERT_TRUE(session.Until([&] {
    session.HoldTheStart();
    return MatchSceneSession::Joined(session.host);
  }));
  session.host.Run([] { PlayerControl::Local->SendRpc(&PlayerControl::RpcSwitchTeam, std::string("Blue")); });
  session.Configure(session.client1);
  ASSERT_TRUE(session.Until([&] {
    session.HoldTheStart();
    return session.host.Run([] {
      bool loaded = false;
      PlayersManager::players.ForEach([&](PlayerControl& player) { loaded |= !player.isOwned() && player.doneLoadingMap; });
      return loaded;
    });
  })) << "the joiner's map stands";
  // The joiner is busy: the host asks it for its side and then fills the field without it.
  session.host.Step(60);
  session.host.Run([] { GameManager::Instance->waitTimer = 0.f; });
  session.host.Step(120);
  ASSERT_EQ(session.LiveBots(session.host), 6);
  ASSERT_TRUE(session.Until([&] { return MatchSceneSession::Joined(session.client1); }));
  EXPECT_EQ(session.client1.Run([] { return PlayerControl::Local->team; }), "Blue");
  EXPECT_EQ(session.Soldiers("Red"), 4);
  EXPECT_EQ(session.Soldiers("Blue"), 4);
}

// The ground's surface under a point, on the calling peer.
float GroundUnder(Vector3 at) {
  RaycastHit hit;
  const bool found = Physics::Raycast({at.x, 500.f, at.z}, Vector3::down, hit, 1000.f, 1 << Physics::TerrainLayer);
  return found ? hit.point.y : -1000.f;
}

// Two bots of a side walk head-on along one line and through each other on the host, each
// ending where the other started, 6 m on: closer than a copy's jump to what it received.
// On the client each copy ends where the host has it.
TEST(BotsSession, TwoBotsWalkingHeadOnEndOnTheClientWhereTheHostHasThem) {
  BotsSession session;
  // No side fields a tank: its two seats could take all but one of a side's bots.
  session.host.Run([] { SettingsStore::SetInt("MaxVehicle", 0); });
  session.JoinBeforeTheBots({&session.client1});
  // A bot makes its body on its first frame, which the last one in may not have had yet.
  const auto bodied = [] {
    bool all = true;
    NpcManager::npcs.ForEach([&](NpcControl& bot) { all &= static_cast<bool>(bot.myRigid); });
    return all;
  };
  ASSERT_TRUE(session.Until([&] { return session.LiveBots(session.host) == 6 && session.host.Run(bodied); }, 30 * 60));
  const auto [first, second] = session.host.Run([] {
    std::vector<std::string> red;
    NpcManager::npcs.ForEach([&](NpcControl& bot) {
      if (bot.team == "Red" && bot.currentVehicleId == 0) red.push_back(bot.name());
    });
    return std::pair(red.at(0), red.at(1));
  });
  const Vector3 middle = session.host.Run([&] { return NpcManager::GetNpc(first)->transform().position(); });
  constexpr float HALF_WAY = 3.f, SPEED = 3.f;
  // The host's bots are held on the line, thinking nothing, where the test puts them.
  const auto place = [&](float along) {
    session.host.Run([&] {
      for (const auto& [key, side] : {std::pair(first, -1.f), std::pair(second, 1.f)}) {
        NpcControl& bot = *NpcManager::GetNpc(key);
        bot.findTargetCoolDown = 1000.f;
        bot.imRetired = true;
        bot._Enemy = nullptr;
        bot.targetToMove = Vector3::zero;
        bot.myRigid->SetIsKinematic(true);
        Vector3 at = middle + Vector3::right * side * (HALF_WAY - along);
        at.y = GroundUnder(at) + 0.05f;
        bot.transform().SetPosition(at);
        bot.transform().SetRotation(Quaternion::LookRotation(Vector3::right * -side));
      }
    });
  };
  place(0.f);
  session.Seconds(1.f);
  int frame = 0;
  session.Until([&] {
    const float along = std::min(frame++ * SPEED / 60.f, 2.f * HALF_WAY);
    place(along);
    return along == 2.f * HALF_WAY;
  });
  session.Seconds(0.5f);
  session.SettleOn(session.client1);
  const Positions onHost = session.host.Run(BotsSession::BotPositions);
  const Positions onClient = session.client1.Run(BotsSession::BotPositions);
  for (const std::string& key : {first, second})
    EXPECT_LT(Vector3::Distance(onClient.at(key), onHost.at(key)), 0.5f)
        << key << " on the client at " << GameUtility::GetVectorString(onClient.at(key), 2) << ", on the host at "
        << GameUtility::GetVectorString(onHost.at(key), 2);
}

// Each bot on foot gets a tank dropped onto it from 5 m, as the bots' tanks come down on their
// base where bots stand; none is left under the ground on the host or on the client, and none
// falls out of the map.
TEST(BotsSession, ATankDroppedFromFiveMetresOntoABotLeavesItOnTheGroundOnTheHostAndTheCopy) {
  BotsSession session;
  session.JoinBeforeTheBots({&session.client1});
  ASSERT_TRUE(session.Until([&] { return session.LiveBots(session.host) == 6; }, 30 * 60));
  session.Seconds(1.f);
  const std::vector<std::string> targets = session.host.Run([] {
    std::vector<std::string> onFoot;
    NpcManager::npcs.ForEach([&](NpcControl& bot) {
      if (bot.currentVehicleId == 0) onFoot.push_back(bot.name());
    });
    return onFoot;
  });
  ASSERT_FALSE(targets.empty());
  // Where each walking bot will be as the tank lands, and a little to a side, as the spawn's
  // scatter puts it.
  session.host.Run([&] {
    for (size_t i = 0; i < targets.size(); ++i) {
      const NpcControl& bot = *NpcManager::GetNpc(targets[i]);
      const Vector3 aside{static_cast<float>(i % 3) * 0.75f, 0.f, static_cast<float>(i / 3) * 0.75f};
      const Vector3 landing = bot.transform().position() + bot.myRigid->velocity() * 0.8f + aside;
      GameManager::Instance->SpawnVehicle(VehicleModel::shermanFirefly, landing + Vector3::up * 5.f, Vector3::zero,
                                          false);
    }
  });
  session.Seconds(3.f);
  session.SettleOn(session.client1);
  for (Peer* peer : {&session.host, &session.client1})
    peer->Run([&] {
      for (const std::string& key : targets) {
        const NpcControl* bot = NpcManager::GetNpc(key);
        ASSERT_TRUE(bot) << key << " on " << peer->name();
        EXPECT_GT(bot->health, 0) << key << " on " << peer->name();
        if (bot->currentVehicleId != 0) continue;
        const Vector3 at = bot->transform().position();
        EXPECT_GT(at.y, GroundUnder(at) - 0.2f) << key << " on " << peer->name();
      }
    });
}
}  // namespace
