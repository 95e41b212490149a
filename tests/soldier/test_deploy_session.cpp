// A soldier's life between real peers on the shipped match scene with Durareze: deploy at
// the own base, death, the countdown, the corpse on every copy and the next deploy; the
// host's checks of deploy, team, class and corpse requests; and the owner's deploy when its
// spot stays taken or its tank never comes.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "match/CorpseManager.h"
#include "match/RespawnRules.h"
#include "match/SpawnData.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerServerUtility.h"
#include "tests/soldier/MatchSceneSession.h"
#include "world/MapManager.h"

namespace {
// Runs a host and a client in one process and drives client 1's soldier through deploys and
// deaths, comparing the copies each peer holds. Work on a peer goes through its Run, because the
// singletons and the local player used inside belong to the peer whose thread is running. The
// soldier is found on either peer by its net id, so that id has to be set before the helpers that
// look it up are used. Tests then act through the button, a raw command or an RPC from the host,
// let frames pass, and read state and logs.
struct DeploySession : MatchSceneSession {
  uint32_t soldier = 0;

  // The host and client 1 in the match, client 1's deploy bar up.
  void Start() {
    JoinAll({&client1});
    soldier = client1.Run([] { return PlayerControl::Local->netId(); });
    // ASSERT_TRUE leaves by a plain return, which a constructor does not allow, so this setup is a
    // separate method that a test calls after creating the session.
    ASSERT_TRUE(Until([&] { return client1.Run(BarUp); })) << "the deploy bar comes up once the waiting is over";
  }
  // A bar that is absent or still fading in counts as not up, so this can be polled from the first
  // frame on.
  static bool BarUp() {
    const CanvasGroup* bar = GameManager::Instance->bottomBanner.get();
    return bar && bar->alpha >= 1.f;
  }
  // The deploy button, as the player presses it.
  static void PressDeploy() {
    GameManager::Instance->respawnButtStats->transform().parent()->gameObject().GetComponent<Button>()->onClick.Invoke();
  }
  // Client 1's soldier on the peer whose thread runs this.
  PlayerControl& Soldier() const { return *PlayersManager::GetPlayerById(soldier); }
  bool ReadyOn(Peer& peer, bool ready) const {
    return peer.Run([&] { return PlayersManager::GetPlayerById(soldier)->ready == ready; });
  }
  // Asking for false is not the opposite of asking for true: while the two copies disagree, both
  // questions answer no. Waiting on this therefore waits for the change to reach both peers.
  bool ReadyEverywhere(bool ready) { return ReadyOn(host, ready) && ReadyOn(client1, ready); }
  static size_t Corpses() { return CorpseManager::Instance->corpseMatrix.size(); }
  // The owner's team base, and the other's.
  Vector3 Base(bool own) {
    return host.Run([&] {
      const bool red = PlayersManager::GetPlayerById(soldier)->team == "Red";
      // Index 0 is Red's base and 1 the other side's. For a Blue soldier's own base, red is false
      // and own is true, they differ, and index 1 is taken; for the enemy base both are false and
      // index 0 is taken.
      return MapManager::Instance->spawnPoints[red == own ? 0 : 1]->position();
    });
  }
  // A deploy request as client 1's device would send it.
  void Ask(Vector3 at, uint32_t tank = 0) {
    client1.Run([&] {
      // Sending the command directly goes past the deploy button, so a request the interface might
      // not make still reaches the host's checks. A tank id of 0 means deploying on foot.
      PlayerControl::Local->SendCommand(&PlayerControl::CmdRespawn, SpawnData::Write(at, Vector3::zero), tank);
    });
    Frames(20);
  }
  // The condition is never met, so Until runs through the whole frame count, and its failed result
  // is ignored on purpose.
  void Frames(int frames) { Until([] { return false; }, frames); }
};

TEST(DeploySession, ASoldierDeploysDiesLeavesOneCorpseOnEveryCopyAndDeploysAgain) {
  DeploySession session;
  session.Start();
  session.client1.Run(DeploySession::PressDeploy);
  ASSERT_TRUE(session.Until([&] { return session.ReadyEverywhere(true); })) << "deployed on every copy";
  const Vector3 owner = session.client1.Run([] { return PlayerControl::Local->transform().position(); });
  const Vector3 onHost = session.host.Run([&] { return session.Soldier().transform().position(); });
  EXPECT_LT(Vector3::Distance(owner, onHost), 0.5f) << "at the same place on every copy";
  const Vector3 base = session.Base(true);
  // Height is left out of the distance, since the ground at the chosen spot may lie higher or
  // lower than the base point.
  EXPECT_LT(Vector3::Distance(Vector3(owner.x, 0, owner.z), Vector3(base.x, 0, base.z)), 120.f) << "at its own base";
  EXPECT_EQ(session.host.Run([&] { return session.Soldier().Health(); }), 100);
  session.Frames(2);
  EXPECT_TRUE(session.client1.Run([] {
    return PlayerControl::Local->GetLocalCamera()->gameObject().activeSelf() &&
           GameManager::Instance->activeCamera.get() == PlayerControl::Local->GetLocalCamera();
  })) << "the soldier's own eyes";

  for (Peer* peer : {&session.host, &session.client1})
    EXPECT_EQ(peer->Run(DeploySession::Corpses), 0u) << "the lobby's bodies, high above the map, left none";

  session.host.Run([&] { session.Soldier().SendRpc(&PlayerControl::RpcKillMe); });
  ASSERT_TRUE(session.Until([&] { return session.ReadyEverywhere(false); }));
  EXPECT_NEAR(session.client1.Run([] { return PlayerControl::Local->respawnTimer; }), 8.f, 0.1f);
  // The fall is read as it starts: a soldier deployed a little above the ground then drops
  // onto it, and a fast drop ends in the landing pose.
  const auto fall = [&] {
    const Animator& body = *PlayersManager::GetPlayerById(session.soldier)->GetCharacterGraphics()->GetAnimator();
    // During a transition the current state is still the pose being left, so the name of the state
    // being entered is the one that tells the fall.
    return body.IsInTransition(0) ? body.GetNextAnimatorStateInfo(0).name : body.GetCurrentAnimatorStateInfo(0).name;
  };
  // The ready flag can drop before the animator has taken up the fall, so the exact state is
  // compared only after both copies have entered a death state.
  ASSERT_TRUE(session.Until([&] {
    return session.host.Run(fall).starts_with("Death_") && session.client1.Run(fall).starts_with("Death_");
  })) << "the dead soldier falls on every copy";
  for (Peer* peer : {&session.host, &session.client1})
    peer->Run([&] {
      const PlayerControl& dead = *PlayersManager::GetPlayerById(session.soldier);
      EXPECT_TRUE(dead.dead);
      EXPECT_EQ(dead.deathCount, 1) << "a death without a kill";
      EXPECT_EQ(dead.Health(), 0);
      EXPECT_EQ(fall(), "Death_Front") << "standing, killed by nobody";
      EXPECT_TRUE(dead.GetCharacterGraphics()->GetAnimator()->GetBool(CharacterGraphics::KILLED_FROM_RIGHT));
    });

  ASSERT_TRUE(session.Until([&] {
    return session.host.Run(DeploySession::Corpses) == 1 && session.client1.Run(DeploySession::Corpses) == 1;
  })) << "the corpse comes a second before the countdown ends";
  // The countdown started at 8 seconds, so a corpse that appears with less than 1 left came after
  // about 7.
  EXPECT_LT(session.client1.Run([] { return PlayerControl::Local->respawnTimer; }), 1.f);
  for (Peer* peer : {&session.host, &session.client1})
    EXPECT_EQ(peer->Run([&] { return session.Soldier().transform().position(); }), PlayerControl::PARKING)
        << "the body is taken away on " << peer->name();
  EXPECT_TRUE(session.client1.Run([] { return PlayerControl::Local->GetChoosenSpawnPos() != Vector3::zero; }))
      << "a spawn point is suggested";

  // Comparing with exactly zero relies on the countdown being clamped there; a timer that ran on
  // below zero would make this wait fail.
  ASSERT_TRUE(session.Until([&] { return session.client1.Run([] { return PlayerControl::Local->respawnTimer == 0.f; }); }));
  // Counting again at the end of the countdown catches a second corpse made during its last
  // second.
  EXPECT_EQ(session.host.Run(DeploySession::Corpses), 1u) << "one corpse a death";
  session.client1.Run(DeploySession::PressDeploy);
  ASSERT_TRUE(session.Until([&] { return session.ReadyEverywhere(true); })) << "deployed again";
  EXPECT_FALSE(session.host.Run([&] { return session.Soldier().dead; }));
  EXPECT_FALSE(session.host.Logged("Warning: [Server]"));
}

// The order of requests matters, because each needs the soldier in a certain state: the wrong base
// and the tank are tried while it still waits to deploy, the repeats once a deploy has begun, and
// the early request just after a death. The client's count of relayed deploys shows which requests
// got through.
TEST(DeploySession, TheHostRefusesADeployInPlayBeforeTheCountdownAtTheEnemyBaseOrInATankForANonTanker) {
  DeploySession session;
  session.Start();
  const Vector3 own = session.Base(true);
  session.Ask(session.Base(false));
  EXPECT_TRUE(session.host.Logged("asked to deploy away from its side's spawn points; refused."));
  session.Ask(own, 1);
  EXPECT_TRUE(session.host.Logged("asked to deploy in a tank, not being a tanker; refused."));
  EXPECT_EQ(session.client1.CountLogged("Respawning"), 0) << "nothing is relayed";

  session.Ask(own);
  EXPECT_EQ(session.client1.CountLogged("Respawning"), 1) << "its own base is fine";
  // The deploy accepted just above is still under way here, so this gives the first "in play"
  // refusal; the request after both copies are ready gives the second.
  session.Ask(own);
  ASSERT_TRUE(session.Until([&] { return session.ReadyEverywhere(true); }));
  session.Ask(own);
  EXPECT_EQ(session.host.CountLogged("asked to deploy while in play; refused."), 2) << "deploying, then deployed";

  session.host.Run([&] { session.Soldier().SendRpc(&PlayerControl::RpcKillMe); });
  ASSERT_TRUE(session.Until([&] { return session.ReadyEverywhere(false); }));
  session.Ask(own);
  EXPECT_TRUE(session.host.Logged("asked to deploy before its respawn time is over; refused."));
  // Still 1 from the single accepted deploy, so the refusal after the death was not relayed
  // either.
  EXPECT_EQ(session.client1.CountLogged("Respawning"), 1);
  EXPECT_FALSE(session.host.Logged("Respawning with vehicle"));
}

TEST(DeploySession, TheHostRelaysOneTeamSwitchAClassWithinTheCapsAndCorpsesOnlyFromTheDead) {
  DeploySession session;
  session.JoinAll({&session.client1});
  // This test needs no deploy bar, so it joins without Start and has to set the id itself before
  // Soldier can be used.
  session.soldier = session.client1.Run([] { return PlayerControl::Local->netId(); });
  // Two soldiers: either may go to the other's side, which is never full.
  const std::string first = session.host.Run([&] { return session.Soldier().team; });
  const std::string other = first == "Red" ? "Blue" : "Red";
  // Returns the team the host holds afterwards, so a refused switch shows as an unchanged value.
  // If the soldier starts as Red, asking for Blue gives Blue, and asking for Red then still gives
  // Blue.
  const auto switchTo = [&](const std::string& team) {
    session.client1.Run([&] { PlayerControl::Local->SendCommand(&PlayerControl::CmdSwitchTeam, team); });
    session.Frames(20);
    return session.host.Run([&] { return session.Soldier().team; });
  };
  EXPECT_EQ(switchTo(other), other) << "the one switch";
  EXPECT_EQ(switchTo(first), other);
  EXPECT_TRUE(session.host.Logged("may not switch to " + first + ": you can't change team anymore."));

  const auto takeClass = [&](int32_t role) {
    session.client1.Run([&] { PlayerControl::Local->SendCommand(&PlayerControl::CmdUpdateClass, role); });
    session.Frames(20);
    return session.host.Run([&] { return session.Soldier().myClass; });
  };
  EXPECT_EQ(takeClass(static_cast<int32_t>(ClassRole::scout)), ClassRole::scout);
  // A refused number leaves the earlier choice in place instead of resetting it.
  EXPECT_EQ(takeClass(9), ClassRole::scout) << "no class of that number";
  EXPECT_TRUE(session.host.Logged("may not take the class 9; not relayed."));

  // The soldier has not deployed yet, which is not the same as being dead, so the host must turn
  // the corpse down.
  session.client1.Run([] {
    PlayerControl::Local->GetServerUtility()->SendCommand(&PlayerServerUtility::CmdCreateCorpse, std::string("1.0, 2.0, 3.0"));
  });
  session.Frames(20);
  EXPECT_TRUE(session.host.Logged("corpse refused: the player is not dead."));
  EXPECT_EQ(session.host.Run(DeploySession::Corpses), 0u);
}

TEST(DeploySession, ASecondDeployIsDroppedAndATankThatNeverComesLeavesTheTankerOnFootAfterFiveSeconds) {
  DeploySession session;
  session.Start();
  const std::string text = SpawnData::Write(session.Base(true), Vector3::zero);
  // The RPCs are sent straight from the host, so the checks made on a deploy request do not apply
  // and a tank id that matches no vehicle can reach the client. The order matters: the tank deploy
  // comes first and is the one kept, while the deploy on foot arrives during it and is dropped.
  session.host.Run([&] {
    PlayerControl& player = session.Soldier();
    player.SendRpc(&PlayerControl::RpcRespawn, text, uint32_t{99});
    player.SendRpc(&PlayerControl::RpcRespawn, text, uint32_t{0});
  });
  ASSERT_TRUE(session.Until([&] { return session.client1.Run([] { return PlayerControl::Local->GetPlayerHud()->BlackScreen() == 1.f; }); }))
      << "the tanker's screen goes black, with or without a screen to show it";
  EXPECT_EQ(session.client1.CountLogged("is deploying already; the second deploy is dropped."), 1);
  EXPECT_EQ(session.client1.CountLogged("Respawning with vehicle(99)"), 1);
  // While the screen is black the soldier is still waiting for its tank, so it must not count as
  // in play yet.
  EXPECT_FALSE(session.client1.Run([] { return PlayerControl::Local->ready; }));
  ASSERT_TRUE(session.Until([&] { return session.ReadyOn(session.client1, true); }, 400));
  EXPECT_TRUE(session.client1.Logged("its tank never came; deploying on foot."));
  // A soldier left on foot needs its own collider back on, or it would be in play without a body
  // to hit.
  EXPECT_TRUE(session.client1.Run([] { return PlayerControl::Local->HasPlayerEnabledCollider(); }));
}

TEST(DeploySession, ASpotThatStaysTakenIsTriedTwentyTimesThenTheSoldierDeploysAtItsBase) {
  DeploySession session;
  session.Start();
  const Vector3 base = session.Base(true);
  session.client1.Run([&] {
    // Something of the body layer over the whole base and its surroundings.
    Object* crowd = Object::Create("Crowd");
    crowd->layer = LayerMask::NameToLayer("Body");
    crowd->transform().SetPosition(base);
    // Centred on the base, the box reaches 200 units to each side and 100 up and down, so the
    // spots tried around the base are all taken. It is in place before the button is pressed, so
    // the first try already meets it.
    crowd->AddComponent<BoxCollider>()->SetSize({400.f, 200.f, 400.f});
    DeploySession::PressDeploy();
  });
  ASSERT_TRUE(session.Until([&] { return session.ReadyOn(session.client1, true); }, 2000));
  // Twenty tries give 19 moves to another spot, as the last failure falls back to the base instead
  // of moving on.
  EXPECT_EQ(session.client1.CountLogged("[playerControl] not safe to deploy switching position.."), 19);
  EXPECT_EQ(session.client1.CountLogged("[playerControl] no free spot found; deploying at the team base."), 1);
  // The base lies inside the box as well, so the fallback takes that point as it is, without
  // asking for it to be free.
  EXPECT_EQ(session.client1.Run([] { return PlayerControl::Local->transform().position(); }), base);
}
}  // namespace
