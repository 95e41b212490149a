// What the host lets through of a player's commands, and the frame rules of each copy,
// between real peers over ENet on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "soldier/PlayerServerUtility.h"
#include "tests/soldier/JoinSession.h"

namespace {
// A host and two clients run as separate peers, and the tests check how commands, key presses and
// health changes on one of them show up on the others. Each step executes through Run on the peer
// concerned, because PlayerControl::Local and GameManager::Instance stand for different objects on
// each peer. A test sends something, steps the session until an effect or a log line appears, then
// compares the copies. Where nothing should happen, it waits a fixed number of steps with a
// condition that is never true, so a late message would still be noticed.
uint8_t Type(DamageType type) { return static_cast<uint8_t>(type); }

// Every player in team "Red" but the one with this id, on every copy.
void SetTeams(JoinSession& session, uint32_t blue) {
  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    peer->Run([blue] {
      // Written straight to the copies on each peer; nothing is sent, so no waiting is needed
      // afterwards.
      for (PlayerControl* player : PlayersManager::players.Values())
        player->team = player->netId() == blue ? "Blue" : "Red";
    });
}

TEST(PlayerRulesSession, TheHostRelaysOnlyDamageThatNamesTheSendersOwnPlayer) {
  JoinSession session;
  session.JoinInTurn();
  const uint32_t shooter = session.client1.Run([] { return PlayerControl::Local->netId(); });
  const uint32_t other = session.client2.Run([] { return PlayerControl::Local->netId(); });
  // Puts the shooter in Red and the target in Blue, so the bullet crosses teams.
  SetTeams(session, other);

  // Three of the eight reports pass: the bullet at another player, the sender's own drowning and
  // its own launcher. The other five are the drowning and the grenade that name somebody else, the
  // grenade credited to entity 77, the vehicle explosion and the nuke.
  session.client1.Run([&] {
    PlayerControl* me = PlayerControl::Local;
    auto report = [me](DamageType type, uint32_t target, uint8_t isNPC, const std::string& data) {
      me->SendCommand(&PlayerControl::CmdDamageEntities, Type(type), uint8_t{2}, uint8_t{30}, target, isNPC, data);
    };
    report(DamageType::bullet, other, 0, "0");
    report(DamageType::accident, other, 0, "drown");
    report(DamageType::accident, me->netId(), 0, "drown");
    report(DamageType::grenade, other, 0, "1.0, 0.0, 1.0\n\nPlayer1:40\n");
    report(DamageType::grenade, 77, 1, "1.0, 0.0, 1.0\n\nPlayer1:40\n");
    report(DamageType::launcher, me->netId(), 0, "2.0, 0.0, 2.0\n\n");
    report(DamageType::vehicleExplosion, me->netId(), 0, "0.0, 0.0, 0.0\n\n");
    report(DamageType::nuke, me->netId(), 0, "");
  });
  // The launcher is the first accepted report that leaves a terrain record, so its arrival on the
  // other client shows the host has worked through the reports before it.
  ASSERT_TRUE(session.Until([&] {
    return session.client2.Run([] { return !GameManager::Instance->terrainExplosionsRecord.empty(); });
  }));
  session.host.Run([] {
    // The host's own player reports a bot's grenade.
    PlayerControl::Local->SendCommand(&PlayerControl::CmdDamageEntities, Type(DamageType::grenade), uint8_t{1},
                                      uint8_t{0}, uint32_t{77}, uint8_t{1}, std::string("3.0, 0.0, 3.0\n\n"));
  });
  // Entries appear in order of arrival. The refused grenades at 1.0, 0.0, 1.0 must be absent,
  // while the host's own report for the same entity 77 is present.
  const std::string record = "launcher:2.0, 0.0, 2.0\ngrenade:3.0, 0.0, 3.0\n";
  ASSERT_TRUE(session.Until([&] {
    return session.client2.Run([] { return GameManager::Instance->terrainExplosionsRecord; }) == record;
  }));
  // Ten more steps give the reports sent after the launcher time to do harm, if they could.
  session.Until([] { return false; }, 10);

  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    peer->Run([&] {
      const PlayerControl* hit = PlayersManager::GetPlayerById(other);
      // 100 less the bullet's 30; a second accepted hit would go lower.
      EXPECT_EQ(hit->Health(), 70) << "the bullet, credited to its sender; not the accident that named it";
      ASSERT_TRUE(hit->GetGotHitFrom());
      EXPECT_EQ(hit->GetGotHitFrom()->name, PlayersManager::KeyOf(shooter));
      EXPECT_EQ(PlayersManager::GetPlayerById(shooter)->Health(), 70) << "its own drowning";
      EXPECT_EQ(GameManager::Instance->terrainExplosionsRecord, record);
    });
  const std::string otherName = session.client1.Run([&] { return PlayersManager::GetPlayerById(other)->_playerID; });
  // Only the shooter's peer gets the hit line, and its own drowning adds none.
  EXPECT_EQ(session.client1.Run([] { return GameManager::Instance->scoreFeedHistory; }),
            std::vector<std::string>{otherName + "~HIT~30"});
  EXPECT_TRUE(session.client2.Run([] { return GameManager::Instance->scoreFeedHistory.empty(); }));
  // One line for each refused report.
  EXPECT_EQ(session.host.CountLogged("damage naming"), 5);
}

TEST(PlayerRulesSession, AJoinRequestCountsOnceAndTheFortyFirstPieceInABeatIsDropped) {
  JoinSession session;
  session.JoinInTurn();
  // The first join request must be finished, or the one below could not count as the second.
  ASSERT_TRUE(session.Until([&] { return session.EveryoneHasATeam(); }));
  const std::string key = session.client1.Run([] { return PlayerControl::Local->name(); });

  session.client1.Run([] {
    PlayerControl::Local->SendCommand(&PlayerControl::CmdSyncPlayersData, std::string("Mallory"), int32_t{3},
                                      std::string("another-device"));
    PlayerServerUtility* utility = PlayerControl::Local->GetServerUtility();
    // The calls are made in one go, without a step between them, so they fall within one beat; 40
    // pass and number 41 is logged and dropped.
    for (int i = 0; i < 41; ++i) utility->SendDoneLoadingMap();
  });
  ASSERT_TRUE(session.Until([&] {
    return session.host.Logged("[Server][PlayerControl][" + key + "] too many SendByte calls [41], ignored.");
  }));
  session.Until([] { return false; }, 30);
  EXPECT_TRUE(session.host.Logged("[Server][PlayerControl] " + key + " sent a second join request; ignored."));
  // Exactly one sync: neither the second request nor the repeated map messages started another.
  EXPECT_EQ(session.host.CountLogged("[" + key + "] syncing all clients."), 1);
  // The device of the first request remains, not the one sent along with the second.
  EXPECT_EQ(session.host.Run([&] { return PlayersManager::GetPlayer(key)->deviceID; }), "device-client1");
  session.client2.Run([&] {
    const PlayerControl* copy = PlayersManager::GetPlayer(key);
    EXPECT_EQ(copy->_playerID, key) << "without a stored name the entity key stays";
    EXPECT_EQ(copy->myClass, ClassRole::assault);
  });
}

TEST(PlayerRulesSession, AJoinRequestWithoutADeviceIdLeavesTheNextOneHeard) {
  JoinSession session;
  // Cleared before joining, because the join request carries this id.
  session.client2.Run([] { Application::deviceUniqueIdentifier.clear(); });
  session.JoinInTurn();
  const std::string key = session.client2.Run([] { return PlayerControl::Local->name(); });
  ASSERT_TRUE(session.Until([&] { return session.host.Logged("[Server][PlayerControl] " + key + " has bad device id."); }));
  session.Until([] { return false; }, 30);
  EXPECT_EQ(session.client2.Run([] { return PlayerControl::Local->team; }), "Lobby") << "no transfer started";

  // The retry is sent by hand with a device id. Since the refused request was not counted, this
  // one is taken as the first.
  session.client2.Run([] {
    PlayerControl::Local->SendCommand(&PlayerControl::CmdSyncPlayersData, std::string("Late"), int32_t{0},
                                      std::string("device-late"));
  });
  ASSERT_TRUE(session.Until([&] { return session.EveryoneHasATeam(); }));
  EXPECT_EQ(session.host.CountLogged("[" + key + "] syncing all clients."), 1);
  EXPECT_FALSE(session.host.Logged("sent a second join request"));
  EXPECT_EQ(session.host.Run([&] { return PlayersManager::GetPlayer(key)->deviceID; }), "device-late");
}

TEST(PlayerRulesSession, OnlyTheHostsOwnPlayerFlipsTheTimeScaleOncePerPress) {
  JoinSession session;
  session.JoinInTurn();
  // The pointer is kept outside Run, but the key is tapped inside it, on the peer that owns the
  // input.
  ScriptedInput* keys = session.host.Run([] { return &ScriptedInput::Install(); });
  session.host.Run([&] { keys->TapKey(KeyCode::C); });
  session.host.Step();
  EXPECT_FLOAT_EQ(session.host.Run([] { return Time::timeScale; }), 0.2f) << "three player objects, one flip";
  // The second press undoes the first: 1 became 0.2 and now returns to 1.
  session.host.Run([&] { keys->TapKey(KeyCode::C); });
  session.host.Step();
  EXPECT_FLOAT_EQ(session.host.Run([] { return Time::timeScale; }), 1.f);

  ScriptedInput* clientKeys = session.client1.Run([] { return &ScriptedInput::Install(); });
  session.client1.Run([&] { clientKeys->TapKey(KeyCode::C); });
  session.client1.Step();
  // The same key on a client changes nothing on that client.
  EXPECT_FLOAT_EQ(session.client1.Run([] { return Time::timeScale; }), 1.f);
}

TEST(PlayerRulesSession, ALivingRemoteCopyHasNoBodyAndADeadOneFalls) {
  JoinSession session;
  session.JoinInTurn();
  const std::string remote = session.client2.Run([] { return PlayerControl::Local->name(); });
  // Looks the component up afresh on each call, since it comes and goes during the test.
  auto hasBody = [&] {
    return session.client1.Run([&] { return PlayersManager::GetPlayer(remote)->GetComponent<Rigidbody>() != nullptr; });
  };
  EXPECT_TRUE(session.client1.Run([] { return PlayerControl::Local->GetComponent<Rigidbody>() != nullptr; }));
  EXPECT_FALSE(hasBody());
  // Set on this client's copy only, so the body follows the health this peer sees and needs no
  // message from the host.
  session.client1.Run([&] { PlayersManager::GetPlayer(remote)->SetHealth(0); });
  session.client1.Step();
  EXPECT_TRUE(hasBody());
  session.client1.Run([&] { PlayersManager::GetPlayer(remote)->SetHealth(100); });
  // Removal is given two steps, where adding the body needed one.
  session.client1.Step(2);
  EXPECT_FALSE(hasBody());
}
}  // namespace
