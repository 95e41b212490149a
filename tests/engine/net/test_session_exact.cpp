// Session behaviour that needs exact, deterministic delivery: over the memory network.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SessionMessages.h"
#include "tests/engine/net/NetTestContent.h"

namespace {
// Fixture for tests that step the peers by hand, so that each can say in which frame a message
// goes out and in which it arrives. NetworkServer, NetworkClient, PlayerIds and EchoOf are called
// without naming a peer. Every such call therefore belongs inside the Run of the peer whose state
// is meant.
class ExactSession : public ::testing::Test {
 protected:
  SessionPeers peers{false};

  // Takes the net id of the client's own player on that client, then finds the same object on the
  // host and asks it for its owner's connection. Connection ids are read on the host, as the log
  // lines checked below use its numbering. The player must already be spawned on both sides,
  // because the lookup is dereferenced at once, so call this before the client leaves.
  int HostConnectionOf(Peer& client) {
    const uint32_t player = client.Run([] { return LocalPlayerId(); });
    return peers.host.Run([&] { return NetworkServer::FindSpawned(player)->connectionToClient()->connectionId; });
  }
};

// Follows one remote call through its stages: queued inside Run, sent and run on the host's own
// copy by the host's Step, then run on client1 by client1's Step. The order of the steps is what
// is tested.
TEST_F(ExactSession, TheHostsOwnCopyRunsARemoteCallAtTheNextFlushNeverInsideTheCall) {
  peers.StartAll();
  const uint32_t player1 = peers.client1.Run([] { return LocalPlayerId(); });
  peers.host.Run([&] {
    EchoOf(player1)->SendRpc(&EchoBehaviour::RpcShout, "now");
    EXPECT_TRUE(EchoOf(player1)->heard.empty());
  });
  // The client steps before the host on purpose: had the call gone out at once, this step would
  // already deliver it.
  peers.client1.Step();
  EXPECT_TRUE(peers.client1.Run([&] { return EchoOf(player1)->heard.empty(); })) << "not sent before the host's flush";
  peers.host.Step();
  EXPECT_EQ(peers.host.Run([&] { return EchoOf(player1)->heard; }), std::vector<std::string>{"rpc:now"});
  peers.client1.Step();
  EXPECT_EQ(peers.client1.Run([&] { return EchoOf(player1)->heard; }), std::vector<std::string>{"rpc:now"});
}

TEST_F(ExactSession, AConnectionTellsItsAddressAndRoundTripTime) {
  peers.StartHost([](TestNetworkManager& manager) {
    // The cast relies on the manager holding a MemoryTransport. A quarter is exact in binary
    // floating point, so the round trip time can be compared with plain equality below.
    static_cast<MemoryTransport*>(manager.transport.get())->roundTripTime = 0.25f;
  });
  peers.Join(peers.client1);
  // Two players are the host's own and client1's. client2 is never started in this test, so only
  // the two running peers are named.
  ASSERT_TRUE(peers.UntilOn({&peers.host, &peers.client1}, [&] { return peers.client1.Run(PlayerIds).size() == 2; }));
  peers.host.Run([] {
    const auto connections = NetworkServer::connections();
    // An ASSERT returns from this lambda only, which is enough to keep the indexing below off a
    // short list. The host's own connection is expected first, with no travel time.
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[0]->address, "localhost");
    EXPECT_EQ(connections[0]->rtt(), 0.f);
    EXPECT_EQ(connections[1]->address, "client1");
    EXPECT_EQ(connections[1]->rtt(), 0.25f);
  });
  EXPECT_EQ(peers.client1.Run([] { return NetworkClient::connection()->address; }), "host");
  EXPECT_TRUE(peers.host.Logged("[TestManager] server connect client1"));

  // Disconnect() on the host ends the connection after what was already sent.
  const uint32_t player1 = peers.client1.Run([] { return LocalPlayerId(); });
  peers.host.Run([&] {
    EchoOf(player1)->SendRpc(&EchoBehaviour::RpcShout, "bye");
    EchoOf(player1)->connectionToClient()->Disconnect();
  });
  ASSERT_TRUE(peers.UntilOn({&peers.host, &peers.client1}, [&] { return !peers.client1.Run(NetworkClient::active); }));
  EXPECT_TRUE(peers.client1.Logged("[TestManager] client disconnect"));
  // The player of the ended connection is gone from the host, which keeps only its own.
  EXPECT_EQ(peers.host.Run([] { return PlayerIds().size(); }), 1u);
}

