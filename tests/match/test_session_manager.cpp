// The game's session layer with a host and two clients over ENet on 127.0.0.1: every
// connection gets one registered player object, and LAN discovery answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/SceneManager.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "match/CustomNetworkDiscovery.h"
#include "match/CustomNetworkManager.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "tests/match/GameSessionFixture.h"

namespace {
// Reads the registry of whichever peer runs it, so it has to go through Peer::Run. On the way it
// checks that the object's name and _playerID both equal the key. The keys come back sorted, so
// lists from two peers compare by content and not by the order of each registry.
std::vector<std::string> RegisteredKeys() {
  std::vector<std::string> keys;
  for (const auto& [key, player] : PlayersManager::players.Entries()) {
    EXPECT_EQ(player->gameObject().name, key);
    EXPECT_EQ(player->_playerID, key);
    keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

TEST(GameSession, EveryPeerRegistersEveryPlayerObjectUnderItsKey) {
  GameSession session;
  session.Start();
  // The host's list is the reference: both clients must hold exactly the same keys, none missing
  // and none extra.
  const std::vector<std::string> keys = session.host.Run(RegisteredKeys);
  EXPECT_EQ(session.client1.Run(RegisteredKeys), keys);
  EXPECT_EQ(session.client2.Run(RegisteredKeys), keys);
  // The net id goes through KeyOf to become a registry key, which ties the host's local player to
  // one of the entries compared above.
  const uint32_t hostPlayer = session.host.Run([] { return PlayerControl::Local->netId(); });
  EXPECT_TRUE(std::count(keys.begin(), keys.end(), PlayersManager::KeyOf(hostPlayer))) << "the host's own player";
  // On the host the two kinds of player stand apart: its own is at PARKING, while the clients'
  // copies are still near the height they were made at. The 100 units give slack below
  // PLAYER_SPAWN_HEIGHT.
  session.host.Run([] {
    for (PlayerControl* player : PlayersManager::players.Values())
      if (player == PlayerControl::Local)
        EXPECT_EQ(player->transform().position(), PlayerControl::PARKING) << "the owner parks its soldier in the lobby";
      else
        EXPECT_GT(player->transform().position().y, CustomNetworkManager::PLAYER_SPAWN_HEIGHT - 100.f)
            << "made far above any map";
    // Id 0 belongs to no player, so the lookup must answer null.
    EXPECT_EQ(PlayersManager::GetPlayerById(0), nullptr);
  });
  for (Peer* client : {&session.client1, &session.client2})
    client->Run([&] {
      EXPECT_NE(PlayerControl::Local, nullptr);
      EXPECT_TRUE(PlayerControl::Local->isLocalPlayer());
      // The tag is checked from the client's side, where the host's player and the other client's
      // are both remote.
      for (PlayerControl* player : PlayersManager::players.Values())
        if (player != PlayerControl::Local) EXPECT_EQ(player->gameObject().tag, "RemotePlayer");
    });

  // The session manager's lines, each on its own side.
  for (const char* line : {"[NetworkManager] Started..", "[NetworkManager] Server Started.",
                           "[NetworkManager] Player Connected: 127.0.0.1",
                           "[NetworkManager] Server scene changed: SessionMatch"})
    EXPECT_TRUE(session.host.Logged(line)) << line;
  // Logs are kept per peer, so a server line showing up at a client would mean that the client ran
  // the host's side.
  EXPECT_FALSE(session.client1.Logged("[NetworkManager] Server Started."));
  for (const char* line : {"[NetworkManager] Client Connected.", "[NetworkManager] Client scene changed."})
    EXPECT_TRUE(session.client1.Logged(line)) << line;

  // The registries must shrink from three players to two on the host and on client1 alike. client2
  // keeps being stepped as well, because its own disconnect line is checked afterwards.
  session.client2.Run([] { NetworkManager::singleton->StopClient(); });
  EXPECT_TRUE(StepUntil({&session.host, &session.client1, &session.client2}, [&] {
    return session.host.Run([] { return PlayersManager::players.Values().size() == 2; }) &&
           session.client1.Run([] { return PlayersManager::players.Values().size() == 2; });
  }));
  EXPECT_TRUE(session.host.Logged("[NetworkManager] Server disconnected: 127.0.0.1"));
  EXPECT_TRUE(session.client2.Logged("[NetworkManager] Client disconnected. "));
}

// Start has already given client1 its player, so the message sent by hand is a second request over
// the same connection.
TEST(GameSession, ASecondCharacterMessageMakesNoSecondPlayer) {
  GameSession session;
  session.Start();
  session.client1.Run([] { NetworkClient::Send(CustomCharacterMessage{}); });
  // Success here means that nothing changes, so there is no condition to wait for; 30 steps give
  // the message time to arrive and be handled.
  StepAll({&session.host, &session.client1, &session.client2}, 30);
  // Still three: the host's own player and one for each client.
  EXPECT_EQ(session.host.Run([] { return PlayersManager::players.Values().size(); }), 3u);
  EXPECT_TRUE(session.host.Logged("asked for a second player object; ignored."));
}

// client1 joins properly and client2 stays silent, so the timeout is shown to hit the silent
// connection and spare the other.
TEST(GameSession, AConnectionThatSendsNoJoinRequestIsDroppedAfter15sOfTheHostsClock) {
  GameSession session;
  session.StartHost();
  session.client1.Run([] { Application::deviceUniqueIdentifier = "device-client1"; });
  session.Connect(session.client1);
  ASSERT_TRUE(session.Until([&] { return session.host.Logged("syncing all clients."); }))
      << "client1's player sent its join request";
  // Connects and loads the match scene, but never asks for a player.
  session.client2.Run([&] {
    // The manager is added by hand because autoCreatePlayer must be off before StartClient;
    // otherwise the client would ask for its player as usual.
    auto* silent = AddSessionObject<NetworkManager>(session.link, "client2", session.port);
    silent->autoCreatePlayer = false;
    silent->StartClient();
  });
  // Three connections are the host's own, client1's and the silent one.
  ASSERT_TRUE(session.Until([&] { return session.host.Run([] { return NetworkServer::connections().size() == 3; }); }));
  // Seconds on the host's clock since the silent client connected (at most a frame ago).
  auto connectedFor = [&, since = session.host.Run([] { return Time::realtimeAsDouble; })] {
    return session.host.Run([] { return Time::realtimeAsDouble; }) - since;
  };
  // Runs to just short of the limit. With a timeout of 15 s the last half-second step begins
  // before 14.5 s and so ends before 15 s, which is why all three connections must still be there.
  while (connectedFor() < CustomNetworkManager::JOIN_REQUEST_TIMEOUT - 0.5)
    StepAll({&session.host, &session.client1, &session.client2}, 1, 0.5f);
  EXPECT_EQ(session.host.Run([] { return NetworkServer::connections().size(); }), 3u);
  // Ten steps of half a second cover 5 s, well beyond what is left of the timeout.
  EXPECT_TRUE(session.Until([&] { return !session.client2.Run(NetworkClient::active); }, 10, 0.5f));
  EXPECT_TRUE(session.host.Logged("[NetworkManager] 127.0.0.1 sent no join request within 15 s; disconnected."));
  EXPECT_EQ(session.host.CountLogged("sent no join request"), 1) << "the player who joined stays";
  EXPECT_TRUE(session.client1.Run(NetworkClient::isConnected));
}

TEST(GameSession, TheLanAnswerCarriesPortNameVersionAndPlayerCount) {
  GameSession session;
  session.Start();
  const uint16_t discoveryPort = session.host.Run([] {
    auto* discovery = NetworkManager::singleton->gameObject().AddComponent<CustomNetworkDiscovery>();
    // Port 0 lets the system pick a free port. The field is returned after AdvertiseServer, when
    // it must hold the port really in use, since the client is pointed at it.
    discovery->serverBroadcastListenPort = 0;
    discovery->serverName = [] { return std::string("DURAREZE - CONQUEST"); };
    EXPECT_TRUE(discovery->AdvertiseServer());
    return discovery->serverBroadcastListenPort;
  });
  struct Heard {
    DiscoveryResponse response;
    std::string address;
    bool any = false;
  };
  // Shared between the test and the callback: session is declared earlier and so destroyed later
  // than this local, and the callback's own share keeps the memory valid until then.
  auto heard = std::make_shared<Heard>();
  session.client1.Run([&] {
    auto* discovery = Object::Create("Lan")->AddComponent<CustomNetworkDiscovery>();
    // Aims the search at this machine alone instead of a whole network.
    discovery->broadcastAddress = "127.0.0.1";
    discovery->serverBroadcastListenPort = discoveryPort;
    discovery->onDiscoveredServer = [heard](const DiscoveryResponse& response, const std::string& address) {
      heard->response = response;
      heard->address = address;
      heard->any = true;
    };
    EXPECT_TRUE(discovery->StartDiscovery());
  });
  ASSERT_TRUE(StepUntil({&session.host, &session.client1}, [&] { return session.client1.Run([&] { return heard->any; }); }));
  // The answer names the port of the match, not the discovery port it was asked on.
  EXPECT_EQ(heard->response.matchPort, session.port);
  EXPECT_EQ(heard->response.mapName, "DURAREZE - CONQUEST");
  EXPECT_EQ(heard->response.version, "1.0.0");
  EXPECT_EQ(heard->response.curPlayers, 3);
  EXPECT_EQ(heard->response.maxPlayers, 9) << "eight remote players and the host's own";
  EXPECT_EQ(heard->address, "127.0.0.1");
}
}  // namespace
