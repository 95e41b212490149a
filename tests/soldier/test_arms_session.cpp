// Arms between real peers on the shipped match scene with Durareze: a deployed soldier fires
// a rifle at another 20 m away and throws a grenade at it through the player's own buttons;
// the hit and the blast are reported by the shooter's device, land on the host and reach
// every copy; forged shots and throws are cut or refused by the host.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "match/GameLibrary.h"
#include "engine/audio/AudioSource.h"
#include "soldier/Bullet.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerCombat.h"
#include "soldier/Weapon.h"
#include "tests/soldier/MatchSceneSession.h"

namespace {
// The rifle of the test's soldiers: the M1Garand, whose damage does not fall off.
constexpr std::string_view RIFLE_LOADOUT = "primary(1)sidearm(0)magnification(1.50)";
constexpr int RIFLE_DAMAGE = 52;
constexpr float SHOT_RANGE = 20.f;
constexpr float EYE = 1.8f;
constexpr float CHEST = 1.2f;

struct ArmsSession : MatchSceneSession {
  uint32_t shooter = 0, victim = 0;
  Vector3 shooterAt, victimAt;

  ArmsSession() {
    for (Peer* peer : {&client1, &client2})
      peer->Run([] { SettingsStore::SetString("assault", std::string(RIFLE_LOADOUT)); });
  }

  // Both clients' soldiers deployed, in opposite teams, standing still on open ground.
  void Start() {
    JoinAll({&client1, &client2});
    shooter = client1.Run([] { return PlayerControl::Local->netId(); });
    victim = client2.Run([] { return PlayerControl::Local->netId(); });
    for (Peer* peer : {&client1, &client2}) {
      ASSERT_TRUE(Until([&] { return peer->Run(BarUp); })) << peer->name();
      peer->Run(PressDeploy);
    }
    ASSERT_TRUE(Until([&] { return Deployed(shooter) && Deployed(victim); })) << "deployed on every copy";
    for (Peer* peer : {&host, &client1, &client2})
      peer->Run([&] {
        PlayersManager::GetPlayerById(shooter)->team = "Red";
        PlayersManager::GetPlayerById(victim)->team = "Blue";
      });
    FindOpenGround();
    PlaceVictim(SHOT_RANGE);
  }

  static bool BarUp() {
    const CanvasGroup* bar = GameManager::Instance->bottomBanner.get();
    return bar && bar->alpha >= 1.f;
  }
  static void PressDeploy() {
    GameManager::Instance->respawnButtStats->transform().parent()->gameObject().GetComponent<Button>()->onClick.Invoke();
  }
  bool Deployed(uint32_t id) {
    for (Peer* peer : {&host, &client1, &client2})
      if (!peer->Run([&] { return PlayersManager::GetPlayerById(id)->ready; })) return false;
    return true;
  }

  static std::optional<Vector3> Ground(float x, float z) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 500.f, z}, Vector3::down, hit, 1000.f, LayerMask::GetMask({"Terrain"}))) return {};
    return hit.point;
  }
  // A spot whose ground lets a soldier see another 20 m to the north at chest height.
  void FindOpenGround() {
    shooterAt = host.Run([] {
      for (float x = -200.f; x <= 200.f; x += 10.f)
        for (float z = -200.f; z <= 200.f; z += 10.f) {
          const std::optional<Vector3> from = Ground(x, z), to = Ground(x, z + SHOT_RANGE);
          if (!from || !to || from->y < 1.f || to->y < 1.f) continue;
          if (!Physics::Linecast(*from + Vector3::up * EYE, *to + Vector3::up * CHEST)) return *from;
        }
      return Vector3::zero;
    });
    ASSERT_NE(shooterAt, Vector3::zero) << "Durareze has open ground";
  }
  // Both soldiers where the test wants them on every copy, the shooter looking at the
  // victim's chest `distance` metres to the north.
  void PlaceVictim(float distance) {
    const std::optional<Vector3> ground = host.Run([&] { return Ground(shooterAt.x, shooterAt.z + distance); });
    ASSERT_TRUE(ground) << "ground " << distance << " m north of the shooter";
    victimAt = *ground;
    const Vector3 eye = shooterAt + Vector3::up * EYE;
    const Vector3 look = Quaternion::LookRotation(victimAt + Vector3::up * CHEST - eye).eulerAngles();
    for (Peer* peer : {&host, &client1, &client2})
      peer->Run([&] {
        PlayerControl* a = PlayersManager::GetPlayerById(shooter);
        PlayerControl* b = PlayersManager::GetPlayerById(victim);
        a->PlaceAt(shooterAt);
        b->PlaceAt(victimAt);
        a->transform().SetEulerAngles({0.f, 0.f, 0.f});
        a->camParent->transform().SetLocalEulerAngles({look.x, 0.f, 0.f});
        a->_lookDir = Vector2(look.x > 180.f ? look.x - 360.f : look.x, 0.f);
      });
    for (Peer* peer : {&client1, &client2}) HoldOwnSoldier(*peer);
    // Texts the owners sent from where they stood before are still on their way; the copies
    // follow the ones sent from here.
    Frames(30);
  }
  void Frames(int frames) { Until([] { return false; }, frames); }
  int HealthOn(Peer& peer, uint32_t id) {
    return peer.Run([&] { return PlayersManager::GetPlayerById(id)->Health(); });
  }
  // A button pressed for one frame on the shooter's device.
  void Tap(std::string_view button) {
    client1.Run([&] { VirtualInput::SetButtonDown(button); });
    Frames(1);
    client1.Run([&] { VirtualInput::SetButtonUp(button); });
  }
};