TEST_F(ExactSession, TheHostsOwnClientTakesNoPlaceAndAClientBeyondTheLimitIsToldWhy) {
  peers.StartHost([](TestNetworkManager& manager) { manager.maxConnections = 1; });
  peers.Join(peers.client1);
  ASSERT_TRUE(peers.UntilOn({&peers.host, &peers.client1}, [&] { return peers.client1.Run(PlayerIds).size() == 2; }))
      << "a limit of one lets one client in beside the host's own";
  peers.Join(peers.client2);
  // The refused client's disconnect is the event to wait for; the host's error line and the reason
  // are then read without further steps.
  ASSERT_TRUE(peers.Until([&] { return peers.client2.Logged("[TestManager] client disconnect"); }));
  EXPECT_TRUE(peers.host.Logged("[TestManager] server error: connection limit of 1 reached; refused client2"));
  EXPECT_TRUE(peers.client2.Logged("[TestManager] client error: the host refused this client: The server is full."));
  peers.client2.Run([] {
    EXPECT_FALSE(NetworkClient::active());
    EXPECT_EQ(NetworkClient::refusal(), "The server is full.");
  });
  EXPECT_EQ(peers.host.Run([] { return NetworkServer::connections().size(); }), 2u) << "the host's own and client1";
  EXPECT_EQ(peers.client1.Run(NetworkClient::refusal), "");
}

// client1 sends 12 frames of 20 bad calls, 240 in all, each worth one log line on the host. The
// lines written plus the numbers in the "dropped" notes must come to exactly 240, so that limiting
// the log never hides how much was left out.
TEST_F(ExactSession, WhatOneClientMakesTheHostLogIsHeldToAFewLinesAWindowWithTheRestCounted) {
  peers.StartAll();
  const uint32_t player1 = peers.client1.Run([] { return LocalPlayerId(); });
  // Built while client1 is still connected, since the lookup goes through its player.
  const std::string who = "connection " + std::to_string(HostConnectionOf(peers.client1)) + " (client1)";
  peers.host.ClearLogs();
  // Eighty calls a second that name no call, well within the message budget, for 3 s.
  constexpr int kFrames = 12, kPerFrame = 20;
  for (int frame = 0; frame < kFrames; ++frame) {
    peers.client1.Run([&] {
      for (int i = 0; i < kPerFrame; ++i) NetworkClient::Send(CallMessage{player1, 0, 77, {}});
    });
    StepAll({&peers.host, &peers.client1, &peers.client2}, 1, 0.25f);
  }
  // The sum below is exact only once the count still held for client1 has been written, so the
  // test ends that connection and waits for the host to log it before reading the logs.
  peers.client1.Run([] { NetworkManager::singleton->StopClient(); });
  ASSERT_TRUE(peers.Until([&] { return peers.host.Logged("[TestManager] server disconnect client1"); }));

  int written = 0, dropped = 0, notes = 0;
  const std::string note = "[Log] ";
  for (const std::string& line : peers.host.Logs()) {
    if (line.find("call 77") != std::string::npos) ++written;
    if (line.starts_with(note) && line.ends_with(" lines caused by " + who + " were dropped")) {
      // The number directly follows the prefix and stoi stops at the first character that is no
      // digit: "[Log] 15 lines caused by ..." adds 15.
      dropped += std::stoi(line.substr(note.size()));
      ++notes;
    }
  }
  EXPECT_EQ(written + dropped, kFrames * kPerFrame) << "every line is written or counted";
  // Four windows are allowed for 3 s of sending, because a run that begins partway through a
  // window can reach into one more.
  EXPECT_LE(written, 4 * FloodProtection{}.logLinesPerWindow) << "a few lines in each of the 3 s";
  // At least two notes show that drops are reported along the way and not just once at the end.
  EXPECT_GE(notes, 2);
  EXPECT_TRUE(peers.client2.Run(NetworkClient::isConnected));
}

TEST_F(ExactSession, AClientThatKeepsSendingMalformedMessagesIsDisconnected) {
  peers.StartAll();
  const std::string who = "connection " + std::to_string(HostConnectionOf(peers.client1)) + " (client1)";
  // Read from a default-constructed FloodProtection, so the test follows a changed default as long
  // as StartAll leaves the host's setting alone.
  const int limit = FloodProtection{}.malformedMessagesToDisconnect;
  for (int i = 0; i < limit - 1; ++i) {
    // Sends a raw id through the connection, since the typed Send takes a message struct. The host
    // knows no message 999. One goes out each half second, so the count has to build up over time
    // and not within one frame.
    peers.client1.Run([] { NetworkClient::connection()->Send(999, {}, "junk"); });
    StepAll({&peers.host, &peers.client1, &peers.client2}, 1, 0.5f);
  }
  EXPECT_TRUE(peers.client1.Run(NetworkClient::isConnected)) << "still in, one short of the limit";
  peers.client1.Run([] { NetworkClient::connection()->Send(999, {}, "junk"); });
  ASSERT_TRUE(peers.Until([&] { return !peers.client1.Run(NetworkClient::active); }));
  EXPECT_TRUE(peers.host.Logged(who + " keeps sending malformed messages; disconnecting it"));
  EXPECT_TRUE(peers.client2.Run(NetworkClient::isConnected));
}

