/*
 * Builds packets by appending framed messages and walks them back out, while FramedSize gives a
 * frame's size before it is built.
 */
#include "engine/net/MessageBatch.h"

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

void MessageBatch::Append(std::vector<uint8_t>& packet, uint16_t messageId, std::span<const uint8_t> payload) {
  NetworkWriter header;
  header.WriteUInt16(messageId);
  header.WriteUInt32(static_cast<uint32_t>(payload.size()));
  packet.insert(packet.end(), header.data().begin(), header.data().end());
  packet.insert(packet.end(), payload.begin(), payload.end());
}

size_t MessageBatch::FramedSize(size_t payloadBytes) {
  size_t lengthBytes = 1;
  // One length byte for each 7 bits in use: 300 leaves 2 after the first shift, then 0, so two
  // bytes and a frame of 2 + 2 + 300 = 304.
  for (size_t rest = payloadBytes >> 7; rest != 0; rest >>= 7) ++lengthBytes;
  return 2 + lengthBytes + payloadBytes;
}

bool MessageBatch::Split(std::span<const uint8_t> packet, const Visitor& visit) {
  if (packet.empty()) return false;
  while (!packet.empty()) {
    NetworkReader header(packet);
    const uint16_t messageId = header.ReadUInt16();
    const uint32_t length = header.ReadUInt32();
    // Checked before subspan, which does no bounds check of its own.
    if (header.failed() || length > header.remaining()) return false;
    const size_t headerBytes = packet.size() - header.remaining();
    visit(messageId, packet.subspan(headerBytes, length));
    packet = packet.subspan(headerBytes + length);
  }
  return true;
}