TEST(ArmsSession, ARifleShotAndAGrenadeLandOnTheHostAndEveryCopy) {
  ArmsSession session;
  session.Start();
  // The rifle in hand and pulled out.
  session.Frames(40);
  ASSERT_EQ(session.client1.Run([] {
    const InventoryItem* held = PlayerControl::Local->GetPlayerCombat()->GetCurrLocalInventory();
    return held && held->weapon ? static_cast<int>(held->weapon->model) : -1;
  }),
            static_cast<int>(WeaponModel::M1Garand));

  session.Tap("Q");
  ASSERT_TRUE(session.Until([&] { return session.HealthOn(session.host, session.victim) < 100; }, 120))
      << "the shooter's hit reaches the host";
  session.Frames(60);
  const int health = session.HealthOn(session.host, session.victim);
  const int dealt = 100 - health;
  EXPECT_GE(dealt, RIFLE_DAMAGE) << "one hit of the rifle's roll";
  EXPECT_LT(dealt, RIFLE_DAMAGE + RIFLE_DAMAGE / 5) << "one message, not two";
  for (Peer* peer : {&session.client1, &session.client2})
    EXPECT_EQ(session.HealthOn(*peer, session.victim), health) << peer->name();
  EXPECT_EQ(session.client1.Run([] { return PlayerControl::Local->GetPlayerCombat()->inventory[0].weapon->ammo; }),
            7);
  // The other copies replayed the shot with a bullet that only looks.
  const std::string name = "Bullet:" + PlayersManager::KeyOf(session.shooter);
  for (Peer* peer : {&session.host, &session.client2})
    EXPECT_TRUE(peer->Run([&] {
      for (const Ref<Bullet>& bullet : GameLibrary::Instance->BulletPoolScene())
        if (bullet && bullet->gameObject().name == name) return true;
      return false;
    })) << peer->name();
  // The shot exposes the shooter for 5 s. Not read on the victim's device: the shooter's copy
  // there stands 20 m from its camera, so its label's slow tick holds the timer at 1 once it
  // has measured that distance, a tick whose phase the join's frames decide.
  for (Peer* peer : {&session.host, &session.client1})
    EXPECT_GT(peer->Run([&] { return PlayersManager::GetPlayerById(session.shooter)->exposeTimer; }), 3.f)
        << "the shot exposes the shooter on " << peer->name();

  // A grenade thrown at the victim's feet, looking steeply down, bursts 3 s after it leaves
  // the hand and its report lists the victim.
  session.PlaceVictim(3.f);
  session.client1.Run([&] {
    PlayerControl::Local->camParent->transform().SetLocalEulerAngles({40.f, 0.f, 0.f});
    PlayerControl::Local->_lookDir.x = 40.f;
  });
  session.Tap("G");
  ASSERT_TRUE(session.Until([&] {
    return session.client1.Run([] { return PlayerControl::Local->GetPlayerCombat()->grenadeStates == 0; });
  }, 120));
  auto record = [](Peer& peer) { return peer.Run([] { return GameManager::Instance->terrainExplosionsRecord; }); };
  session.Frames(140);
  EXPECT_EQ(record(session.host), "") << "not before its fuse ends";
  ASSERT_TRUE(session.Until([&] { return !record(session.host).empty(); }, 60)) << "the blast after 3 s";
  session.Frames(30);
  for (Peer* peer : {&session.host, &session.client1, &session.client2}) {
    EXPECT_LT(session.HealthOn(*peer, session.victim), health) << peer->name() << ": the blast hurt the victim";
    EXPECT_EQ(record(*peer), record(session.host)) << peer->name();
  }
  EXPECT_EQ(session.client1.Run([] { return PlayerControl::Local->GetPlayerCombat()->GrenadeCount(); }), 1);
}

