#pragma once
// Peers of the game on the shipped match scene: the scene the programs load, with the real
// templates and asset library, hosting the official map Durareze, over the in-memory
// transport so that every step is exact. Each peer has a device id and a home of its own.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/SettingsStore.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "match/GameManager.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "tests/match/GameSessionFixture.h"
#include "world/TerrainManager.h"

struct MatchSceneSession {
  NetTestLink link;
  Peer host{"host"};
  Peer client1{"client1"};
  Peer client2{"client2"};
  // Joins only when a test asks it to, after the others.
  Peer late{"late"};
  uint16_t port = 0;

  MatchSceneSession() {
    RegisterGameContent();
    for (Peer* peer : {&host, &client1, &client2, &late}) Prepare(*peer);
    host.Run([] {
      SettingsStore::SetString("MatchMap", "Durareze");
      // The bots come only to the tests that ask for them.
      SettingsStore::SetInt("MaxNpc", 0);
    });
  }

  static void Prepare(Peer& peer) {
    peer.Run([&peer] {
      Application::deviceUniqueIdentifier = "device-" + peer.name();
      Application::dataPath = (peer.home() / "game" / "Data").string();
    });
  }

  void Configure(Peer& peer) {
    peer.Run([&] {
      CustomNetworkManager* session = GameSession::Configure(link, peer.name(), &peer == &host ? 0 : port, "Match");
      session->spawnPrefabs = GameSpawnables();
      if (&peer != &host) {
        session->StartClient();
        return;
      }
      session->StartHost();
      port = SessionPort();
    });
  }

  // The peer's own player has a team and its map stands, collider baked.
  static bool Joined(Peer& peer) {
    return peer.Run([] {
      const PlayerControl* local = PlayerControl::Local;
      const TerrainManager* terrain = TerrainManager::Instance;
      return local && local->team != "Lobby" && local->doneLoadingMap && terrain && terrain->terrainMesh &&
             terrain->terrainMesh->vertexCount() > 0 && !terrain->isBakingMeshCollision;
    });
  }

  // The host, then each client once the one before has joined; `meanwhile` runs before every
  // frame of the wait.
  void JoinAll(std::initializer_list<Peer*> clients, const std::function<void()>& meanwhile = [] {}) {
    Configure(host);
    ASSERT_TRUE(Until([&] {
      meanwhile();
      return Joined(host);
    })) << "the host's own player joins";
    for (Peer* client : clients) {
      Configure(*client);
      ASSERT_TRUE(Until([&] {
        meanwhile();
        return Joined(*client);
      })) << client->name() << " joins";
    }
  }

  // A deployed soldier stands still: its body is held where it is.
  static void HoldOwnSoldier(Peer& peer) {
    peer.Run([] {
      if (Rigidbody* body = PlayerControl::Local->myRigid.get()) body->SetIsKinematic(true);
    });
  }

  bool Until(const std::function<bool()>& done, int maxFrames = 6000) {
    return StepUntil({&host, &client1, &client2, &late}, done, maxFrames);
  }
};
