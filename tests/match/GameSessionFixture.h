#pragma once
// A host and two clients of the game over ENet on 127.0.0.1, each a peer of its own, in a
// match scene that holds the match controller, the user table and the cheat inspector as
// scene objects.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "content/GameScenes.h"
#include "content/PlayerTemplate.h"
#include "content/TankTemplates.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/net/NetworkIdentity.h"
#include "frontend/ServerEntityInspector.h"
#include "frontend/ServerLocalUsers.h"
#include "match/CustomNetworkManager.h"
#include "match/GameManager.h"
#include "match/PlayersManager.h"
#include "tests/support/NetFixtures.h"
#include "tests/support/Peer.h"

inline void RegisterGameSessionContent() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterPlayerTemplate();
    RegisterTankTemplates();
    // Clear of the game's own scenes, which tests on the shipped match scene register too.
    SceneManager::RegisterScene(10, "SessionMenu", [](Scene&) {});
    SceneManager::RegisterScene(11, "SessionMatch", [](Scene&) {
      Object* controller = Object::Create("GameManager");
      controller->AddComponent<NetworkIdentity>()->sceneId = 1;
      controller->AddComponent<GameManager>();
      Object* users = Object::Create("ServerLocalUsers");
      users->AddComponent<NetworkIdentity>()->sceneId = 2;
      users->AddComponent<ServerLocalUsers>();
      Object::Create("ServerEntityInspector")->AddComponent<ServerEntityInspector>();
    });
  });
}

struct GameSession {
  NetTestLink link{true};
  Peer host{"host"};
  Peer client1{"client1"};
  Peer client2{"client2"};
  uint16_t port = 0;

  GameSession() { RegisterGameSessionContent(); }

  static CustomNetworkManager* Configure(const NetTestLink& link, const std::string& name, uint16_t port,
                                         const std::string& onlineScene = "SessionMatch") {
    auto* manager = AddSessionObject<CustomNetworkManager>(link, name, port);
    manager->onlineScene = onlineScene;
    manager->playerPrefab = Prefab{"Player"};
    manager->spawnPrefabs = GameSpawnables();
    manager->maxConnections = 8;
    return manager;
  }

  void StartHost() {
    port = host.Run([&] {
      Configure(link, "host", 0)->StartHost();
      return SessionPort();
    });
  }

  // Host and both clients, each with the three player objects registered.
  void Start() {
    StartHost();
    for (Peer* client : {&client1, &client2})
      client->Run([&] { Configure(link, client->name(), port)->StartClient(); });
    ASSERT_TRUE(Until([&] {
      auto three = [] { return PlayersManager::players.Values().size() == 3; };
      return host.Run(three) && client1.Run(three) && client2.Run(three);
    })) << "every peer registers three player objects";
  }

  // One client starts joining the started host.
  void Connect(Peer& client) {
    client.Run([&] { Configure(link, client.name(), port)->StartClient(); });
  }

  bool Until(const std::function<bool()>& done, int maxFrames = 3000, float frameSeconds = 1.f / 60.f) {
    return StepUntil({&host, &client1, &client2}, done, maxFrames, frameSeconds);
  }
};
