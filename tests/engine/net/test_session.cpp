// Session behaviour with a host and two clients, over the memory network and over ENet on
// 127.0.0.1 alike.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SessionMessages.h"
#include "tests/engine/net/NetTestContent.h"

namespace {
// Each test runs twice, with the parameter choosing the link: false for the memory network, true
// for ENet. The fixture builds new peers for each run, so no session state carries over.
class Session : public ::testing::TestWithParam<bool> {
 protected:
  Session() : peers(GetParam()) {}
  SessionPeers peers;

  // True only if the line was heard exactly once, so a call delivered twice fails like a missing
  // one. A peer without the object gives false, which lets a wait begin before the spawn has
  // arrived.
  bool Heard(Peer& peer, uint32_t netId, const std::string& line) {
    return peer.Run([&] {
      EchoBehaviour* echo = EchoOf(netId);
      return echo && std::count(echo->heard.begin(), echo->heard.end(), line) == 1;
    });
  }
  // Gives the host's id for a client's connection, which differs from the id the client uses
  // itself. It goes through the owner of the client's player, so the client must have joined and
  // have its player spawned on the host.
  int ConnectionIdOf(Peer& client) {
    // Over ENet all peers share the loopback address, while the memory network uses the peer's
    // name as its address.
    const std::string address = peers.link.enet ? "127.0.0.1" : client.name();
    const uint32_t player = client.Run([] { return LocalPlayerId(); });
    return peers.host.Run([&] {
      NetworkConnection* owner = NetworkServer::FindSpawned(player)->connectionToClient();
      EXPECT_EQ(owner->address, address);
      return owner->connectionId;
    });
  }
};

TEST_P(Session, EveryPeerHoldsEveryPlayerObjectWithItsOwnFlags) {
  peers.StartAll();
  const uint32_t hostPlayer = peers.host.Run([] { return LocalPlayerId(); });
  const uint32_t player1 = peers.client1.Run([] { return LocalPlayerId(); });
  const uint32_t player2 = peers.client2.Run([] { return LocalPlayerId(); });
  EXPECT_NE(player1, player2);
  std::vector<uint32_t> ids{hostPlayer, player1, player2};
  // Sorted here and on each peer, because the peers may list the same objects in different orders.
  std::sort(ids.begin(), ids.end());

  for (Peer* peer : {&peers.host, &peers.client1, &peers.client2}) {
    const bool isHost = peer == &peers.host;
    const uint32_t own = peer->Run([] { return LocalPlayerId(); });
    peer->Run([&] {
      std::vector<uint32_t> seen = PlayerIds();
      std::sort(seen.begin(), seen.end());
      EXPECT_EQ(seen, ids) << peer->name() << ": the same three net ids everywhere";
      for (uint32_t id : ids) {
        NetworkIdentity* identity = NetworkClient::FindSpawned(id);
        ASSERT_NE(identity, nullptr);
        // This holds on the host as well, since the host runs a client of its own beside the
        // server.
        EXPECT_TRUE(identity->isClient());
        EXPECT_EQ(identity->isServer(), isHost) << peer->name();
        EXPECT_EQ(identity->isLocalPlayer(), id == own) << peer->name();
        EXPECT_EQ(identity->isOwned(), id == own) << peer->name();
        // The order of the start callbacks counts: server, then client, then local. On client1 its
        // own player gives client and local, while on the host the same player gives server and
        // client. Comparing whole lists also catches a callback that ran twice.
        const std::vector<std::string> expected =
            isHost ? (id == own ? std::vector<std::string>{"server", "client", "local"}
                                : std::vector<std::string>{"server", "client"})
                   : (id == own ? std::vector<std::string>{"client", "local"} : std::vector<std::string>{"client"});
        EXPECT_EQ(identity->GetComponent<EchoBehaviour>()->started, expected) << peer->name() << " " << id;
      }
      EXPECT_EQ(SceneManager::GetActiveScene().name(), "NetArena");
      EchoBehaviour* controller = Controller();
      ASSERT_NE(controller, nullptr) << peer->name() << ": the scene object is matched by its scene id";
      EXPECT_TRUE(controller->gameObject().activeSelf());
      // The scene object belongs to no connection, so it is not owned on any peer, the host
      // included.
      EXPECT_FALSE(controller->isOwned());
    });
  }
  // The scene object exists in each peer's own copy of the scene, so its net id has to come from
  // the host and agree on the clients.
  const uint32_t controllerId = peers.host.Run([] { return Controller()->netId(); });
  EXPECT_EQ(peers.client2.Run([] { return Controller()->netId(); }), controllerId);
  EXPECT_TRUE(peers.host.Logged("[TestManager] server scene NetArena"));
  EXPECT_TRUE(peers.client1.Logged("[TestManager] client scene"));
  EXPECT_TRUE(peers.client1.Logged("[TestManager] client connect"));
}

TEST_P(Session, ACommandRunsOnTheHostCopyAndKnowsItsSender) {
  peers.StartAll();
  const uint32_t player1 = peers.client1.Run([] { return LocalPlayerId(); });
  const int connection1 = ConnectionIdOf(peers.client1);
  peers.client1.Run([&] {
    EchoOf(player1)->SendCommand(&EchoBehaviour::CmdSay, "hello");
    // The values sit where a wrong width or sign would show: 200 does not fit a signed byte, 300
    // elements do not fit a one-byte count, 4000000000 is beyond int32_t and 47777 beyond int16_t.
    EchoOf(player1)->SendCommand(&EchoBehaviour::CmdEveryType, "text", 200, std::vector<uint8_t>(300, 1), true, -5,
                                 4000000000u, 47777, 0.5f);
    // The gun is the second behaviour of the player, so this call arrives only if the behaviour
    // index travels with it.
    GunOf(player1)->SendCommand(&GunBehaviour::CmdAim, 90);
  });
  ASSERT_TRUE(peers.Until([&] { return Heard(peers.host, player1, "cmd:hello"); }));
  // CmdAim was sent last. Calls on a connection arrive in order, so once it has run, CmdEveryType
  // has run too and `heard[1]` exists.
  ASSERT_TRUE(peers.Until([&] { return peers.host.Run([&] { return GunOf(player1)->aim == 90; }); }));
  peers.host.Run([&] {
    EXPECT_EQ(EchoOf(player1)->lastSender, connection1);
    // The 300 is the number of bytes received, and the six decimals are how the float is turned
    // into text.
    EXPECT_EQ(EchoOf(player1)->heard[1], "all:text|200|300|true|-5|4000000000|47777|0.500000");
  });
  EXPECT_FALSE(Heard(peers.client1, player1, "cmd:hello")) << "a command runs on the host only";
  EXPECT_FALSE(Heard(peers.client2, player1, "cmd:hello"));

  const uint32_t hostPlayer = peers.host.Run([] { return LocalPlayerId(); });
  // The host's own client sends commands the same way, but the server knows its connection by id
  // 0.
  peers.host.Run([&] { EchoOf(hostPlayer)->SendCommand(&EchoBehaviour::CmdSay, "own"); });
  ASSERT_TRUE(peers.Until([&] { return Heard(peers.host, hostPlayer, "cmd:own"); }));
  EXPECT_EQ(peers.host.Run([&] { return EchoOf(hostPlayer)->lastSender; }), 0) << "the host's own client";
}

TEST_P(Session, ARemoteCallReachesEveryCopyTheHostsOwnIncluded) {
  peers.StartAll();
  const uint32_t player2 = peers.client2.Run([] { return LocalPlayerId(); });
  peers.host.Run([&] {
    // The host sends this for an object owned by client2, since a remote call needs the server
    // side and not ownership.
    EchoOf(player2)->SendRpc(&EchoBehaviour::RpcShout, "fire");
    GunOf(player2)->SendRpc(&GunBehaviour::RpcFire, 12.5f);
  });
  ASSERT_TRUE(peers.Until([&] {
    return Heard(peers.host, player2, "rpc:fire") && Heard(peers.client1, player2, "rpc:fire") &&
           Heard(peers.client2, player2, "rpc:fire");
  }));
  // The whole vector is compared, so a second delivery would fail. 12.5 is exact in a float and
  // can be compared for equality.
  for (Peer* peer : {&peers.host, &peers.client1, &peers.client2})
    EXPECT_EQ(peer->Run([&] { return GunOf(player2)->fired; }), std::vector<float>{12.5f}) << peer->name();
}

TEST_P(Session, ATargetedCallReachesOnlyItsConnection) {
  peers.StartAll();
  const uint32_t player2 = peers.client2.Run([] { return LocalPlayerId(); });
  const uint32_t hostPlayer = peers.host.Run([] { return LocalPlayerId(); });
  peers.host.Run([&] {
    EchoBehaviour* echo = EchoOf(player2);
    // The logged line gives the bytes received and then the size argument, here 12000/24000, so
    // both parameters are checked separately.
    echo->SendTarget(echo->connectionToClient(), &EchoBehaviour::TargetWhisper, std::vector<uint8_t>(12000, 9), 24000,
                     "map-data");
    // The host's own player: its client is the local connection.
    EchoOf(hostPlayer)->SendTarget(nullptr, &EchoBehaviour::TargetWhisper, std::vector<uint8_t>{}, 0, "done");
  });
  ASSERT_TRUE(peers.Until([&] {
    return Heard(peers.client2, player2, "target:map-data:12000/24000") &&
           Heard(peers.host, hostPlayer, "target:done:0/0");
  }));
  // The condition is never true, so this simply runs ten more frames and gives a misdirected copy
  // time to arrive before the checks below.
  peers.Until([] { return false; }, 10);
  EXPECT_FALSE(Heard(peers.client1, player2, "target:map-data:12000/24000"));
  EXPECT_FALSE(Heard(peers.host, player2, "target:map-data:12000/24000"));
}

TEST_P(Session, ACommandForAnotherConnectionsObjectIsDropped) {
  peers.StartAll();
  const uint32_t player2 = peers.client2.Run([] { return LocalPlayerId(); });
  const int connection1 = ConnectionIdOf(peers.client1);

  // The client's own layer refuses to send it...
  peers.client1.Run([&] { EchoOf(player2)->SendCommand(&EchoBehaviour::CmdSay, "polite"); });
  EXPECT_TRUE(
      peers.client1.Logged("[NetworkBehaviour] Command CmdSay refused: this copy of NetPlayer is not owned here."));
  // ...and the host drops one that a tampered client writes by hand.
  peers.client1.Run([&] {
    NetworkWriter arguments;
    arguments.WriteString("forged");
    // The fields are net id, behaviour index 0, call id 1 and arguments. Call 1 is CmdSay, as the
    // host's log line below confirms. Sending the message directly skips the ownership check in
    // SendCommand, so the host has to make its own.
    CallMessage forged{player2, 0, 1, arguments.data()};
    NetworkClient::Send(forged);
    // A command open to any connection is taken from anyone, with its true sender.
    EchoOf(player2)->SendCommand(&EchoBehaviour::CmdVote, 3u);
  });
  // The vote left on the same connection after the forged call. Once it is heard, the host has
  // already dealt with the forgery, which makes the two negative checks at the end conclusive.
  ASSERT_TRUE(peers.Until([&] { return Heard(peers.host, player2, "vote:3"); }));
  // The sender is the connection the vote came in on, not the owner of the object it addresses.
  EXPECT_EQ(peers.host.Run([&] { return EchoOf(player2)->lastSender; }), connection1);
  EXPECT_TRUE(
      peers.host.Logged("[NetworkServer] CmdSay on NetPlayer dropped: connection " + std::to_string(connection1)));
  EXPECT_FALSE(Heard(peers.host, player2, "cmd:forged"));
  EXPECT_FALSE(Heard(peers.host, player2, "cmd:polite"));
}

TEST_P(Session, ACallOnTheWrongSideLogsItsLineAndDoesNothing) {
  peers.StartAll();
  const uint32_t player1 = peers.client1.Run([] { return LocalPlayerId(); });
  // A client that sends a remote call of its own to the host.
  peers.client1.Run([&] {
    NetworkWriter arguments;
    arguments.WriteString("spoof");
    // Call 4 is RpcShout. It is valid for this object and this owner, so the only thing wrong with
    // it is the direction.
    NetworkClient::Send(CallMessage{player1, 0, 4, arguments.data()});
  });
  // A host that sends a command to a client.
  peers.host.Run([&] {
    NetworkWriter arguments;
    arguments.WriteString("backwards");
    // Call 1 is CmdSay, sent down the connection of the player's owner, so again only the
    // direction is wrong.
    NetworkServer::FindSpawned(player1)->connectionToClient()->Send(CallMessage{player1, 0, 1, arguments.data()});
  });
  // Each line comes from the receiving side, so both calls have arrived and been turned away
  // before the negative checks run.
  ASSERT_TRUE(peers.Until([&] {
    return peers.host.Logged("RPC RpcShout called on server.") &&
           peers.client1.Logged("Command CmdSay called on client.");
  }));
  EXPECT_FALSE(Heard(peers.host, player1, "rpc:spoof"));
  EXPECT_FALSE(Heard(peers.client1, player1, "cmd:backwards"));

  // Sending from the wrong side goes nowhere.
  peers.client2.Run([&] { EchoOf(player1)->SendRpc(&EchoBehaviour::RpcShout, "nope"); });
  // No frame is stepped in between, because the refusal is logged within SendRpc itself.
  EXPECT_TRUE(peers.client2.Logged("[NetworkBehaviour] RPC RpcShout sent without an active server."));
}

TEST_P(Session, ADisconnectedClientsPlayerLeavesEveryPeer) {
  peers.StartAll();
  const uint32_t player2 = peers.client2.Run([] { return LocalPlayerId(); });
  peers.client2.Run([] { NetworkManager::singleton->StopClient(); });
  // Both remaining peers have to drop from three players to two, and the missing one has to be
  // client2's. The count alone would not tell which player left.
  ASSERT_TRUE(peers.Until([&] {
    auto gone = [&] { return PlayerIds().size() == 2 && !NetworkClient::FindSpawned(player2); };
    return peers.host.Run(gone) && peers.client1.Run(gone);
  }));
  const std::string address = peers.link.enet ? "127.0.0.1" : "client2";
  EXPECT_TRUE(peers.host.Logged("[TestManager] server disconnect " + address));
  // What remains is the host's own connection and client1's.
  EXPECT_EQ(peers.host.Run([] { return NetworkServer::connections().size(); }), 2u);
  // A plain wait of three frames, which lets client2 finish its change to the offline scene.
  peers.Until([] { return false; }, 3);
  peers.client2.Run([] {
    EXPECT_FALSE(NetworkClient::active());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "NetMenu") << "back to the offline scene";
    // The players and the scene's Controller all carry an EchoBehaviour, so a count of zero covers
    // both kinds.
    EXPECT_EQ(Object::FindObjectsOfType<EchoBehaviour>(true).size(), 0u);
  });
  EXPECT_TRUE(peers.client2.Logged("[TestManager] client disconnect"));
}

