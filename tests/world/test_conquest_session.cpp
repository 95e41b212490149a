// Conquest on the shipped match scene with the official map Durareze, a host and a client
// over the in-memory transport: soldiers at flag C fill it on both peers alike, the score
// update carries the fill and the side that holds it scores.
#include <gtest/gtest.h>

#include <string>

#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/SettingsStore.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/MapImport.h"
#include "match/CustomNetworkManager.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/PlayersManager.h"
#include "match/ScoreUpdate.h"
#include "soldier/PlayerControl.h"
#include "tests/match/GameSessionFixture.h"
#include "world/FlagUI.h"
#include "world/MapManager.h"

namespace {
// Until divides its seconds by this, so a wait of 30 s is a limit of about 900 steps.
constexpr float FRAME_SECONDS = 1.f / 30.f;
constexpr size_t FLAG_C = 2;

// Two peers in one process, joined by the link. Statics such as MapManager::Instance are read
// inside a peer's Run, so that each peer answers from its own match.
struct ConquestSession {
  NetTestLink link;
  Peer host{"host"};
  Peer client{"client"};

  ConquestSession() {
    RegisterGameContent();
    for (Peer* peer : {&host, &client})
      peer->Run([peer] {
        // The two peers get different device identifiers, "device-host" and "device-client", and a
        // data path under their own home, so neither can pass for the other or share its game
        // folder.
        Application::deviceUniqueIdentifier = "device-" + peer->name();
        Application::dataPath = (peer->home() / "game" / "Data").string();
      });
  }

  // Steps both peers together until the condition holds, and returns whether it did. The seconds
  // are simulated time, a limit and not a fixed wait.
  bool Until(const std::function<bool()>& done, float seconds) {
    return StepUntil({&host, &client}, done, static_cast<int>(seconds / FRAME_SECONDS), FRAME_SECONDS);
  }

  // Both peers stand in a conquest match on Durareze with both players in a team.
  void Start() {
    // The settings and the imported maps must be in place before StartHost, and the port is known
    // only after it. The client needs that port to connect.
    const uint16_t port = host.Run([this] {
      SettingsStore::SetInt("MatchType", 1);
      SettingsStore::SetString("MatchMap", "Durareze");
      // No bots: they would walk to the other flags for as long as the client takes to join.
      SettingsStore::SetInt("MaxNpc", 0);
      MapImport::ImportOfficialMaps(GameLibrary::GetOfficialMaps());
      GameSession::Configure(link, "host", 0, "Match")->StartHost();
      return SessionPort();
    });
    // The client joins only once the host's own player has left the lobby. ASSERT_TRUE returns
    // from the enclosing function, which is why Start returns void.
    ASSERT_TRUE(Until([&] { return host.Run([] { return PlayerControl::Local && PlayerControl::Local->team != "Lobby"; }); }, 60.f));
    client.Run([&] { GameSession::Configure(link, "client", port, "Match")->StartClient(); });
    // The same test runs on either peer. It wants the map's five flags, a local player with a
    // team, and both players known here with their teams.
    auto ready = [] {
      const MapManager* map = MapManager::Instance;
      const PlayerControl* local = PlayerControl::Local;
      if (!map || map->flags.size() != 5 || !local || local->team == "Lobby") return false;
      for (const PlayerControl* player : PlayersManager::players.Values())
        if (player->team == "Lobby") return false;
      return PlayersManager::players.Values().size() == 2;
    };
    ASSERT_TRUE(Until([&] { return host.Run(ready) && client.Run(ready); }, 120.f));
  }

