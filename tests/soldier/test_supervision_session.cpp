// The host's supervision of its players by heart-beat, between real peers over ENet on
// 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/net/NetworkClient.h"
#include "frontend/ServerEntityInspector.h"
#include "frontend/ServerLocalUsers.h"
#include "tests/soldier/JoinSession.h"

namespace {
// Heart-beats sent by clients drive what the host does here: it counts them, returns a ping,
// restores health and, after enough bad pings, removes the player. One test floods the host with
// beats from one client and compares the health gained with that of a client beating normally.
// Another sets an impossible ping limit and follows the kick to the client's stored error text,
// while the host's own player and an admin stay connected. The last checks the length limit of the
// analytics text without any session.
std::string LocalKey() { return PlayerControl::Local->name(); }

TEST(SupervisionSession, BeatRepliesCarryThePingAndBeatingFasterEarnsNoExtraHealth) {
  JoinSession session;
  session.JoinInTurn();
  const std::string flooder = session.client1.Run(LocalKey);
  const std::string steady = session.client2.Run(LocalKey);

  // Every copy of a player shows the ping the host measured at its last beat.
  auto pingOn = [&](Peer& peer) { return peer.Run([&] { return PlayersManager::GetPlayer(flooder)->GetPing(); }); };
  // Waits for a counted beat and for both clients to agree with the host, because the ping reaches
  // them by message. The host's value is read anew on each try, as a later beat may change it.
  ASSERT_TRUE(session.Until([&] {
    const bool beaten = session.host.Run([&] { return PlayersManager::GetPlayer(flooder)->heartBeatRate >= 1; });
    const int measured = pingOn(session.host);
    return beaten && pingOn(session.client1) == measured && pingOn(session.client2) == measured;
  }));
  EXPECT_GE(pingOn(session.host), 0);

  // Both deployed and hurt, standing inside the world on the host.
  session.host.Run([&] {
    for (const std::string& key : {flooder, steady}) {
      PlayerControl* player = PlayersManager::GetPlayer(key);
      player->transform().SetPosition(Vector3(0, 1, 0));
      player->ready = true;
      // 10 leaves plenty of room to gain, so a cap at full health cannot hide a difference between
      // the two players.
      player->SetHealth(10);
    }
  });
  int frame = 0;
  // The condition doubles as the loop body: on every sixth frame it sends an extra beat, about 80
  // over the 8 * 60 frames, and it turns true only when they have run out.
  session.Until(
      [&] {
        if (frame % 6 == 0)
          session.client1.Run([] { PlayerControl::Local->SendCommand(&PlayerControl::CmdHeartBeat); });
        return ++frame > 8 * 60;
      },
      8 * 60 + 1);

  auto healthOf = [&](const std::string& key) {
    return session.host.Run([&] { return PlayersManager::GetPlayer(key)->Health(); });
  };
  const int flooderGain = healthOf(flooder) - 10;
  const int steadyGain = healthOf(steady) - 10;
  // About four normal beats fit in the time; three are required, at 6 health or more each, so 18
  // in all.
  EXPECT_GE(steadyGain, 3 * 6) << "a beat every 2 s regenerates";
  EXPECT_LE(flooderGain, steadyGain);
  EXPECT_LE(flooderGain, 11) << "at most the beat before the flood began";
  EXPECT_TRUE(session.host.Logged("[Server][PlayerControl] " + flooder + " beats faster than the heart-beat rate"));
  const int flooderBeats = session.host.Run([&] { return PlayersManager::GetPlayer(flooder)->heartBeatRate; });
  // Too many beats are refused health but still counted; 70 leaves slack for some still on their
  // way.
  EXPECT_GE(flooderBeats, 70) << "the inspector's rate counts every beat that arrived";

  ASSERT_TRUE(session.Until([&] {
    return session.client1.Run([] { return PlayerControl::Local->Health(); }) == healthOf(flooder) &&
           session.client1.Run([&] { return PlayersManager::GetPlayer(steady)->Health(); }) == healthOf(steady);
  })) << "the health updates reach every copy";
}

TEST(SupervisionSession, APlayerWhosePingStaysAboveTheLimitIsKickedThroughTheErrorPanel) {
  JoinSession session;
  session.JoinInTurn([&] {
    // Loopback pings are close to 0 ms, so a limit below 0 makes every ping too high.
    session.host.Run([] { GameManager::Instance->maxPing = -1; });
  });
  // The inspector has seen the host's own player chat too fast.
  const std::string analytics = session.host.Run([] {
    // Uses the device id of the second client, so that client is treated as an admin while the
    // first remains an ordinary player.
    ServerLocalUsers::CreateAddUser("Second", "127.0.0.1", "device-client2", UserState::admin, "trusted",
                                    std::chrono::system_clock::now());
    ServerEntityInspector& inspector = *ServerEntityInspector::Instance;
    // Must run before the loop, which marks a record that this check creates.
    inspector.CheckEntities();
    for (ServerEntityInspector::EntityInspect& record : inspector.entitesInspect)
      if (record.player == PlayerControl::Local) record.AddBehaviour(ServerEntityInspector::EntityBehaviour::Chat_Spam);
    return inspector.GetAnalytics();
  });
  // With an empty text the subtitle check at the end would prove little.
  ASSERT_NE(analytics, "");
  // The admin's subtitle line, as its HUD finds it in a match.
  session.client2.Run([] { GameManager::Instance->AssignSubtitle(Object::Create("Subtitle")->AddComponent<Text>()); });
  // Taken on the host's clock, the same one read after the kick.
  const float joined = session.host.Run([] { return Time::time; });

  // Up to 800 steps of 0.05 s, which is 40 s of session time.
  ASSERT_TRUE(
      session.Until([&] { return !session.client1.Run([] { return NetworkClient::isConnected(); }); }, 800, 0.05f));
  // Ten beats in a row span nine intervals; the 2 s are tolerance for where in an interval the
  // measuring began.
  EXPECT_GE(session.host.Run([] { return Time::time; }) - joined, 9 * PlayerControl::HEART_BEAT_RATE - 2.f)
      << "ten high-ping beats in a row";
  EXPECT_TRUE(session.client1.Logged("recived warn: Reason: high ping."));
  // The kicked client keeps title and reason in its settings, from where they can be read after
  // the connection is gone.
  EXPECT_EQ(session.client1.Run([] { return SettingsStore::GetString("ErrorTitle"); }), "You've been kicked!");
  EXPECT_EQ(session.client1.Run([] { return SettingsStore::GetString("ErrorReason"); }), "Reason: high ping.");

  // The host's own player and admins are never kicked; admins get the analytics.
  EXPECT_TRUE(session.host.Run([] { return NetworkClient::isConnected(); }));
  EXPECT_TRUE(session.client2.Run([] { return NetworkClient::isConnected(); }));
  session.client2.Run([&] {
    EXPECT_EQ(PlayerControl::Local->myState, UserState::admin);
    // The line must equal the text taken from the inspector earlier, with the tag in front.
    EXPECT_EQ(GameManager::Instance->Subtitle(), "[ADMIN]" + analytics);
    EXPECT_EQ(GameManager::Instance->subtitle->alignment, TextAnchor::LowerLeft);
  });
}
TEST(SupervisionRules, TheAnalyticsTextIsCutAfter1024Characters) {
  EXPECT_EQ(PlayerControl::AdminData(""), "");
  EXPECT_EQ(PlayerControl::AdminData(std::string(1024, 'a')), std::string(1024, 'a'));
  // The dots come on top of the limit: 1025 characters become 1024 plus three. Exactly 1024 stay
  // untouched.
  EXPECT_EQ(PlayerControl::AdminData(std::string(1025, 'a')), std::string(1024, 'a') + "...");
}
}  // namespace