TEST_P(Session, ALateJoinerGetsEveryObjectBeforeLaterCalls) {
  peers.StartHost();
  peers.Join(peers.client1);
  // Only the two joined peers are stepped, as client2 has no session yet.
  ASSERT_TRUE(peers.UntilOn({&peers.host, &peers.client1}, [&] { return peers.client1.Run(PlayerIds).size() == 2; }));
  // The crate is spawned before client2 joins, so the joiner can learn of it only from the spawns
  // sent to a new connection. Its position differs from the origin so that a lost position would
  // show.
  const uint32_t crate = peers.host.Run([] {
    Object* object = Object::Instantiate("NetCrate", {4.f, 0.f, 2.f}, Quaternion::identity);
    EXPECT_TRUE(NetworkServer::Spawn(object));
    return object->GetComponent<NetworkIdentity>()->netId();
  });
  peers.Join(peers.client2);
  // The host calls as soon as the joiner's connection is ready: the spawns go first.
  ASSERT_TRUE(peers.Until([&] {
    return peers.host.Run([] {
      auto list = NetworkServer::connections();
      // The size has to be checked too: before client2 connects, the two existing connections may
      // both be ready, and all_of alone would end the wait too early.
      return list.size() == 3 && std::all_of(list.begin(), list.end(), [](auto* c) { return c->isReady(); });
    });
  }));
  peers.host.Run([&] { EchoOf(crate)->SendRpc(&EchoBehaviour::RpcShout, "after"); });
  ASSERT_TRUE(peers.Until([&] { return Heard(peers.client2, crate, "rpc:after"); }));
  peers.client2.Run([&] {
    NetworkIdentity* identity = NetworkClient::FindSpawned(crate);
    // The position comes with the spawn, as nothing else in this test moves the crate on the
    // client.
    EXPECT_EQ(identity->transform().position(), Vector3(4.f, 0.f, 2.f));
    EXPECT_FALSE(identity->isOwned());
  });
  // A call that overtook its spawn would find no object under its net id and leave such a line.
  EXPECT_FALSE(peers.client2.Logged("names no call")) << "no call came before its object";

  peers.host.Run([&] { NetworkServer::Destroy(&NetworkServer::FindSpawned(crate)->gameObject()); });
  ASSERT_TRUE(peers.Until([&] {
    // The object must be gone both from the table of spawned objects and from the scene, where it
    // is looked up by name.
    auto gone = [&] { return NetworkClient::FindSpawned(crate) == nullptr && Object::Find("NetCrate") == nullptr; };
    return peers.host.Run(gone) && peers.client1.Run(gone) && peers.client2.Run(gone);
  }));
}

