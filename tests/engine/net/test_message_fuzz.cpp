// Arbitrary bytes fed to the decoders and to live peers: nothing crashes, nothing reads or
// allocates beyond what arrived, and the session goes on.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Object.h"
#include "engine/net/MessageBatch.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SessionMessages.h"
#include "tests/engine/net/NetTestContent.h"

namespace {
// The length may be 0, so empty packets are part of the input. All draws come from the caller's
// seeded engine, which makes a failing run repeatable.
std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t maxLength) {
  std::uniform_int_distribution<size_t> length(0, maxLength);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<uint8_t> bytes(length(random));
  for (auto& b : bytes) b = static_cast<uint8_t>(byte(random));
  return bytes;
}

// A well-formed packet bent out of shape: bytes flipped, cut or added.
std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes, std::mt19937& random) {
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_int_distribution<int> byte(0, 255);
  // An empty packet has no byte to change, and `size() - 1` below would wrap around to a huge
  // upper bound.
  if (bytes.empty()) return bytes;
  std::uniform_int_distribution<size_t> at(0, bytes.size() - 1);
  switch (kind(random)) {
    // The new byte may equal the old one, so now and then a packet passes through intact.
    case 0: bytes[at(random)] = static_cast<uint8_t>(byte(random)); break;
    // Cuts to a length from 0 to one less than before, so this case shortens the packet each time,
    // possibly to nothing.
    case 1: bytes.resize(at(random)); break;
    case 2: bytes.insert(bytes.begin() + static_cast<long>(at(random)), static_cast<uint8_t>(byte(random))); break;
    // Flipping the top bit always changes the byte, by 128: a 3 becomes 131, for example, which
    // turns a small count or id into a large one.
    default: bytes[at(random)] ^= 0x80; break;
  }
  return bytes;
}

// Serializes any type with a messageId and a Serialize into a packet holding just that message.
// The framing comes from MessageBatch::Append, so it matches what Split takes apart.
template <class T>
std::vector<uint8_t> Framed(const T& message) {
  NetworkWriter writer;
  message.Serialize(writer);
  std::vector<uint8_t> packet;
  MessageBatch::Append(packet, T::messageId, writer.data());
  return packet;
}

// `withScene` false leaves out scene messages, which a client obeys by leaving for the
// named scene, or, when it has no such scene, the session.
std::vector<uint8_t> ValidSessionPacket(std::mt19937& random, const std::vector<uint32_t>& netIds,
                                        bool withScene = true) {
  std::uniform_int_distribution<int> pick(withScene ? 0 : 1, 5);
  // `netIds` must not be empty, or the upper bound wraps around and the index runs past the
  // vector.
  std::uniform_int_distribution<size_t> which(0, netIds.size() - 1);
  std::uniform_int_distribution<int> call(0, 8);
  // Every generated call carries the same arguments, a string and a number, whatever the callee
  // expects. Many argument readers therefore meet data of the wrong shape even before any
  // mutation.
  NetworkWriter arguments;
  arguments.WriteString("fuzz");
  arguments.WriteUInt32(3);
  switch (pick(random)) {
    case 0: return Framed(SceneMessage{"NetArena"});
    case 1: return Framed(ReadyMessage{});
    case 2: {
      SpawnMessage spawn;
      spawn.netId = netIds[which(random)];
      spawn.templateName = "NetCrate";
      return Framed(spawn);
    }
    case 3: return Framed(ObjectDestroyMessage{netIds[which(random)]});
    case 4: return Framed(NoteMessage{"note", 5});
    default:
      // The two draws are independent. The behaviour index is 0 to 2 while a player has only
      // behaviours 0 and 1, so some calls name a behaviour that does not exist.
      return Framed(CallMessage{netIds[which(random)], static_cast<uint8_t>(call(random) % 3),
                                static_cast<uint8_t>(call(random)), arguments.data()});
  }
}

