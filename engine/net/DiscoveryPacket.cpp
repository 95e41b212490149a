/*
 * Builds and checks discovery datagrams: the handshake number comes first, outside the message
 * framing, so that foreign traffic is turned away before any message is parsed.
 */
#include "engine/net/DiscoveryPacket.h"

#include "engine/net/MessageBatch.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

std::vector<uint8_t> DiscoveryPacket::Encode(uint32_t handshake, uint16_t messageId, std::span<const uint8_t> payload) {
  NetworkWriter writer;
  writer.WriteUInt32(handshake);
  std::vector<uint8_t> packet = writer.data();
  MessageBatch::Append(packet, messageId, payload);
  return packet;
}

DiscoveryPacket::Decoded DiscoveryPacket::Decode(std::span<const uint8_t> packet, uint32_t handshake,
                                                 uint16_t messageId) {
  Decoded decoded;
  NetworkReader reader(packet);
  // The failed() test rejects a packet too short to hold the number, whatever value the read gave
  // back.
  if (reader.ReadUInt32() != handshake || reader.failed()) return decoded;
  decoded.kind = Kind::Malformed;
  int messages = 0;
  bool matches = false;
  const bool whole = MessageBatch::Split(reader.ReadRemaining(), [&](uint16_t id, std::span<const uint8_t> payload) {
    ++messages;
    matches = id == messageId;
    // The payload is filled in before the verdict, so a Malformed result may carry one too;
    // callers must check kind first.
    decoded.payload.assign(payload.begin(), payload.end());
  });
  // matches reflects the last message seen, which is enough because exactly one is allowed.
  if (whole && messages == 1 && matches) decoded.kind = Kind::Valid;
  return decoded;
}
