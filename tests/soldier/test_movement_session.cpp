// The soldier moves between real peers on the shipped match scene with Durareze: a client's
// soldier walks by the player's input on its own device and the host's and the other client's
// copies follow it; the host relays its texts at the match's rate and drops bad ones, which
// reach no other copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/NumberText.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerNetTransform.h"
#include "soldier/TransformSyncText.h"
#include "tests/soldier/MatchSceneSession.h"

namespace {
struct MovementSession : MatchSceneSession {
  uint32_t soldier = 0;

  // The host and both clients in the match, client 1's soldier deployed on every copy.
  void Start() {
    host.Run([] { SettingsStore::SetInt("TrSyncRate", 10); });
    JoinAll({&client1, &client2});
    soldier = client1.Run([] { return PlayerControl::Local->netId(); });
    ASSERT_TRUE(Until([&] {
      return client1.Run([] {
        const CanvasGroup* bar = GameManager::Instance->bottomBanner.get();
        return bar && bar->alpha >= 1.f;
      });
    }));
    client1.Run([] {
      GameManager::Instance->respawnButtStats->transform().parent()->gameObject().GetComponent<Button>()->onClick.Invoke();
    });
    ASSERT_TRUE(Until([&] { return ReadyOn(host) && ReadyOn(client1) && ReadyOn(client2); }));
  }
  bool ReadyOn(Peer& peer) const {
    return peer.Run([&] { return PlayersManager::GetPlayerById(soldier)->ready; });
  }
  // Client 1's soldier on the peer whose thread runs this.
  PlayerControl& Soldier() const { return *PlayersManager::GetPlayerById(soldier); }
  Vector3 PositionOn(Peer& peer) const { return peer.Run([&] { return Soldier().transform().position(); }); }
  float YawOn(Peer& peer) const { return peer.Run([&] { return Soldier().transform().eulerAngles().y; }); }
  void Frames(int frames) { Until([] { return false; }, frames); }
};

float YawGap(float a, float b) { return std::fabs(std::fmod(a - b + 540.f, 360.f) - 180.f); }

TEST(MovementSession, AClientsSoldierWalksForThreeSecondsAndEveryCopyEndsWithinHalfAMetreFacingItsYaw) {
  MovementSession session;
  session.Start();
  const Vector3 start = session.PositionOn(session.client1);
  ScriptedInput* input = nullptr;
  session.client1.Run([&] {
    input = &ScriptedInput::Install();
    // A turn to the right with the mouse, then the stick pushed fully forward.
    input->MoveMouseBy({300.f, 0.f});
    input->SetAxis("Vertical", 1.f);
  });

  // The host counts the texts it relays; a heart-beat starts its count again.
  int relayed = 0, last = 0;
  int runningFlips = 0;
  bool wasRunning = false;
  for (int frame = 0; frame < 180; ++frame) {
    session.Frames(1);
    const auto [count, running] =
        session.host.Run([&] { return std::pair{session.Soldier().syncTrRate, session.Soldier().running}; });
    relayed += count >= last ? count - last : count;
    last = count;
    if (running != wasRunning) ++runningFlips;
    wasRunning = running;
  }
  EXPECT_TRUE(wasRunning) << "the full stick sprints, and the copies know it";
  // The match's 10 a second, each gap rounded up to whole frames: 7 at 60 frames a second.
  EXPECT_GE(relayed, 22);
  EXPECT_LE(relayed, 27);
  EXPECT_EQ(session.client1.Run([&] { return session.Soldier()._netTransform->UpdateRate(); }), 10.f);

  session.client1.Run([&] { input->SetAxis("Vertical", 0.f); });
  session.Frames(120);
  EXPECT_FALSE(session.host.Run([&] { return session.Soldier().running; }));
  EXPECT_EQ(runningFlips, 1) << "one change while walking";

  const Vector3 owner = session.PositionOn(session.client1);
  const float ownerYaw = session.client1.Run([&] { return session.Soldier()._lookDir.y; });
  const Vector3 walked = owner - start;
  EXPECT_GT(Vector3(walked.x, 0.f, walked.z).magnitude(), 15.f) << "3 s of sprinting over Durareze's ground";
  EXPECT_GT(ownerYaw, 5.f) << "turned right by the mouse";
  EXPECT_LT(YawGap(session.YawOn(session.client1), ownerYaw), 2.f) << "the body turned with the view";
  for (Peer* peer : {&session.host, &session.client2}) {
    EXPECT_LT(Vector3::Distance(session.PositionOn(*peer), owner), 0.5f) << peer->name();
    EXPECT_LT(YawGap(session.YawOn(*peer), ownerYaw), 1.f) << peer->name();
  }
  EXPECT_FALSE(session.host.Logged("[PlayerNetTransform]"));
}

TEST(MovementSession, OnItsOwnDeviceTheSoldierJumpsOnADoubleTapStopsSprintingToFireAndCyclesItsStance) {
  MovementSession session;
  session.Start();
  ScriptedInput* input = nullptr;
  session.client1.Run([&] { input = &ScriptedInput::Install(); });
  const auto owner = [&](const std::function<float(PlayerControl&)>& read) {
    return session.client1.Run([&] { return read(session.Soldier()); });
  };
  // Two taps of the sprint button `gap` frames apart; whether the soldier rose within 10 frames.
  const auto doubleTap = [&](int gap) {
    session.Frames(120);
    for (int tap = 0; tap < 2; ++tap) {
      session.client1.Run([&] { input->PressButton("LeftShift"); });
      session.Frames(1);
      session.client1.Run([&] { input->ReleaseButton("LeftShift"); });
      session.Frames(tap == 0 ? gap - 1 : 0);
    }
    float rising = 0.f;
    for (int frame = 0; frame < 10; ++frame) {
      session.Frames(1);
      rising = std::max(rising, owner([](PlayerControl& p) { return p.myRigidVel.y; }));
    }
    return rising > 2.f;
  };
  EXPECT_TRUE(doubleTap(9)) << "0.15 s apart";
  EXPECT_FALSE(doubleTap(15)) << "0.25 s apart";

  // Sprinting, a shot ends the sprint at once and it comes back half a second after.
  session.client1.Run([&] { input->SetAxis("Vertical", 1.f); });
  session.Frames(10);
  EXPECT_TRUE(owner([](PlayerControl& p) { return p.running; }));
  session.client1.Run([&] { session.Soldier().tryingToAttack = 0.5f; });
  session.Frames(1);
  EXPECT_FALSE(owner([](PlayerControl& p) { return p.running; }));
  session.Frames(25);
  EXPECT_FALSE(owner([](PlayerControl& p) { return p.running; })) << "0.43 s later";
  session.Frames(10);
  EXPECT_TRUE(owner([](PlayerControl& p) { return p.running; }));
  session.client1.Run([&] { input->SetAxis("Vertical", 0.f); });

  // The stance button: crouched, prone, and up again under the open sky.
  std::vector<int> stances;
  for (int press = 0; press < 3; ++press) {
    session.client1.Run([&] { input->PressButton("LeftCtrl"); });
    session.Frames(1);
    session.client1.Run([&] { input->ReleaseButton("LeftCtrl"); });
    session.Frames(30);
    stances.push_back(static_cast<int>(owner([](PlayerControl& p) { return static_cast<float>(p.crouch); })));
    if (press == 1) {
      // Prone, the view cannot look farther up than 30 degrees.
      session.client1.Run([&] { input->MoveMouseBy({0.f, 5000.f}); });
      session.Frames(2);
      EXPECT_EQ(owner([](PlayerControl& p) { return p._lookDir.x; }), -30.f);
      EXPECT_EQ(session.host.Run([&] { return session.Soldier().crouch; }), 2) << "the copies lie down too";
      EXPECT_NEAR(owner([](PlayerControl& p) {
                    return p.GetCharacterGraphics()->controllerColliders.front()->height();
                  }),
                  1.f, 1e-5f)
          << "the capsule of a prone soldier";
    }
  }
  EXPECT_EQ(stances, (std::vector<int>{1, 2, 0}));
}

TEST(MovementSession, BadTextsFromAClientAreDroppedByTheHostAndReachNoOtherCopy) {
  MovementSession session;
  session.Start();
  session.Frames(60);
  const auto received = [&] { return session.client2.Run([&] { return session.Soldier()._netTransform->_recivedPos; }); };
  const Vector3 before = received();
  const auto send = [&](const std::string& text) {
    session.client1.Run([&] {
      session.Soldier()._netTransform->SendCommand(&PlayerNetTransform::CmdSyncTransform, text);
    });
  };
  // The soldier stands; its own texts would put it back where it is, so it holds still.
  session.client1.Run([&] { session.Soldier().ready = false; });
  send("nan,10,0*0*0*0,0,0*0*0*0");
  send("0,10,10000*0*0*0,0,0*0*0*0");
  send("0,10,0*0*0*0,0,0*99*0*0");
  session.Frames(5);
  EXPECT_EQ(received(), before) << "none reached another copy";
  EXPECT_EQ(session.host.CountLogged("[Server][PlayerNetTransform]"), 1) << "one warning a second";
  session.Frames(61);
  send("0,10,0*0*0*0,0,0*0*0*3");
  session.Frames(5);
  EXPECT_TRUE(session.host.Logged("sent a transform text with a stance that does not exist; dropped."));
  EXPECT_EQ(received(), before);

  session.Frames(61);
  session.client1.Run([&] {
    for (int i = 1; i <= 200; ++i)
      session.Soldier()._netTransform->SendCommand(
          &PlayerNetTransform::CmdSyncTransform,
          TransformSyncText::Write({static_cast<float>(i) * 0.5f, 10.f, 0.f}, 0.f, 0.f, Vector3::zero, 0, 0, 0));
  });
  session.Frames(5);
  EXPECT_EQ(received(), Vector3(11.f, 10.f, 0.f)) << "the first 2 x 10 + 2 of the second went on, no more";
  EXPECT_TRUE(session.host.Logged("sent more transform texts than its rate allows; dropped."));
  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    EXPECT_TRUE(peer->Run([] { return PlayerControl::Local != nullptr; })) << peer->name() << " stays up";
}
}  // namespace