  // On this peer, every soldier stands by flag C for team "Blue", in play.
  static void GatherAtFlagC() {
    // The two soldiers stand 2 m and 4 m from the flag along x, well inside the 30 m in which
    // soldiers count.
    const Vector3 flag = MapManager::Instance->flags[FLAG_C].flagTransform->transform().position();
    float offset = 2.f;
    for (PlayerControl* player : PlayersManager::players.Values()) {
      player->team = "Blue";
      player->ready = true;
      const Vector3 at = flag + Vector3(offset, 1.f, 0.f);
      offset += 2.f;
      player->transform().SetPosition(at);
      // The body is moved along with the transform, so that the two agree. Without gravity the
      // soldier stays where it was put while the flag fills.
      if (Rigidbody* body = player->myRigid.get()) {
        body->useGravity = false;
        body->SetPosition(at);
      }
    }
  }
  static float Fill(size_t flag) { return MapManager::Instance->flags[flag].flagFill; }
};

TEST(ConquestSession, SoldiersAtFlagCFillItOnHostAndClientAndTheSideHoldingItScores) {
  ConquestSession session;
  session.Start();
  // GatherAtFlagC changes only the copies of the peer it runs on, so it has to run on both for
  // their fills to grow alike.
  for (Peer* peer : {&session.host, &session.client}) {
    peer->Run([] {
      const MapManager& map = *MapManager::Instance;
      EXPECT_EQ(map.flags[FLAG_C].flagTransform->name, "C");
      EXPECT_EQ(map.flagsUI.size(), 5u) << "a button for each flag";
      EXPECT_EQ(map.nations.size(), 2u) << "a button for each team base";
      EXPECT_TRUE(map.flags[FLAG_C].flagCloth) << "each flag has its pole and cloth";
      EXPECT_EQ(GameManager::Instance->matchType, MatchType::conquest);
    });
    peer->Run(ConquestSession::GatherAtFlagC);
  }
  // Taken before the flag is held, so that the later check measures what the capture earned.
  const int blueBefore = session.host.Run([] { return GameManager::Instance->blueScore; });

  // At 2/30 a second the fill takes 15 s, half the time allowed. Comparing with exactly 1 works
  // because the fill is kept at 1 once it passes it.
  ASSERT_TRUE(session.Until([&] {
    return session.host.Run([] { return ConquestSession::Fill(FLAG_C) == 1.f; }) &&
           session.client.Run([] { return ConquestSession::Fill(FLAG_C) == 1.f; });
  }, 30.f)) << "two Blue soldiers fill it by 2/30 a second on each peer";
  for (Peer* peer : {&session.host, &session.client})
    peer->Run([] {
      for (size_t flag = 0; flag < 5; ++flag)
        if (flag != FLAG_C) EXPECT_EQ(ConquestSession::Fill(flag), 0.f) << flag;
    });
  // The two scores are added, so the points count in whichever of them they stand at this moment.
  EXPECT_TRUE(session.host.Run([] {
    const GameManager& match = *GameManager::Instance;
    return match.localScore + match.overallScore >= 25;
  })) << "the host's own player took part in the capture, and its score feed counts the points";
  // Only the text after the first line break is compared, which holds the fill of each flag by
  // name. Were there no line break, npos + 1 would wrap to 0 and the whole text would be compared.
  EXPECT_EQ(session.host.Run([] {
    const GameManager& match = *GameManager::Instance;
    const std::string text = ScoreUpdate::Write(match, match.MapFlags());
    return text.substr(text.find('\n') + 1);
  }), "A:0.0*B:0.0*C:1.0*D:0.0*E:0.0*");

  // The host's score update overwrites a client's fills with its own.
  session.client.Run([] { MapManager::Instance->flags[0].flagFill = 0.7f; });
  // Nobody stands at the first flag, and an empty count leaves a fill as it is, so the 0.7 goes
  // away through the host's update.
  ASSERT_TRUE(session.Until([&] { return session.client.Run([] { return ConquestSession::Fill(0) == 0.f; }); }, 4.f));

  // Two points at one every 3 s take at most about 6 s, so 8 s leaves some room.
  ASSERT_TRUE(session.Until([&] {
    return session.host.Run([] { return GameManager::Instance->blueScore; }) >= blueBefore + 2;
  }, 8.f)) << "a point for Blue every 3 s while it holds more flags";
  // The host's score is read once and the client compared with >=, because the host may score
  // again while the client catches up.
  const int hostBlue = session.host.Run([] { return GameManager::Instance->blueScore; });
  EXPECT_TRUE(session.Until([&] {
    return session.client.Run([] { return GameManager::Instance->blueScore; }) >= hostBlue;
  }, 4.f)) << "the client follows the host's score";
  EXPECT_EQ(session.host.Run([] { return GameManager::Instance->redScore; }), 0);
}
}  // namespace