TEST_F(ExactSession, AFloodingClientLosesItsExtraMessagesThenItsConnection) {
  peers.StartHost([](TestNetworkManager& manager) {
    // With 40 messages a second and a burst of 40, a frame of 0.25 s gives back 10. client1 sends
    // 100 a frame and stays far over; client2 sends one and never comes near.
    manager.floodProtection.messagesPerSecond = 40.f;
    manager.floodProtection.burstMessages = 40.f;
    manager.floodProtection.floodingWindowsToDisconnect = 3;
  });
  peers.Join(peers.client1);
  peers.Join(peers.client2);
  ASSERT_TRUE(peers.Until([&] { return peers.client2.Run(PlayerIds).size() == 3; }));
  const uint32_t player1 = peers.client1.Run([] { return LocalPlayerId(); });
  const uint32_t player2 = peers.client2.Run([] { return LocalPlayerId(); });
  // Fetched before the flood, because client1's player is gone once it has been disconnected.
  const int connection1 = HostConnectionOf(peers.client1);
  // A quarter second a frame: 100 commands a frame against 10 refilled.
  int calmSent = 0;
  // calmSent goes up once for each completed frame, and client2 sends one command in each, so it
  // is the number the host must have heard. The bound of 16 frames ends the loop even if client1
  // is never cut off.
  for (int frame = 0; frame < 16 && peers.client1.Run(NetworkClient::active); ++frame, ++calmSent) {
    peers.client1.Run([&] {
      for (int i = 0; i < 100; ++i) EchoOf(player1)->SendCommand(&EchoBehaviour::CmdSay, "spam");
    });
    peers.client2.Run([&] { EchoOf(player2)->SendCommand(&EchoBehaviour::CmdSay, "calm"); });
    StepAll({&peers.host, &peers.client1, &peers.client2}, 1, 0.25f);
  }
  const std::string who = "connection " + std::to_string(connection1) + " (client1)";
  EXPECT_EQ(peers.host.CountLogged("[NetworkServer] " + who + " is over its message budget; its messages are dropped"),
            2)
      << "logged once in each of the two windows before the last";
  EXPECT_TRUE(peers.host.Logged(who + " keeps flooding; disconnecting it"));
  // Further frames let client2's last command arrive before the host's count is compared with
  // calmSent.
  StepAll({&peers.host, &peers.client1, &peers.client2}, 3);
  EXPECT_FALSE(peers.client1.Run(NetworkClient::active));
  EXPECT_EQ(peers.host.Run([&] { return PlayerIds().size(); }), 2u);
  // The client that kept to its budget lost nothing.
  EXPECT_GE(calmSent, 8);
  EXPECT_EQ(peers.host.Run([&] { return EchoOf(player2)->heard.size(); }), static_cast<size_t>(calmSent));
}

TEST_F(ExactSession, HandlersForAuthenticatedConnectionsIgnoreOthers) {
  peers.StartAll();
  const int connection1 = HostConnectionOf(peers.client1);
  peers.host.Run([&] {
    NetworkServer::RegisterHandler<NoteMessage>(
        [](NetworkConnection&, const NoteMessage& note) { Log::Info("[Test] note " + note.text); });
    NetworkServer::FindConnection(connection1)->isAuthenticated = false;
  });
  peers.client1.Run([] { NetworkClient::Send(NoteMessage{"unheard", 1}); });
  // client2's note is the signal that the host has handled messages. The missing "unheard" line
  // alone could mean that client1's note was still on its way; the warning checked at the end
  // shows that it arrived and was turned away.
  peers.client2.Run([] { NetworkClient::Send(NoteMessage{"heard", 2}); });
  ASSERT_TRUE(peers.Until([&] { return peers.host.Logged("[Test] note heard"); }));
  EXPECT_FALSE(peers.host.Logged("[Test] note unheard"));
  EXPECT_TRUE(
      peers.host.Logged("[NetworkServer] NoteMessage from unauthenticated connection " + std::to_string(connection1)));
}

