// Tanks between real peers on the shipped match scene with Durareze: a tanker drives its tank
// on the wheels over the map's ground, brakes, and every copy follows; its shell's burst damages a
// soldier on every copy; and a tank brought to its end burns, goes on the host and leaves a
// wreck and its blast, which credits nobody, on every copy.
#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

#include "bots_vehicles/TankControl.h"
#include "bots_vehicles/VehicleControl.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/Rigidbody.h"
#include "soldier/PlayerVehicle.h"
#include "tests/soldier/TankerSession.h"

namespace {
struct TankSession : TankerSession {
  // The tanker deploys and its tank settles on its wheels.
  void Deploy() {
    DeployTanker();
    Frames(60);
  }
  Vector3 Position(Peer& peer) { return peer.Run([&] { return Tank(tank)->transform().position(); }); }
};

TEST(TankSession, ATankerDrivesOnTheWheelsOverDurarezeStaysUprightBrakesToAStopAndEveryCopyFollows) {
  TankSession session;
  session.Deploy();
  const Vector3 start = session.Position(session.client1);
  const Vector3 heading = session.client1.Run([&] { return TankSession::Tank(session.tank)->transform().forward(); });
  session.client1.Run([] { VirtualInput::SetAxis("Vertical", 1.f); });
  session.Frames(300);
  const Vector3 driven = session.Position(session.client1);
  EXPECT_GT(Vector3::Dot(driven - start, heading), 10.f) << "5 s of full throttle";
  EXPECT_GT(session.client1.Run([&] { return TankSession::Tank(session.tank)->transform().up().y; }), 0.9f)
      << "upright";
  for (Peer* peer : {&session.host, &session.client2})
    EXPECT_LT(Vector3::Distance(session.Position(*peer), driven), 2.f) << peer->name() << " follows the driver";

  // The stick fully back against the motion brakes the tank to a stop, where its copies stop too.
  const auto forwardSpeed = [&] {
    return session.client1.Run([&] { return TankSession::Tank(session.tank)->tankControl->GetVelocityRelative().z; });
  };
  session.client1.Run([] { VirtualInput::SetAxis("Vertical", -1.f); });
  EXPECT_TRUE(session.Until([&] { return forwardSpeed() <= 0.f; }, 240)) << "braked to a stop within 4 s";
  session.client1.Run([] { VirtualInput::SetAxis("Vertical", 0.f); });
  const Vector3 stopped = session.Position(session.client1);
  session.Frames(30);
  for (Peer* peer : {&session.host, &session.client2})
    EXPECT_LT(Vector3::Distance(session.Position(*peer), stopped), 2.f) << peer->name() << " stops there too";
}

// A wreck with a body of its own, left where a tank went.
bool WreckNear(Vector3 at) {
  for (const Rigidbody* body : Object::FindObjectsOfType<Rigidbody>())
    if (body->gameObject().name.starts_with("Vehicle_Wreck") && Vector3::Distance(body->position(), at) < 5.f)
      return true;
  return false;
}

TEST(TankSession, AShellsBurstDamagesASoldierEverywhereAndATankAtItsEndBurnsGoesAndLeavesAWreckThatCreditsNobody) {
  TankSession session;
  session.Deploy();
  session.DeployHostsOwn();
  const std::string enemy = session.client1.Run([] { return PlayerControl::Local->team == "Red" ? "Blue" : "Red"; });
  // The host's own soldier, of the other side, is held where it stands, and the driver puts
  // the tank 16 m behind it, facing it.
  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    peer->Run([&] { PlayersManager::GetPlayerById(session.hostsOwn)->team = enemy; });
  MatchSceneSession::HoldOwnSoldier(session.host);
  session.Frames(30);
  session.client1.Run([&] {
    const Vector3 target = PlayersManager::GetPlayerById(session.hostsOwn)->transform().position();
    Rigidbody& body = *TankSession::Tank(session.tank)->GetRigidbody();
    Vector3 away = body.position() - target;
    away.y = 0.f;
    away = away.normalized();
    body.SetPosition(target + away * 16.f + Vector3::up * 0.5f);
    body.SetRotation(Quaternion::LookRotation(-away));
  });
  session.Frames(60);
  // The driver looks down ahead from the far view, the gun follows, and it fires.
  session.client1.Run([&] {
    PlayerControl::Local->GetPlayerVehicle()->curVehicleView = VehicleView::far;
    PlayerControl::Local->_lookDir = {12.f, TankSession::Tank(session.tank)->transform().eulerAngles().y};
  });
  session.Frames(90);
  session.client1.Run([] { VirtualInput::SetButtonDown("Q"); });
  session.Frames(2);
  session.client1.Run([] { VirtualInput::SetButtonUp("Q"); });
  const auto health = [&](Peer& peer) {
    return peer.Run([&] { return PlayersManager::GetPlayerById(session.hostsOwn)->Health(); });
  };
  ASSERT_TRUE(session.Until([&] { return health(session.host) < 100; }, 240)) << "the shell's burst reached him";
  session.Frames(10);
  EXPECT_EQ(health(session.client1), health(session.host));
  EXPECT_EQ(health(session.client2), health(session.host));

  // Brought to 2 health on every copy, the tank burns: four fires, health -1 each.
  const auto scores = [&](Peer& peer) {
    return peer.Run([] {
      int kills = 0;
      for (const PlayerControl* player : PlayersManager::players.Values()) kills += player->killCount;
      return std::vector<int>{GameManager::Instance->redScore, GameManager::Instance->blueScore, kills};
    });
  };
  const std::vector<int> before = scores(session.host);
  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    peer->Run([&] { TankSession::Tank(session.tank)->health = 2; });
  // Where each copy last had the tank: a burning tank that nobody drives may roll on a slope.
  std::map<const Peer*, Vector3> lastSeen;
  const auto note = [&] {
    for (Peer* peer : {&session.host, &session.client1, &session.client2})
      peer->Run([&] {
        if (const VehicleControl* tank = TankSession::Tank(session.tank)) lastSeen[peer] = tank->transform().position();
      });
  };
  int frames = 0;
  const auto tankHealth = [&](Peer& peer) { return peer.Run([&] { return TankSession::Tank(session.tank)->health; }); };
  ASSERT_TRUE(session.Until(
      [&] {
        ++frames;
        note();
        return tankHealth(session.host) == -2;
      },
      300));
  session.Frames(2);
  frames += 2;
  EXPECT_EQ(tankHealth(session.client1), -2);
  EXPECT_EQ(tankHealth(session.client2), -2);
  ASSERT_TRUE(session.Until(
      [&] {
        ++frames;
        note();
        return !session.host.Run([&] { return TankSession::Tank(session.tank) != nullptr; });
      },
      600));
  EXPECT_NEAR(frames / 60.f, 5.f, 0.1f) << "the host takes the tank 5 s after the order";
  session.Until(
      [&] {
        note();
        return false;
      },
      5);
  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    peer->Run([&] {
      EXPECT_FALSE(TankSession::Tank(session.tank)) << peer->name();
      EXPECT_TRUE(WreckNear(lastSeen.at(peer))) << "a wreck on " << peer->name();
      EXPECT_LE(PlayersManager::GetPlayerById(session.tanker)->Health(), 0) << "the crew goes with it";
    });
  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    EXPECT_EQ(scores(*peer), before) << "no kill and no point for the blast on " << peer->name();
  EXPECT_TRUE(session.client2.Run([] {
    return GameManager::Instance->terrainExplosionsRecord.find("vehicleExplosion:") != std::string::npos;
  })) << "the blast is kept in the record";
}
}  // namespace
