// Tanks between real peers on the shipped match scene with Durareze: a tanker deploys in its
// side's tank and drives it, and its state reaches every copy through the host, which relays
// only the driver's believable texts; soldiers board and leave with "F" by the host's rules; a
// held "R" repairs once; a joiner sees the tank's health; and a destroyed tank leaves its crew
// behind, dead, on every copy; bots crew their side's tanks and fire its guns.
#include <gtest/gtest.h>

#include <string>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/input/VirtualInput.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerVehicle.h"
#include "tests/soldier/TankerSession.h"

namespace {
// Adds a second boarder, the host's own soldier, and button taps to the tanker's session.
struct VehicleSession : TankerSession {
  // The host's own player, put down at a distance from the tank with a team, presses "F".
  void HostAsks(float distance, const std::string& team) {
    // The wait is cleared so that an earlier request's second cannot swallow this one. The offset
    // is along x alone, so `distance` is the exact distance from the tank's origin at that moment.
    host.Run([&] {
      PlayerControl& own = *PlayerControl::Local;
      own.team = team;
      own.PlaceAt(Tank(tank)->transform().position() + Vector3(distance, 0.f, 0.f));
      own.GetPlayerVehicle()->askVehTimer = 0.f;
    });
    Tap(host, "F");
    // Gives the request time to be judged and its answer to reach the other peers before the
    // caller looks.
    Frames(20);
  }
  // A press and a release two frames later, as a finger on the HUD's button gives.
  void Tap(Peer& peer, const char* button) {
    peer.Run([&] { VirtualInput::SetButtonDown(button); });
    // The press has to last over a frame; released at once, it could be gone before any frame
    // reads it.
    Frames(2);
    peer.Run([&] { VirtualInput::SetButtonUp(button); });
  }
};

TEST(VehicleSeatSession, ATankerDeploysInItsTankDrivesItAndEveryCopyFollowsWhatTheHostRelays) {
  // Runs in three stages on one tank: the deployed state on each peer, the drive that the other
  // copies follow, and then texts the host must not relay. The later stages rely on client1 still
  // holding the driver's seat.
  VehicleSession session;
  session.DeployTanker();
  const std::string team = session.client1.Run([] { return PlayerControl::Local->team; });
  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    peer->Run([&] {
      const VehicleControl* tank = VehicleSession::Tank(session.tank);
      // A failed ASSERT leaves only this peer's lambda, so the loop still goes on to the other
      // peers.
      ASSERT_TRUE(tank) << peer->name();
      EXPECT_EQ(tank->gameObject().name, "Vehicle" + std::to_string(session.tank));
      EXPECT_EQ(tank->vehicleModel, team == "Red" ? VehicleModel::jagdpanther : VehicleModel::shermanFirefly);
      EXPECT_EQ(tank->GetVehicleTeam(), team);
      const PlayerControl* driver = PlayersManager::GetPlayerById(session.tanker);
      EXPECT_EQ(tank->GetTheDriver(), driver);
      // The parent is compared with this peer's own seat object, since every peer has its own copy
      // of the tank.
      EXPECT_EQ(driver->transform().parent(), tank->vehicleSeats[0].seat.get()) << "attached to the driver's seat";
      EXPECT_FALSE(driver->HasPlayerEnabledCollider());
      EXPECT_EQ(tank->IsPlayer(), peer == &session.client1) << "only the driver's device drives";
      EXPECT_FALSE(tank->forNpc);
    });

  // The driver's stick drives the tank on its device; the others follow its state.
  const auto driverSees = [&] {
    // Client1's copy is the one the stick moves, so its position is the measure for the others.
    return session.client1.Run([&] { return VehicleSession::Tank(session.tank)->transform().position(); });
  };
  const Vector3 from = driverSees();
  session.client1.Run([&] { VirtualInput::SetAxis("Vertical", 1.f); });
  // A copy follows when the full thrust has arrived and it is less than 2 m from the driver's
  // position; some distance has to be allowed because the tank keeps moving while its state
  // travels.
  const auto follows = [&](Peer& peer, Vector3 to) {
    return peer.Run([&] {
      const VehicleControl* tank = VehicleSession::Tank(session.tank);
      return tank->recivedThrust == 1.f && Vector3::Distance(tank->transform().position(), to) < 2.f;
    });
  };
  // The 5 m of travel keep this from passing at the start, when all copies still stand together at
  // the spawn.
  ASSERT_TRUE(session.Until([&] {
    const Vector3 to = driverSees();
    return Vector3::Distance(to, from) > 5.f && follows(session.host, to) && follows(session.client2, to);
  }, 240)) << "the driver's state reaches the host and the other client";
  const Vector3 to = driverSees();
  EXPECT_EQ(session.client1.Run([&] { return VehicleSession::Tank(session.tank)->GetThrust(); }), 1.f);

  // Texts that are not the driver's, or not believable, go no further than the host.
  const std::string far = "100000,0,0*0,0,0*0,0,0*0*0";
  // Well formed and only 20 m off, but sent by client2, who does not drive. It tests the sender,
  // where `far` tests the distance.
  const std::string near = VehicleSyncText::Write({to + Vector3(0, 0, 20), {}, {}, 0.f, 0.f});
  session.client2.Run([&] {
    PlayerControl::Local->GetPlayerVehicle()->SendCommand(&PlayerVehicle::CmdSyncTransform, session.tank, near);
  });
  // The stick is let go first so that the tank slows down while the texts are judged. The driver
  // itself then sends a state 100000 m away, one with three of the five parts that `far` has, an
  // aim that is not a number, and a good aim for seat 1, while it sits in seat 0.
  session.client1.Run([&] {
    VirtualInput::SetAxis("Vertical", 0.f);
    PlayerVehicle& seat = *PlayerControl::Local->GetPlayerVehicle();
    seat.SendCommand(&PlayerVehicle::CmdSyncTransform, session.tank, far);
    seat.SendCommand(&PlayerVehicle::CmdSyncTransform, session.tank, std::string("1,2,3*0,0,0*0,0"));
    seat.SendCommand(&PlayerVehicle::CmdSyncWeaponAim, session.tank, int32_t{0}, std::string("1, NaN, 3"));
    seat.SendCommand(&PlayerVehicle::CmdSyncWeaponAim, session.tank, int32_t{1}, std::string("1, 2, 3"));
  });
  session.Frames(10);
  // Three bad states were sent but two refusals are expected, as many as the driver's own bad
  // texts.
  EXPECT_EQ(session.host.CountLogged("sent a tank state that is refused"), 2);
  EXPECT_EQ(session.host.CountLogged("sent a gun aim that is refused"), 1);
  // Read anew because the tank may have rolled on since `to`. The 5 m leave room for that and for
  // the delay, yet the 20 m text would still show.
  const Vector3 now = driverSees();
  for (Peer* peer : {&session.host, &session.client2})
    EXPECT_LT(peer->Run([&] { return Vector3::Distance(VehicleSession::Tank(session.tank)->recivedPos, now); }), 5.f)
        << "no other player's text and no far one (20 m and more off) moved it on " << peer->name();
  // Had the aim been relayed, client2 would hold 1, 2, 3 here instead of zero.
  EXPECT_EQ(session.client2.Run([&] { return VehicleSession::Tank(session.tank)->vehicleSeats[1].weapon.recivedAimPos; }),
            Vector3::zero)
      << "an aim for a seat the sender does not hold";

  // The text is the tank's own current state, so nothing but the pace can be wrong with it. Thirty
  // in one go must give a single log line, not one for each dropped text.
  session.client1.Run([&] {
    PlayerVehicle& seat = *PlayerControl::Local->GetPlayerVehicle();
    const std::string text = VehicleSession::Tank(session.tank)->GetSyncData();
    for (int i = 0; i < 30; ++i) seat.SendCommand(&PlayerVehicle::CmdSyncTransform, session.tank, text);
  });
  session.Frames(5);
  EXPECT_EQ(session.host.CountLogged("sends tank states too fast; dropped."), 1);
}

// In a seat the weapon switch ("Tab", which the HUD's seat button presses too) asks for another
// seat: the driver moves to the gunner's seat on every copy and back, with empty hands.
TEST(VehicleSeatSession, TheWeaponSwitchInASeatMovesTheTankerToTheGunnersSeatAndBack) {
  VehicleSession session;
  session.DeployTanker();
  // The key that changes weapons on foot must here be taken as a seat request and leave no weapon
  // in the hands, which the -1 below checks.
  session.Tap(session.client1, "Tab");
  ASSERT_TRUE(session.Until([&] { return session.SeatedEverywhere(session.tanker, 1); }, 180));
  EXPECT_EQ(session.client1.Run([] { return PlayerControl::Local->GetPlayerCombat()->currentInventoryItem; }), -1);
  // One request a second.
  session.Frames(70);
  session.Tap(session.client1, "Tab");
  EXPECT_TRUE(session.Until([&] { return session.SeatedEverywhere(session.tanker, 0); }, 180));
}

TEST(VehicleSeatSession, SoldiersBoardTheirSidesTankByTheHostsRulesAndLeaveBesideIt) {
  VehicleSession session;
  session.DeployTanker();
  const std::string team = session.client1.Run([] { return PlayerControl::Local->team; });
  // The sides are not fixed, so the enemy's is worked out from the one the tanker got.
  const std::string enemy = team == "Red" ? "Blue" : "Red";
  session.DeployHostsOwn();

  // At 5 m the distance is fine, so the side alone can be the reason for the refusal.
  session.HostAsks(5.f, enemy);
  EXPECT_TRUE(session.host.Logged(" tried to enter enemy team."));
  // Now the side is right and only the distance is wrong, half a metre past the 10 m limit. The
  // extra 30 frames give a wrongly granted seat time to show on every peer.
  session.HostAsks(10.5f, team);
  session.Frames(30);
  EXPECT_TRUE(session.OnFootEverywhere(session.hostsOwn)) << "too far and the enemy's tank: nobody boards";

  session.HostAsks(4.f, team);
  // Seat 0 is taken by the tanker, and the soldier has to turn up in seat 1 on every peer, not
  // only on the host that granted it.
  ASSERT_TRUE(session.Until([&] { return session.SeatedEverywhere(session.hostsOwn, 1); }))
      << "an assault soldier takes the first gunner's seat, never the driver's";
  // The boarding must be announced to client2 once, not repeated.
  EXPECT_EQ(session.client2.CountLogged("getting in the vehicle" + std::to_string(session.tank) + " > 1"), 1);

  // Boarding started the one second wait again, and a plain tap does not clear it as HostAsks
  // does.
  session.Frames(70);
  session.Tap(session.host, "F");
  ASSERT_TRUE(session.Until([&] { return session.OnFootEverywhere(session.hostsOwn); }));
  const float away = session.host.Run([&] {
    return Vector3::Distance(PlayerControl::Local->transform().position(),
                             VehicleSession::Tank(session.tank)->transform().position());
  });
  EXPECT_LT(away, 12.f) << "put down beside the tank";
  // Still hanging on the seat, the soldier would be carried along when the tank moves.
  EXPECT_EQ(session.host.Run([] { return PlayerControl::Local->transform().parent(); }), nullptr);
  EXPECT_TRUE(session.SeatedEverywhere(session.tanker, 0)) << "the driver stays";
}

TEST(VehicleSeatSession, AHeldRepairHealsOnceAJoinerSeesTheHealthAndADestroyedTankLeavesItsCrewDead) {
  VehicleSession session;
  session.DeployTanker();
  // The health is written on each copy by hand so that all start from the same 40, and any rise on
  // client2 can only have come over the network.
  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    peer->Run([&] { VehicleSession::Tank(session.tank)->health = 40; });
  // The HUD's repair button holds "R" as the key does.
  session.client1.Run([] { VirtualInput::SetButtonDown("R"); });
  ASSERT_TRUE(session.Until([&] {
    return session.client2.Run([&] { return VehicleSession::Tank(session.tank)->health > 40; });
  }, 600));
  const int healed = session.host.Run([&] { return VehicleSession::Tank(session.tank)->health; });
  // One heal adds 22 to 34, so the health ends between 62 and 74. Two would add at least 44 and
  // reach 84, which the upper bound rules out.
  EXPECT_GE(healed, 40 + 22);
  EXPECT_LE(healed, 40 + 34);
  // The button is still down, so the repair goes on after the heal; the flag must fall only after
  // the release below.
  EXPECT_TRUE(session.client1.Run([] { return PlayerControl::Local->GetPlayerVehicle()->repairing; }));
  session.client1.Run([] { VirtualInput::SetButtonUp("R"); });
  session.Frames(120);
  EXPECT_FALSE(session.client1.Run([] { return PlayerControl::Local->GetPlayerVehicle()->repairing; }));
  // Compared after the 120 frames, so a second heal arriving late would show as a difference from
  // `healed`.
  for (Peer* peer : {&session.client1, &session.client2})
    EXPECT_EQ(peer->Run([&] { return VehicleSession::Tank(session.tank)->health; }), healed) << "one heal";

  // Written on the host alone, and outside the 62 to 74 of the heal, so a joiner showing 57 must
  // have got it from the host.
  session.host.Run([&] { VehicleSession::Tank(session.tank)->health = 57; });
  session.Configure(session.late);
  ASSERT_TRUE(session.Until([&] { return MatchSceneSession::Joined(session.late); }));
  EXPECT_TRUE(session.Until([&] {
    return session.late.Run([&] {
      const VehicleControl* tank = VehicleSession::Tank(session.tank);
      // The joiner may be in the match before its copy of the tank exists, so a missing tank means
      // keep waiting.
      return tank && tank->health == 57;
    });
  }, 120)) << "a joiner does not see a damaged tank whole";

  // The crew hang on the seats as children, and destroying a parent takes its children along. They
  // must be let go on every peer, the late joiner too, before the tank disappears.
  session.host.Run([&] { NetworkServer::Destroy(&VehicleSession::Tank(session.tank)->gameObject()); });
  session.Frames(10);
  for (Peer* peer : {&session.host, &session.client1, &session.client2, &session.late})
    peer->Run([&] {
      EXPECT_FALSE(VehicleSession::Tank(session.tank)) << peer->name();
      PlayerControl* driver = PlayersManager::GetPlayerById(session.tanker);
      ASSERT_TRUE(driver) << "the crew outlives its tank on " << peer->name();
      EXPECT_EQ(driver->transform().parent(), nullptr);
      EXPECT_LE(driver->Health(), 0);
      EXPECT_EQ(VehicleSession::SeatOf(session.tanker).currentVehicleId, 0u);
      EXPECT_FALSE(VehicleSession::SeatOf(session.tanker).IsInVehicle());
    });
}
TEST(VehicleSeatSession, BotsCrewTheirSidesTanksOnEveryCopyAGunnerFiresAtAnEnemyInRangeAndItsEndLeavesThemDead) {
  VehicleSession session;
  // Six soldiers: whichever sides the two players take, each side has a bot.
  session.host.Run([] { SettingsStore::SetInt("MaxNpc", 6); });
  session.JoinAll({&session.client1});

  // A seated bot of each side: the one whose gun is watched, and the enemy tank it fires at.
  struct Crewman {
    // Holds names and ids instead of pointers: each peer looks up its own copies, and a bot or
    // tank may be gone by the next frame. A tank of 0 and a seat of -1 mean nobody was found.
    std::string bot, team;
    uint32_t tank = 0;
    int seat = -1;
  } gunner, enemy;
  // The link must hold both ways: the bot hangs on the seat, and the seat names that bot. The seat
  // number is used as an index, so the crewman has to be one that was found.
  const auto seatedOn = [](Peer& peer, const Crewman& crewman) {
    return peer.Run([&] {
      const VehicleControl* vehicle = VehicleSession::Tank(crewman.tank);
      const NpcControl* npc = NpcManager::GetNpc(crewman.bot);
      return vehicle && npc && npc->transform().parent() == vehicle->vehicleSeats[crewman.seat].seat.get() &&
             vehicle->vehicleSeats[crewman.seat].npc.get() == npc && npc->IsInVehicle();
    });
  };
  ASSERT_TRUE(session.Until([&] {
    session.host.Run([&] {
      // Starts afresh on each try, since a bot found earlier may have died or left its seat.
      gunner = enemy = {};
      for (VehicleControl* vehicle : VehiclesManager::vehicles.Values())
        for (const VehicleControl::VehicleSeat& place : vehicle->vehicleSeats)
          // A bot killed in its seat may still be named there until its tank lets it go.
          if (const NpcControl* npc = place.npc.get(); npc && npc->health > 0) {
            // The first living bot met sets the gunner's side; later ones replace the gunner or
            // the enemy by their side, so the last of each stays. Red seat 0, Red seat 1, Blue
            // seat 0 gives the Red bot in seat 1 as gunner and the Blue one as enemy.
            Crewman& crewman = gunner.tank == 0 || gunner.team == npc->team ? gunner : enemy;
            crewman = {npc->name(), npc->team, vehicle->netId(), place.seatID};
          }
    });
    // An enemy is filled in only after a gunner, so this first test also keeps seatedOn from using
    // seat -1.
    return enemy.tank != 0 && seatedOn(session.host, gunner) && seatedOn(session.client1, gunner);
  }, 60 * 60)) << "bots board free seats of their sides' tanks on every copy";
  session.host.Run([&] {
    const VehicleControl* tank = VehicleSession::Tank(gunner.tank);
    const NpcControl* npc = NpcManager::GetNpc(gunner.bot);
    ASSERT_TRUE(tank && npc) << "the gunner and its tank are still in play";
    EXPECT_TRUE(tank->forNpc);
    EXPECT_LE(gunner.seat, 1) << "a driver's or a gunner's seat";
    EXPECT_FALSE(npc->bodyCollider->enabled());
  });

  // The enemy's tank drives up to 8 m before the gun.
  session.host.Run([&] {
    const VehicleControl* tank = VehicleSession::Tank(gunner.tank);
    VehicleControl* target = VehicleSession::Tank(enemy.tank);
    ASSERT_TRUE(tank && target) << "both tanks are still in play";
    const Transform& gun = *tank->vehicleSeats[gunner.seat].weapon.weaponTransform;
    Vector3 ahead = gun.forward();
    // Flattened and brought back to length 1, so that a raised barrel does not shorten the
    // distance: a forward of (0.6, 0.8, 0) becomes (1, 0, 0) and the target stands 8 m away, not
    // 4.8 m.
    ahead.y = 0.f;
    target->GetRigidbody()->SetPosition(gun.position() + ahead.normalized() * 8.f);
  });
  ASSERT_TRUE(session.Until([&] {
    return session.host.Run([&] {
      const VehicleControl* tank = VehicleSession::Tank(gunner.tank);
      // The window is a time that runs down, so above 0 means the gun is firing now. The tank is
      // looked up on every try because it may be destroyed meanwhile.
      return tank && tank->vehicleSeats[gunner.seat].weapon.isFiring > 0.f;
    });
  }, 15 * 60)) << "the seated bot opens its seat gun's window";

  session.host.Run([&] {
    VehicleControl* tank = VehicleSession::Tank(gunner.tank);
    ASSERT_TRUE(tank) << "the gunner's tank is still in play";
    NetworkServer::Destroy(&tank->gameObject());
  });
  session.Frames(10);
  // Only client1 joined this match, so these two peers are all there is to check.
  for (Peer* peer : {&session.host, &session.client1})
    peer->Run([&] {
      EXPECT_FALSE(VehicleSession::Tank(gunner.tank)) << peer->name();
      const NpcControl* npc = NpcManager::GetNpc(gunner.bot);
      ASSERT_TRUE(npc) << "the crew outlives its tank on " << peer->name();
      EXPECT_EQ(npc->transform().parent(), nullptr);
      EXPECT_LE(npc->health, 0);
      EXPECT_EQ(npc->currentVehicleId, 0u);
      EXPECT_FALSE(npc->IsInVehicle());
      // They were switched off while the bot sat; its body needs them again once it is out of the
      // seat.
      EXPECT_TRUE(npc->bodyCollider->enabled()) << "its colliders back on";
    });
}
}  // namespace