TEST_P(Session, TypedMessagesReachTheirHandlersWithTheSender) {
  peers.StartAll();
  const int connection1 = ConnectionIdOf(peers.client1);
  peers.host.Run([] {
    // The handlers on all three peers are registered before the note is sent, so neither the note
    // nor its reply can arrive without one.
    NetworkServer::RegisterHandler<NoteMessage>([](NetworkConnection& from, const NoteMessage& note) {
      Log::Info("[Test] note " + note.text + " " + std::to_string(note.number) + " from " +
                std::to_string(from.connectionId));
      // The reply changes both fields, so "hi" with 41 comes back as "echo:hi" with 42 and cannot
      // be mistaken for the original.
      NetworkServer::SendToAll(NoteMessage{"echo:" + note.text, note.number + 1});
    });
  });
  for (Peer* client : {&peers.host, &peers.client1, &peers.client2})
    client->Run([] {
      NetworkClient::RegisterHandler<NoteMessage>(
          [](const NoteMessage& note) { Log::Info("[Test] heard " + note.text + " " + std::to_string(note.number)); });
    });
  peers.client1.Run([] { NetworkClient::Send(NoteMessage{"hi", 41}); });
  // Neither of these peers sent the note, so the wait shows that SendToAll reaches other clients
  // and the host's own client as well.
  ASSERT_TRUE(peers.Until(
      [&] { return peers.client2.Logged("[Test] heard echo:hi 42") && peers.host.Logged("[Test] heard echo:hi 42"); }));
  EXPECT_TRUE(peers.host.Logged("[Test] note hi 41 from " + std::to_string(connection1)));
}