// Seen from 100 m the shooter shows only its distant box, its rifle hidden with its model:
// its shot is heard there all the same, and so is the one it fires just before it falls,
// whose report is still on its way then; after that the rifle fallen from its hand sounds no
// more of the rounds the trigger timer still counts.
TEST(ArmsSession, AFarSoldiersShotsAreHeardWithItsPropHiddenUpToItsDeathAndNoneAfter) {
  ArmsSession session;
  session.Start();
  session.PlaceVictim(100.f);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // The far copy's detail is checked on its slow tick, every 3 s.
  session.Frames(200);
  const auto shooterOnVictim = [&] { return PlayersManager::GetPlayerById(session.shooter); };
  ASSERT_TRUE(session.client2.Run([&] { return shooterOnVictim()->GetCharacterGraphics()->IsOnLOD(); }));
  const auto report = [&] { return shooterOnVictim()->GetPlayerCombat()->gunSoundClose.get(); };
  const auto heard = [&] { return session.Until([&] { return session.client2.Run([&] { return report()->isPlaying(); }); }, 60); };
  const std::string hiddenRoutine = "a routine cannot start on the inactive object";

  session.Tap("Q");
  EXPECT_TRUE(heard()) << "the far shot is heard";

  session.Frames(40);
  session.client2.Run([&] { report()->Stop(); });
  session.Tap("Q");
  ASSERT_TRUE(session.Until([&] {
    return session.client2.Run([&] { return shooterOnVictim()->GetPlayerCombat()->isShooting > 0.f; });
  }, 60));
  ASSERT_FALSE(session.client2.Run([&] { return report()->isPlaying(); })) << "the report is on its way";
  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    peer->Run([&] { shooterOnVictim()->SetHealth(0); });
  EXPECT_TRUE(heard()) << "the last shot before the death is heard";
  session.client2.Run([&] { report()->Stop(); });
  session.Frames(60);
  EXPECT_FALSE(session.client2.Run([&] { return report()->isPlaying(); })) << "a dead soldier's rifle is silent";
  EXPECT_EQ(session.client2.CountLogged(hiddenRoutine), 0);
}

TEST(ArmsSession, AFloodOfShotsIsCutAndForgedThrowsAreRefusedWhileEveryPeerStaysUp) {
  ArmsSession session;
  session.Start();
  auto fired = [&] { return session.host.Run([&] { return PlayersManager::GetPlayerById(session.shooter)->bulletsFired; }); };
  const int before = fired();
  session.client1.Run([] {
    PlayerCombat* combat = PlayerControl::Local->GetPlayerCombat();
    for (int i = 0; i < 500; ++i) combat->SendCommand(&PlayerCombat::CmdShoot, uint8_t{0}, std::string("0.000, 0.000, 1.000"));
    combat->SendCommand(&PlayerCombat::CmdShoot, uint8_t{0}, std::string("nan, 0.000, 1.000"));
  });
  session.Frames(30);
  EXPECT_GT(fired() - before, 0);
  EXPECT_LE(fired() - before, 20 * 3 / 2 + 2) << "at most the fastest fire rate and a half, and two";
  EXPECT_EQ(session.host.CountLogged("shoots faster than its weapon fires; the rest are dropped."), 1);

  // A pistol hit reported at 255 lands as the most the pistol can deal.
  session.client1.Run([&] {
    PlayerControl::Local->SendCommand(&PlayerControl::CmdDamageEntities, static_cast<uint8_t>(DamageType::bullet),
                                      static_cast<uint8_t>(WeaponModel::M1915), uint8_t{255}, session.victim,
                                      uint8_t{0}, std::string("1"));
  });
  session.Frames(10);
  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    EXPECT_EQ(session.HealthOn(*peer, session.victim), 100 - Bullet::MaxReportedDamage(26)) << peer->name();
  EXPECT_TRUE(session.host.Logged("reported 255 bullet damage for weapon 0; cut to what it can deal."));

  const std::string line0 = PlayersManager::KeyOf(session.shooter);
  const std::string throwText = line0 + "\n1.0,2.0,3.0\n0.0,0.0,0.0\n0.0,5.0,20.0\n5.0,0.0,0.0";
  session.client1.Run([&] {
    PlayerCombat* combat = PlayerControl::Local->GetPlayerCombat();
    combat->SendCommand(&PlayerCombat::CmdGrenade, line0 + "\nnan,2.0,3.0\n0.0,0.0,0.0\n0.0,5.0,20.0\n5.0,0.0,0.0");
    for (int i = 0; i < 3; ++i) combat->SendCommand(&PlayerCombat::CmdGrenade, throwText);
  });
  session.Frames(10);
  EXPECT_EQ(session.host.Run([&] { return PlayersManager::GetPlayerById(session.shooter)->grenadesThrown; }), 2)
      << "two throws a life";
  EXPECT_TRUE(session.host.Logged("sent a grenade throw that does not read"));
  EXPECT_TRUE(session.host.Logged("grenades in a life; not relayed."));
  EXPECT_TRUE(session.host.Run([] { return NetworkServer::active(); }));
  for (Peer* client : {&session.client1, &session.client2})
    EXPECT_TRUE(client->Run([] { return NetworkClient::isConnected(); })) << client->name();
}
}  // namespace