TEST(MessageFuzz, ArbitraryBytesNeverGetPastTheDecodersCaps) {
  RegisterNetTestContent();
  Peer peer("decoder");
  peer.Run([] {
    std::mt19937 random(20240611);
    Object* player = Object::Instantiate("NetPlayer", Vector3::zero, Quaternion::identity);
    auto* echo = player->GetComponent<EchoBehaviour>();
    std::vector<const CallTable::Entry*> calls;
    // Calls are invoked directly below with no try around them, so CmdThrow stays out of the list.
    // The stored pointers lead into the call table itself.
    for (const auto& entry : echo->networkCalls().entries())
      if (entry.name != "CmdThrow") calls.push_back(&entry);
    std::vector<uint32_t> ids{1, 2, 3};
    for (int round = 0; round < 20000; ++round) {
      // Odd rounds use pure noise of at most 96 bytes. Even rounds bend a valid packet, which gets
      // past the framing more often and reaches the decoders behind it.
      const std::vector<uint8_t> bytes =
          round % 2 ? RandomBytes(random, 96) : Mutate(ValidSessionPacket(random, ids), random);
      MessageBatch::Split(bytes, [&](uint16_t id, std::span<const uint8_t> payload) {
        ASSERT_LE(payload.size(), bytes.size());
        switch (id) {
          // The decoded value is dropped on purpose: the check is that decoding comes back, with
          // or without a result.
          case SceneMessage::messageId: DecodeMessage<SceneMessage>(payload); break;
          case SpawnMessage::messageId: DecodeMessage<SpawnMessage>(payload); break;
          case ObjectDestroyMessage::messageId: DecodeMessage<ObjectDestroyMessage>(payload); break;
          case NoteMessage::messageId: DecodeMessage<NoteMessage>(payload); break;
          default:
            // Any other id is tried as a call as well, so the call decoder sees payloads that were
            // never meant for it.
            if (auto call = DecodeMessage<CallMessage>(payload)) {
              NetworkReader arguments(call->arguments);
              // The modulo turns any call id into a valid index, so the argument readers are
              // exercised even when the id is out of range.
              calls[call->callId % calls.size()]->invoke(*echo, arguments);
            }
        }
      });
      // The same bytes are read again without framing. A length prefix that claims 60000 bytes in
      // a 90-byte input must not produce 60000 bytes.
      NetworkReader reader(bytes);
      const std::vector<uint8_t> array = reader.ReadBytes();
      const std::string text = reader.ReadString();
      EXPECT_LE(array.size() + text.size(), bytes.size()) << "nothing is made larger than what came in";
    }
  });
}

TEST(MessageFuzz, PeersSurviveGarbageFromEachOtherAndKeepTheirSession) {
  SessionPeers peers(false);
  // The budgets are raised far above the traffic below, so the flood guard does not drop the
  // garbage or disconnect its sender before the decoders see it.
  peers.StartHost([](TestNetworkManager& manager) {
    manager.floodProtection.messagesPerSecond = 1e9f;
    manager.floodProtection.burstMessages = 1e9f;
    manager.floodProtection.bytesPerSecond = 1e9f;
    manager.floodProtection.burstBytes = 1e9f;
  });
  peers.Join(peers.client1);
  peers.Join(peers.client2);
  ASSERT_TRUE(peers.Until([&] { return peers.client2.Run(PlayerIds).size() == 3; }));
  const std::vector<uint32_t> ids = peers.host.Run(PlayerIds);
  // Connection ids belong to the transport that sends on them. This is client2's id for its link
  // to the host; the one below is the host's id for its link to client1.
  const int attackerConnection = peers.client2.Run([] { return NetworkClient::connection()->connectionId; });
  const uint32_t player1 = peers.client1.Run([] { return LocalPlayerId(); });
  const int victimConnection =
      peers.host.Run([&] { return NetworkServer::FindSpawned(player1)->connectionToClient()->connectionId; });

  std::mt19937 random(7);
  // Forty frames of 25 packets make 1000 in each direction, half of them noise and half bent valid
  // packets.
  for (int frame = 0; frame < 40; ++frame) {
    std::vector<std::vector<uint8_t>> toHost, toClient;
    for (int i = 0; i < 25; ++i) {
      toHost.push_back(i % 2 ? RandomBytes(random, 64) : Mutate(ValidSessionPacket(random, ids), random));
      toClient.push_back(i % 2 ? RandomBytes(random, 64) : Mutate(ValidSessionPacket(random, ids, false), random));
    }
    peers.client2.Run([&] {
      // Sending through the transport skips the framing of NetworkClient::Send, so the broken
      // packets leave exactly as built.
      for (const auto& packet : toHost) NetworkManager::singleton->transport->Send(attackerConnection, packet);
    });
    peers.host.Run([&] {
      for (const auto& packet : toClient) NetworkManager::singleton->transport->Send(victimConnection, packet);
    });
    // One frame for each batch spreads the garbage over the running session instead of delivering
    // it in one lump.
    StepAll({&peers.host, &peers.client1, &peers.client2}, 1);
  }

  // The host's word goes on the client (a destroy in the garbage is obeyed), so the client
  // is only asked to be alive and connected.
  peers.host.Run([] {
    // Generated notes carry the text "note", so the awaited line with "alive" stands for the
    // message client1 sends below.
    NetworkServer::RegisterHandler<NoteMessage>(
        [](NetworkConnection&, const NoteMessage& note) { Log::Info("[Test] note " + note.text); });
  });
  peers.client1.Run([] {
    EXPECT_TRUE(NetworkClient::isConnected());
    NetworkClient::Send(NoteMessage{"alive", 1});
  });
  EXPECT_TRUE(peers.Until([&] { return peers.host.Logged("[Test] note alive"); }))
      << "the host and the client under fire still talk";
  EXPECT_TRUE(peers.host.Run(NetworkServer::active));
}
}  // namespace