TEST_P(Session, AStoppedHostSendsEveryoneToTheOfflineSceneAndCanHostAgain) {
  peers.StartAll();
  // StopHost ends the server and the host's own client together, so the host is held to the same
  // offline condition as the clients.
  peers.host.Run([] { NetworkManager::singleton->StopHost(); });
  ASSERT_TRUE(peers.Until([&] {
    auto offline = [] { return !NetworkClient::active() && SceneManager::GetActiveScene().name() == "NetMenu"; };
    return peers.host.Run(offline) && peers.client1.Run(offline) && peers.client2.Run(offline);
  }));
  EXPECT_TRUE(peers.client1.Logged("[TestManager] client disconnect"));
  EXPECT_TRUE(peers.host.Logged("[TestManager] stop server"));
  peers.host.Run([] {
    EXPECT_FALSE(NetworkServer::active());
    EXPECT_EQ(Object::FindObjectsOfType<EchoBehaviour>(true).size(), 0u);
  });

  peers.host.Run([] { NetworkManager::singleton->StartHost(); });
  // The second start may listen on a different port, so it is read again and given to both clients
  // before they call StartClient.
  peers.port = peers.host.Run(SessionPort);
  for (Peer* client : {&peers.client1, &peers.client2})
    client->Run([&] {
      NetworkManager::singleton->transport->port = peers.port;
      NetworkManager::singleton->StartClient();
    });
  ASSERT_TRUE(peers.Until([&] {
    // The controller is awaited with the players, so each peer must be back in the arena with its
    // scene object matched again, not merely connected.
    auto three = [] { return PlayerIds().size() == 3 && Controller() != nullptr; };
    return peers.host.Run(three) && peers.client1.Run(three) && peers.client2.Run(three);
  }));
}

// The name generator turns the parameter into a suffix, so a failure reads as Memory or Enet
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Transports, Session, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Enet" : "Memory"; });
}  // namespace