TEST_F(ExactSession, BadCallsAreLoggedAndTheSessionGoesOn) {
  peers.StartAll();
  const uint32_t player1 = peers.client1.Run([] { return LocalPlayerId(); });
  const int connection1 = HostConnectionOf(peers.client1);
  peers.client1.Run([&] {
    // The number 7 is written as the single byte 7. Read as a string, that is a length of seven
    // with no bytes behind it, so the arguments of CmdSay fail to decode.
    NetworkWriter number;
    number.WriteUInt32(7);
    NetworkClient::Send(CallMessage{player1, 0, 1, number.data()});  // CmdSay wants a string
    NetworkClient::Send(CallMessage{9999, 0, 1, {}});                // no such object
    NetworkClient::Send(CallMessage{player1, 5, 1, {}});             // no such component
    NetworkClient::Send(CallMessage{player1, 0, 77, {}});            // no such call
    NetworkClient::connection()->Send(999, {}, "junk");              // no such message
    EchoOf(player1)->SendCommand(&EchoBehaviour::CmdThrow);
    // The valid command goes last: once the host has heard it, the bad messages sent before it
    // have been dealt with. The exact match on heard also shows that the malformed CmdSay never
    // ran.
    EchoOf(player1)->SendCommand(&EchoBehaviour::CmdSay, "still here");
  });
  ASSERT_TRUE(peers.Until([&] {
    return peers.host.Run([&] { return EchoOf(player1)->heard == std::vector<std::string>{"cmd:still here"}; });
  }));
  const std::string from = "connection " + std::to_string(connection1) + " (client1)";
  EXPECT_TRUE(peers.host.Logged("[TestManager] server error: malformed arguments of CmdSay from " + from));
  EXPECT_TRUE(peers.host.Logged("net id 9999"));
  EXPECT_TRUE(peers.host.Logged("component 5"));
  EXPECT_TRUE(peers.host.Logged("call 77"));
  EXPECT_TRUE(peers.host.Logged("[TestManager] server error: unknown message id 999 from " + from));
  EXPECT_TRUE(peers.host.Logged("[TestManager] server exception: handler failed"));
}

TEST_F(ExactSession, AServerSceneChangeMovesEveryClientAndRemakesThePlayers) {
  peers.StartAll();
  const uint32_t before = peers.client1.Run([] { return LocalPlayerId(); });
  peers.host.Run([] { NetworkManager::singleton->ServerChangeScene("NetArena"); });
  ASSERT_TRUE(peers.Until([&] {
    // Runs on each peer in turn. A nonzero local id that differs from client1's old one keeps
    // client1 from passing with the player it had before the change.
    auto remade = [&] {
      return PlayerIds().size() == 3 && Controller() != nullptr && LocalPlayerId() != 0 && LocalPlayerId() != before;
    };
    return peers.host.Run(remade) && peers.client1.Run(remade) && peers.client2.Run(remade);
  }));
  // client2 logs a scene twice: once on joining and once for the change.
  EXPECT_EQ(peers.client2.CountLogged("[TestManager] client scene"), 2);
  EXPECT_EQ(peers.host.CountLogged("[TestManager] client scene"), 1) << "only the change, not the start";
}
}  // namespace

// The host stops in the middle of a frame: what it spawned goes at the frame's end, and a
// call such an object still makes says nothing; a call without a server from an object
// that stays is still logged.
TEST_F(ExactSession, AnObjectTheStoppedHostIsTakingDownSendsItsLastCallsQuietly) {
  peers.StartAll();
  const uint32_t player1 = peers.client1.Run([] { return LocalPlayerId(); });
  peers.host.ClearLogs();
  peers.host.Run([&] {
    // The pointer is taken before StopHost and used in the same Run, while the object still
    // exists; it must not be kept past the end of the frame.
    EchoBehaviour* going = EchoOf(player1);
    NetworkManager::singleton->StopHost();
    going->SendRpc(&EchoBehaviour::RpcShout, "too late");
  });
  EXPECT_FALSE(peers.host.Logged("sent without an active"));
  peers.host.Run([] {
    // This object is made after the stop and is not among those being taken down, so its call must
    // produce the one line counted below.
    auto* staying = Object::Create("Echo")->AddComponent<EchoBehaviour>();
    staying->SendRpc(&EchoBehaviour::RpcShout, "nobody");
  });
  EXPECT_EQ(peers.host.CountLogged("sent without an active"), 1);
}
