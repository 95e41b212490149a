#pragma once
// Player objects over the game session of a host and two clients on 127.0.0.1, each peer
// with a device id and an editor maps folder of its own, so that the join-time transfer
// runs and each side keeps its own map files.
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/core/Application.h"
#include "engine/physics/Physics.h"
#include "match/GameManager.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "tests/match/GameSessionFixture.h"

struct JoinSession : GameSession {
  JoinSession() {
    static std::once_flag layers;
    std::call_once(layers, [] { Physics::DefineStandardLayers(); });
    for (Peer* peer : {&host, &client1, &client2})
      peer->Run([peer] {
        Application::deviceUniqueIdentifier = "device-" + peer->name();
        Application::dataPath = (peer->home() / "game" / "Data").string();
      });
  }

  // Where a peer keeps its map folders.
  static std::filesystem::path MapsFolder(const Peer& peer) { return peer.home() / "game" / "editor"; }

  // The host's own player first, then each client in turn once the one before has a player
  // of its own. `hostStarted` runs once the host's match scene stands, before any player
  // joins; `joined` runs as soon as a client's player exists, before its transfer begins.
  void JoinInTurn(const std::function<void()>& hostStarted = {}, const std::function<void(Peer&)>& joined = {}) {
    StartHost();
    ASSERT_TRUE(
        Until([&] { return host.Run([] { return GameManager::Instance && GameManager::Instance->setupMatch; }); }));
    if (hostStarted) hostStarted();
    ASSERT_TRUE(Until([&] {
      return host.Run([] { return PlayerControl::Local && PlayerControl::Local->team != "Lobby"; });
    })) << "the host's own player joins a team";
    for (Peer* client : {&client1, &client2}) {
      Connect(*client);
      ASSERT_TRUE(Until([&] { return client->Run([] { return PlayerControl::Local != nullptr; }); }));
      if (joined) joined(*client);
    }
    ASSERT_TRUE(Until([&] {
      auto three = [] { return PlayersManager::players.Values().size() == 3; };
      return host.Run(three) && client1.Run(three) && client2.Run(three);
    })) << "every peer registers three player objects";
  }

  // Every player has left the lobby on every copy.
  bool EveryoneHasATeam() {
    auto teams = [] {
      for (PlayerControl* player : PlayersManager::players.Values())
        if (player->team == "Lobby") return false;
      return PlayersManager::players.Values().size() == 3;
    };
    return host.Run(teams) && client1.Run(teams) && client2.Run(teams);
  }
};
