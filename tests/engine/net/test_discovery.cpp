// LAN discovery over UDP, every datagram sent to 127.0.0.1.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/net/DiscoveryPacket.h"
#include "engine/net/DiscoverySocket.h"
#include "engine/net/NetworkDiscoveryBase.h"
#include "engine/net/NetworkServer.h"
#include "tests/engine/net/NetTestContent.h"

namespace {
// The query has no fields, so its payload is empty and Deserialize has nothing to read. The test
// below relies on this when it builds a request from `{}`.
struct ServerQuery {
  static constexpr uint16_t messageId = 210;
  static constexpr std::string_view messageName = "ServerQuery";
  void Serialize(NetworkWriter&) const {}
  void Deserialize(NetworkReader&) {}
};

// The fields go out without names or tags, so Deserialize must read them in exactly the order and
// widths that Serialize writes.
struct ServerAnswer {
  static constexpr uint16_t messageId = 211;
  static constexpr std::string_view messageName = "ServerAnswer";
  uint16_t matchPort = 0;
  std::string mapName;
  std::string version;
  int32_t curPlayers = 0;
  int32_t maxPlayers = 0;
  void Serialize(NetworkWriter& writer) const {
    writer.WriteUInt16(matchPort);
    writer.WriteString(mapName);
    writer.WriteString(version);
    writer.WriteInt32(curPlayers);
    writer.WriteInt32(maxPlayers);
  }
  void Deserialize(NetworkReader& reader) {
    matchPort = reader.ReadUInt16();
    mapName = reader.ReadString();
    version = reader.ReadString();
    curPlayers = reader.ReadInt32();
    maxPlayers = reader.ReadInt32();
  }
};

// One class plays both roles. The host advertises and answers through ProcessRequest, the searcher
// starts discovery and gets each answer in ProcessResponse. Both only log or fill in values, and
// the test reads the logs.
class TestDiscovery : public NetworkDiscoveryBase<ServerQuery, ServerAnswer> {
 protected:
  ServerAnswer ProcessRequest(const ServerQuery&, const DiscoveryEndpoint& sender) override {
    ServerAnswer answer;
    // This is the port of the game transport, not the discovery port the query came in on. It is
    // read for each request, so it follows the port the host really listens on.
    answer.matchPort = NetworkManager::singleton->transport->port;
    answer.mapName = "Durareze [Conquest]";
    answer.version = "1.4.2";
    // The host's own client counts as a connection, so a host with one joined client reports 2.
    answer.curPlayers = static_cast<int32_t>(NetworkServer::connections().size());
    answer.maxPlayers = NetworkManager::singleton->maxConnections;
    Log::Info("[Test] asked by " + sender.address);
    return answer;
  }
  void ProcessResponse(const ServerAnswer& answer, const DiscoveryEndpoint& sender) override {
    Log::Info("[Test] found " + answer.mapName + " at " + sender.address + ":" + std::to_string(answer.matchPort) +
              " " + std::to_string(answer.curPlayers) + "/" + std::to_string(answer.maxPlayers) + " v" +
              answer.version);
  }
};

TEST(LanDiscovery, AHostAnswersWithItsPortAndTextsWhileItsServerRuns) {
  // Only the host and client1 play here. The second client never joins and serves as the searcher.
  SessionPeers peers(true);
  Peer& searcher = peers.client2;
  const uint16_t answerPort = peers.host.Run([] {
    // On the session object in a game: it outlives the scene change of the host's start.
    Object* object = Object::Create("Discovery");
    Object::DontDestroyOnLoad(object);
    auto* discovery = object->AddComponent<TestDiscovery>();
    // Port 0 lets the system choose. AdvertiseServer writes the chosen port back into the field,
    // and the searcher needs that number to address the host.
    discovery->serverBroadcastListenPort = 0;
    EXPECT_TRUE(discovery->AdvertiseServer());
    return discovery->serverBroadcastListenPort;
  });
  ASSERT_NE(answerPort, 0);
  searcher.Run([&] {
    auto* discovery = Object::Create("Discovery")->AddComponent<TestDiscovery>();
    discovery->serverBroadcastListenPort = answerPort;
    discovery->broadcastAddress = "127.0.0.1";
    // The short interval makes requests repeat quickly, so some fall in the wait before the server
    // starts and new ones follow once it runs.
    discovery->activeDiscoveryInterval = 0.05f;
    EXPECT_TRUE(discovery->StartDiscovery());
  });
  // No server yet: the requests go unanswered.
  StepUntil(
      {&peers.host, &searcher}, [] { return false; }, 30);
  EXPECT_FALSE(searcher.Logged("[Test] found"));

  peers.StartHost();
  peers.Join(peers.client1);
  ASSERT_TRUE(peers.Until([&] { return peers.client1.Run(PlayerIds).size() == 2; }));
  // The 2 is the host's own connection plus client1, and the port is the session's, not
  // answerPort.
  const std::string expected =
      "[Test] found Durareze [Conquest] at 127.0.0.1:" + std::to_string(peers.port) + " 2/8 v1.4.2";
  ASSERT_TRUE(StepUntil({&peers.host, &peers.client1, &searcher}, [&] { return searcher.Logged(expected); }));
  EXPECT_TRUE(peers.host.Logged("[Test] asked by 127.0.0.1"));

  // Stray traffic on the port is ignored; a datagram with the handshake but no whole
  // request is logged; neither stops the answers.
  searcher.ClearLogs();
  // With both logs emptied, the wait below needs a fresh answer, and the count at the end covers
  // only what the two stray datagrams caused.
  peers.host.ClearLogs();
  searcher.Run([&] {
    DiscoverySocket stray;
    ASSERT_TRUE(stray.Open(0, false));
    const DiscoveryEndpoint host{"127.0.0.1", answerPort};
    stray.SendTo(host, std::vector<uint8_t>{'G', 'E', 'T', ' ', '/'});
    // The encoded query is complete with its empty payload, so the one byte appended after it is
    // all that makes this datagram malformed.
    std::vector<uint8_t> broken = DiscoveryPacket::Encode(0x5EB1A7C3u, ServerQuery::messageId, {});
    broken.push_back(0xFF);
    stray.SendTo(host, broken);
  });
  ASSERT_TRUE(StepUntil({&peers.host, &peers.client1, &searcher}, [&] {
    return peers.host.Logged("[NetworkDiscovery] malformed ServerQuery from 127.0.0.1") && searcher.Logged(expected);
  }));
  // Exactly one line: the broken request is reported, while the bytes without a handshake leave no
  // trace in the log.
  EXPECT_EQ(peers.host.CountLogged("[NetworkDiscovery]"), 1);
}
}  // namespace
